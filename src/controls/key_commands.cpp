#include "controls/key_commands.h"
namespace avilo { void on_char(unsigned int) {} void key_command(char) {} }
