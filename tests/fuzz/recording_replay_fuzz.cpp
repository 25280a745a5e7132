// Any bytes as a flight recording, replayed as avilo check and avilo fly --input replay it: read,
// and when it is a recording, flown by the tool's headless run from its own start-up through
// every tick, the replay applying its events, answering the joystick layer and comparing every
// checkpoint and the end. The reader lets no tick go unchecked for longer than the checkpoint
// interval, so a short input holds few ticks; only moves_per_frame can still ask for many steps,
// and those inputs are left to the reader's target. What must not happen is a crash, undefined
// behaviour, a hang, a difference past the replay's last tick, a checkpoint of the recording
// left uncompared, a replay running on after its end, or two replays of one recording that fly
// apart.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_file.h"
#include "game/state_hash.h"
#include "recording/recording_reader.h"
#include "run/headless_run.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

using avilo::fuzz::require;

namespace {

// The ticks and flight steps together that the replay of one input may take, so that each
// input takes milliseconds under the sanitizers.
constexpr std::uint64_t most_work = 1 << 14;

struct Outcome {
    std::optional<std::uint32_t> difference;
    std::uint32_t compared;
    std::uint64_t hash;
};

// Every tick, as fly --input flies them; check stops at the first difference, which the fuzzer
// would then reach only through inputs that keep every hash.
struct WholeFlight : avilo::tool::TickFlight {};

Outcome replay(const avilo::Recording& recording) {
    avilo::testing::reset_program_state();
    avilo::tool::HeadlessRun run(recording, "recording");
    require(!run.set_up().has_value(), "a replay's set-up never fails");
    require(!run.start().has_value(), "a replay's start-up never fails");
    WholeFlight flight;
    run.fly(flight);
    run.finish();
    require(avilo::recording_hooks.replay == nullptr || !avilo::recording_hooks.replay->answers_stick(),
            "after its end the replay answers no joystick call");
    return Outcome{run.first_difference(), run.checkpoints_compared(), avilo::state_hash()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    avilo::Recording recording;
    if (avilo::parse_recording(text, recording).has_value()) {
        return 0;
    }
    const std::int32_t moves = recording.header.settings.moves_per_frame;
    const std::uint64_t ticks = recording.ticks();
    if (ticks * (1 + static_cast<std::uint64_t>(moves > 0 ? moves : 0)) > most_work) {
        return 0;
    }
    std::uint32_t checkpoints = 0;
    for (const avilo::FlightRecord& record : recording.records) {
        checkpoints += record.kind == avilo::RecordKind::checkpoint ? 1 : 0;
    }
    const Outcome first = replay(recording);
    require(!first.difference || *first.difference <= ticks + 1, "a difference lies within the replay");
    require(first.compared == checkpoints, "every checkpoint of the recording is compared");
    const Outcome second = replay(recording);
    require(second.difference == first.difference && second.compared == first.compared && second.hash == first.hash,
            "a recording replays to the same bits every time");
    return 0;
}
