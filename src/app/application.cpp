#include "app/application.h"
namespace avilo { void start_application() {} void shut_down_application() {} void restart_command() {} void char_command(unsigned int) {} void size_command(bool) {} }
