// The period the frame clock's timer actually keeps, on an idle machine and with every core
// busy, and what the clock costs while the window is minimised.
//
// AVILO_BENCH_CLOCK_FACTOR=F runs every measurement F times as long (default 1: 2000 ticks at
// 5 ms, 1000 at 30 ms, 5 s paused); a factor below 1, down to 0.001, gives a quick run that
// only shows the benchmark works, as the documents' walk-through runs it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "game/frame_clock.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/services.h"

namespace avilo::bench {
namespace {

using clock = std::chrono::steady_clock;

double length_factor() {
    const char* text = std::getenv("AVILO_BENCH_CLOCK_FACTOR");
    const double factor = text != nullptr ? std::strtod(text, nullptr) : 1.0;
    return factor >= 0.001 && factor <= 1000.0 ? factor : 1.0;
}

// A count of ticks under the factor, at least 2 so that one interval is measured.
std::size_t scaled_ticks(std::int64_t ticks) {
    const double scaled = static_cast<double>(ticks) * length_factor();
    return scaled < 2.0 ? 2 : static_cast<std::size_t>(scaled);
}

// The moment of every firing, written by the timer's thread into room made before the start.
struct TickRecorder {
    std::vector<clock::time_point> stamps;
    std::atomic<std::size_t> count{0};
};

void record_tick(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    auto* recorder = reinterpret_cast<TickRecorder*>(user);
    const std::size_t i = recorder->count.load(std::memory_order_relaxed);
    if (i < recorder->stamps.size()) {
        recorder->stamps[i] = clock::now();
        recorder->count.store(i + 1, std::memory_order_release);
    }
}

// One spinning thread per core for as long as it lives.
class BusyCores {
public:
    explicit BusyCores(bool busy) {
        if (!busy) {
            return;
        }
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            threads_.emplace_back([this] {
                std::uint64_t x = 1;
                while (!stop_.load(std::memory_order_relaxed)) {
                    x = x * 6364136223846793005u + 1442695040888963407u;
                    benchmark::DoNotOptimize(x);
                }
            });
        }
    }
    ~BusyCores() {
        stop_.store(true);
        for (auto& t : threads_) {
            t.join();
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Deviation of each interval between firings from the period, in microseconds.
void BM_timer_period(benchmark::State& state) {
    const auto period_ms = static_cast<std::uint32_t>(state.range(0));
    const bool loaded = state.range(1) != 0;
    const std::size_t ticks = scaled_ticks(state.range(2));
    for (auto _ : state) {
        const BusyCores load(loaded);
        TickRecorder recorder;
        recorder.stamps.resize(ticks + 1);
        platform::ThreadTimer timer;
        const std::uint32_t id = timer.set_event(period_ms, record_tick, reinterpret_cast<std::uintptr_t>(&recorder));
        if (id == 0) {
            state.SkipWithError("the timer refused the period");
            return;
        }
        while (recorder.count.load(std::memory_order_acquire) < recorder.stamps.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        timer.kill_event(id);

        const double period_us = period_ms * 1000.0;
        std::vector<double> deviation;
        deviation.reserve(ticks);
        double interval_sum = 0.0;
        for (std::size_t i = 1; i < recorder.stamps.size(); ++i) {
            const double interval =
                std::chrono::duration<double, std::micro>(recorder.stamps[i] - recorder.stamps[i - 1]).count();
            interval_sum += interval;
            deviation.push_back(std::fabs(interval - period_us));
        }
        std::sort(deviation.begin(), deviation.end());
        auto percentile = [&](double p) {
            return deviation[std::min(deviation.size() - 1, static_cast<std::size_t>(p * deviation.size()))];
        };
        state.counters["ticks"] = static_cast<double>(ticks);
        state.counters["mean_period_ms"] = interval_sum / static_cast<double>(ticks) / 1000.0;
        state.counters["p50_dev_us"] = percentile(0.50);
        state.counters["p99_dev_us"] = percentile(0.99);
        state.counters["worst_dev_us"] = deviation.back();
    }
    state.SetLabel(loaded ? "every core busy" : "idle");
}

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The whole process's processor time while the frame clock runs paused, as when the window is
// minimised, in per cent of one core.
void BM_paused_clock_cpu(benchmark::State& state) {
    const auto period_ms = static_cast<std::int32_t>(state.range(0));
    const auto seconds = std::chrono::duration<double>(5.0 * length_factor());
    for (auto _ : state) {
        platform::ThreadTimer timer;
        platform::services().timer = &timer;
        // The clock's timer, made paused, so that no firing ever runs a tick.
        frame_clock.frame_paused.store(1);
        frame_clock.frame_timer_id =
            platform::timer().set_event(static_cast<std::uint32_t>(period_ms), frame_timer_proc, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the timer's thread is running
        const double cpu_before = process_cpu_seconds();
        const auto wall_before = clock::now();
        std::this_thread::sleep_for(seconds);
        const double cpu = process_cpu_seconds() - cpu_before;
        const double wall = std::chrono::duration<double>(clock::now() - wall_before).count();
        stop_frame_clock();
        platform::services().timer = nullptr;
        frame_clock.frame_paused.store(0);
        state.counters["cpu_pct"] = 100.0 * cpu / wall;
    }
}

BENCHMARK(BM_timer_period)
    ->ArgNames({"period_ms", "loaded", "ticks"})
    ->Args({30, 0, 1000})
    ->Args({5, 0, 2000})
    ->Args({30, 1, 1000})
    ->Args({5, 1, 2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_paused_clock_cpu)->ArgName("period_ms")->Arg(30)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace avilo::bench

BENCHMARK_MAIN();
