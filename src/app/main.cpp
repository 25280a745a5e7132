#include <QApplication>

#include "app/program.h"
#include "platform/standard_descriptors.h"

int main(int argc, char* argv[]) {
    // Before Qt opens its display connection: started with standard error closed, that
    // connection would take descriptor 2 and receive the program's log and Qt's warnings.
    avilo::platform::fill_closed_standard_descriptors(avilo::platform::ClosedOutput::discarded);
    QApplication application(argc, argv);
    return avilo::run_program();
}
