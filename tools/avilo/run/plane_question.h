#pragma once

#include <string>

#include "platform/question_box.h"

namespace avilo::tool {

inline constexpr int plane_file_status = 1;  // of a command whose plane file cannot be opened

// Stands in for the simulator's question "Use default airplane?": the plane file reader asks it
// only when the file cannot be opened, so it reports why on standard error and answers No, and
// the command then ends with status 1 (plane_file_status).
class PlaneFileQuestion final : public platform::QuestionBox {
public:
    explicit PlaneFileQuestion(std::string file_name) : file_name_(std::move(file_name)) {}
    platform::Answer ask_yes_no(const char* text, const char* caption) override;

private:
    std::string file_name_;
};

}  // namespace avilo::tool
