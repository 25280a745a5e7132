// Runs every committed input of one fuzz target's corpus through that target's own code, in the
// ordinary build and under its sanitizers, so the seeds and any finding added to the corpus stay
// regression cases of the suite. A broken property aborts with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The suite is named after the target (AVILO_CORPUS_SUITE), so each target's test has its own name.
TEST(AVILO_CORPUS_SUITE, EveryCommittedInputRunsThroughTheTarget) {
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(AVILO_CORPUS_DIR)) {
        inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << AVILO_CORPUS_DIR;
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream file(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

}  // namespace
