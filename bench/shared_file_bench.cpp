// Writers beside an open calendar on one message file of 32,000 records: how long a writer
// (as `add` runs: open, find the day, write, sync) takes while the calendar saves without a
// pause (each save finds its day in the whole file and syncs under the write hold), beside
// the same writer alone; and how soon the calendar's watch hears of the write and has the
// count and the month's marks as the file is then.
#include <poll.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "dated_file.h"
#include "store/message_days.h"
#include "store/message_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRecords = 32000;
constexpr int kWrites = 200;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One writer's run as `add` makes it, a day of its own each time (so the file grows by one).
double timedAdd(const std::string& dir, int n) {
    const auto start = Clock::now();
    bm::PosixFileSystem fs{dir};
    bm::MessageStore store;
    bm::openMessageFile(store, fs, bm::Holder::Writer);
    bm::putDay(store, {2099, 1 + n % 12, 1 + n % 28}, "added from the shell " + std::to_string(n));
    return milliseconds(Clock::now() - start);
}

void report(benchmark::State& state, std::vector<double> times, const std::string& what) {
    std::sort(times.begin(), times.end());
    state.counters[what + "_median_ms"] = times[times.size() / 2];
    state.counters[what + "_max_ms"] = times.back();
}

// The writer alone, then beside a calendar that saves over and over, `range(0)` ms apart
// (0: one save right after the other, a stream no user types, whose gaps of microseconds a
// writer polling for the lock seldom meets).
void writerBesideSavingCalendar(benchmark::State& state) {
    const auto pause = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        const bm::bench::DatedFile file(kRecords, [](int r) { return "Message " + std::to_string(r); });
        std::vector<double> alone, beside;
        for (int n = 0; n < kWrites; ++n) alone.push_back(timedAdd(file.dir, n));
        std::atomic<bool> stop = false;
        std::atomic<int> saves = 0;
        std::thread calendar([&] {
            bm::PosixFileSystem fs{file.dir};
            bm::MessageStore store;
            bm::openMessageFile(store, fs, bm::Holder::Calendar);
            for (int n = 0; !stop; ++n) {
                bm::buildDateKey(store, {2098, 1 + n % 12, 1 + n % 28});
                bm::saveMessage(store, "saved in the calendar " + std::to_string(n));
                ++saves;
                std::this_thread::sleep_for(pause);
            }
        });
        while (saves == 0) std::this_thread::yield();
        const int before = saves;
        for (int n = 0; n < kWrites; ++n) beside.push_back(timedAdd(file.dir, kWrites + n));
        stop = true;
        calendar.join();
        report(state, alone, "alone");
        report(state, beside, "beside");
        state.counters["calendar_saves_meanwhile"] = saves - before;
    }
}

// From the end of a writer's run to the calendar's watch waking and the count and marks read again.
void changeSeenByTheCalendar(benchmark::State& state) {
    for (auto _ : state) {
        const bm::bench::DatedFile file(kRecords, [](int r) { return "Message " + std::to_string(r); });
        bm::PosixFileSystem fs{file.dir};
        bm::MessageStore calendar;
        bm::openMessageFile(calendar, fs, bm::Holder::Calendar);
        const auto watch = fs.watch(bm::kMessageFileName);
        std::vector<double> seen;
        for (int n = 0; n < kWrites; ++n) {
            timedAdd(file.dir, n);
            const auto written = Clock::now();
            pollfd ready{watch->fd(), POLLIN, 0};
            if (::poll(&ready, 1, 5000) != 1 || !watch->changed()) return state.SkipWithError("the watch did not wake");
            bm::followFileScanningMonth(calendar, 2099, static_cast<std::int16_t>(1 + n % 12));
            seen.push_back(milliseconds(Clock::now() - written));
        }
        report(state, seen, "shown_after");
    }
}

}  // namespace

BENCHMARK(writerBesideSavingCalendar)->ArgName("pause_ms")->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(changeSeenByTheCalendar)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
