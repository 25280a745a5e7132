#include "script_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace avilo::tool {

std::optional<int> load_input_script(const Arguments& arguments, InputScript& script) {
    script = InputScript{};
    if (arguments.input_file.empty()) {
        return std::nullopt;
    }
    const char* name = arguments.input_file.c_str();
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "avilo: cannot open input script '%s': %s\n", name, std::strerror(errno));
        return 1;
    }
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    bool failed = std::ferror(file) != 0;
    int read_errno = errno;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "avilo: cannot read input script '%s': %s\n", name, std::strerror(read_errno));
        return 1;
    }
    if (auto error = parse_input_script(text, script)) {
        std::fprintf(stderr, "avilo: %s:%d: %s\n", name, error->line, error->reason.c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace avilo::tool
