#pragma once

#include <QString>

class QWidget;

namespace avilo {

// Help > About AviloWin: the version, the licence and the folders the program uses, as plain
// text, one item a line. The About picture stays as it is beside it.
QString about_program_text();

// Shows the text in a modal box with an OK button and returns when it has closed.
void show_about_program_box(QWidget* owner);

}  // namespace avilo
