#pragma once

namespace avilo::platform {

enum class Answer { yes, no };

// A message box owned by the main window with Yes and No and no icon.
class QuestionBox {
public:
    virtual ~QuestionBox() = default;
    virtual Answer ask_yes_no(const char* text, const char* caption) = 0;
    // The same question with a detail shown beside its text, which stays as it is. A box that
    // has no place for a detail asks without it.
    virtual Answer ask_yes_no_with_detail(const char* text, const char* caption, const char* detail) {
        (void)detail;
        return ask_yes_no(text, caption);
    }
};

}  // namespace avilo::platform
