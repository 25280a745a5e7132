#pragma once

namespace avilo::platform {

enum class Answer { yes, no };

// A message box owned by the main window with Yes and No and no icon.
class QuestionBox {
public:
    virtual ~QuestionBox() = default;
    virtual Answer ask_yes_no(const char* text, const char* caption) = 0;
};

}  // namespace avilo::platform
