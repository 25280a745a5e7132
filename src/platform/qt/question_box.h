#pragma once

#include "platform/question_box.h"

class QWidget;

namespace avilo::platform {

// The question box on QMessageBox: the text and caption, Yes and No, no icon, owned by the
// main window, modal, over the middle of the main window. Only Yes answers yes; No, Escape and the close box answer no.
class QMessageBoxQuestion final : public QuestionBox {
public:
    explicit QMessageBoxQuestion(QWidget* owner);
    Answer ask_yes_no(const char* text, const char* caption) override;
    // The detail is the box's informative text, under its text and always shown.
    Answer ask_yes_no_with_detail(const char* text, const char* caption, const char* detail) override;

private:
    QWidget* owner_;
};

}  // namespace avilo::platform
