#pragma once

#include <string>

#include "platform/question_box.h"

namespace avilo::tool {

// Stands in for the simulator's question "Use default airplane?": the plane file reader asks it
// only when the file cannot be opened, so it reports why and ends the tool with status 1.
class PlaneFileQuestion final : public platform::QuestionBox {
public:
    explicit PlaneFileQuestion(std::string file_name) : file_name_(std::move(file_name)) {}
    platform::Answer ask_yes_no(const char* text, const char* caption) override;

private:
    std::string file_name_;
};

}  // namespace avilo::tool
