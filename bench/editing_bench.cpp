// CPU per typed character in the message window and per arrow move in the month view: the
// whole program in process, each event run through the toolkit or the month view and the
// page then turned into terminal bytes by the terminal backend's writer, as a terminal would
// get them (argument 1), or only copied as the headless backend does (argument 0), which
// leaves the program's own share. Only the write to the terminal itself is left out. The
// arrow move is measured with the preview of the selected day off and on (second argument),
// over a month whose every day has a message of two rows; opening the message window on a
// day of that month is measured alone, the key that closes it again running untimed. "bytes"
// is what the writer made of a measured key on average (a terminal without REP or line drawing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.h"
#include "platform/console/console_backend.h"
#include "platform/errors/run_error.h"
#include "platform/terminal/frame_keeper.h"
#include "shell/run.h"
#include "shell/wiring.h"
#include "store/file_system.h"
#include "store/message_record.h"
#include "store/message_store.h"

namespace {

using namespace bm;

// Hands out a few events to reach the screen to measure, then one generated event per
// benchmark iteration, each followed by `undo` with the timer paused when there is one;
// presents each page through the terminal writer.
class BenchBackend final : public ConsoleBackend {
public:
    BenchBackend(benchmark::State& state, std::deque<InputEvent> opening, std::function<InputEvent(long)> step,
                 std::optional<InputEvent> undo)
        : state_(state),
          throughWriter_(state.range(0) != 0),
          opening_(std::move(opening)),
          step_(std::move(step)),
          undo_(std::move(undo)) {}

    void present(const Page& page, const CursorState& cursor, const RowSet& written) override {
        if (!throughWriter_) {
            copy_ = page;
            benchmark::DoNotOptimize(copy_.data());
            return;
        }
        frames_.take(page, cursor, written);
        const std::string bytes = frames_.frameBytes(ScreenPlacement{}, TerminalAbilities{.eraseInColour = true});
        benchmark::DoNotOptimize(bytes.data());
        if (count_ > 0 && !paused_) bytesAfterOpening_ += static_cast<double>(bytes.size());
    }
    ~BenchBackend() override {
        if (throughWriter_) state_.counters["bytes"] = benchmark::Counter(bytesAfterOpening_, benchmark::Counter::kAvgIterations);
    }
    InputEvent waitEvent() override {
        if (!opening_.empty()) {
            InputEvent event = opening_.front();
            opening_.pop_front();
            return event;
        }
        if (paused_) {
            state_.ResumeTiming();
            paused_ = false;
        } else if (undo_ && count_ > 0) {
            state_.PauseTiming();
            paused_ = true;
            return *undo_;
        }
        if (!state_.KeepRunning()) throw ProgramEnd{EndReason::ScriptExhausted};
        return step_(count_++);
    }
    void tone(int, int) override {}
    void pause(std::chrono::milliseconds) override {}
    void printAfterEnd(std::string_view) override {}

private:
    benchmark::State& state_;
    bool throughWriter_;
    std::deque<InputEvent> opening_;
    std::function<InputEvent(long)> step_;
    std::optional<InputEvent> undo_;
    bool paused_ = false;
    FrameKeeper frames_;
    Page copy_{};
    long count_ = 0;
    double bytesAfterOpening_ = 0;
};

// A fresh directory for CAL.MSG, removed at the end.
struct ScratchDirectory {
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bm-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void runProgram(benchmark::State& state, std::deque<InputEvent> opening, std::function<InputEvent(long)> step,
                const std::string& messages = {}, const ViewSettings& view = {},
                std::optional<InputEvent> undo = std::nullopt) {
    ScratchDirectory directory;
    if (directory.path.empty()) return state.SkipWithError("no temporary directory");
    if (!messages.empty()) std::ofstream(directory.path + "/" + kMessageFileName, std::ios::binary) << messages;
    BenchBackend backend(state, std::move(opening), std::move(step), std::move(undo));
    FixedClock clock("03-15-1995", "10:20:30");
    PosixFileSystem fs(directory.path);
    WiredProgram wired(backend, clock, fs);
    wired.program.view = view;
    runCalendar(wired.program);
}

// A message of two rows on every day of March 1995, the month the clock shows.
std::string everyDayOfMarch() {
    std::string bytes;
    for (int day = 1; day <= 31; ++day) {
        const std::string text = "Day " + std::to_string(day) +
                                 ": call the office about the report, then the garden centre about the "
                                 "hedge, and write to Ann.";
        const MessageRecord record = MessageRecord::make(dateKeyOf({1995, 3, day}), text);
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    return bytes;
}

// Typing in the message window: lines of twenty characters up to 200 keys, then as many
// Backspaces, so the text wraps, scrolls and stays below the 400-character warning.
void typedCharacter(benchmark::State& state) {
    constexpr long kCycle = 400, kHalf = kCycle / 2;
    runProgram(state, {charKey('n'), charKey(13)}, [](long n) {
        const long at = n % kCycle;
        if (at >= kHalf) return InputEvent{charKey(8)};
        if (at % 20 == 19) return InputEvent{charKey(13)};
        return InputEvent{charKey(static_cast<std::uint8_t>('a' + at % 26))};
    });
}

// Right arrows in the month view: the selection walks the month and wraps to its 1st.
void arrowMove(benchmark::State& state) {
    runProgram(state, {charKey('n')}, [](long) { return InputEvent{extendedKey(scan::Right)}; });
}

// The same over a month of messages, with the preview off (0) or on (1).
void arrowMoveOverMessages(benchmark::State& state) {
    runProgram(state, {charKey('n')}, [](long) { return InputEvent{extendedKey(scan::Right)}; }, everyDayOfMarch(),
               ViewSettings{state.range(1) != 0, false, false});
}

// ENTER on the 15th of a month of messages opens its message window; ESC closes it untimed.
void openingTheWindow(benchmark::State& state) {
    runProgram(state, {charKey('n')}, [](long) { return InputEvent{charKey(13)}; }, everyDayOfMarch(), {},
               InputEvent{charKey(27)});
}

// The message window opened and closed again on a marked day, over a full file and over a
// file of that month alone: a cycle of keys, some of them measured, each from the moment the
// program gets it to the moment it waits for the next. Pages are only copied.
class WindowCycleBackend final : public ConsoleBackend {
public:
    struct Step {
        InputEvent event;
        const char* measure;  // what the time goes to; nullptr: not measured
    };
    WindowCycleBackend(std::vector<Step> cycle, int cycles) : cycle_(std::move(cycle)), cycles_(cycles) {}

    void present(const Page& page, const CursorState&, const RowSet&) override {
        copy_ = page;
        benchmark::DoNotOptimize(copy_.data());
    }
    InputEvent waitEvent() override {
        const auto now = std::chrono::steady_clock::now();
        if (measuring_) {
            spent_[measuring_].back() += std::chrono::duration<double, std::micro>(now - since_).count();
            cpuSpent_[measuring_].back() += cpuMicroseconds() - cpuSince_;
        }
        measuring_ = nullptr;
        if (!answered_) {
            answered_ = true;
            return charKey('n');  // no instructions
        }
        if (next_ == cycle_.size()) {
            next_ = 0;
            if (++done_ == cycles_) throw ProgramEnd{EndReason::ScriptExhausted};
        }
        const Step& step = cycle_[next_++];
        if (step.measure) {
            measuring_ = step.measure;
            for (auto* spent : {&spent_, &cpuSpent_}) {
                std::vector<double>& spans = (*spent)[measuring_];
                if (spans.size() <= static_cast<std::size_t>(done_)) spans.push_back(0);
            }
            cpuSince_ = cpuMicroseconds();
            since_ = std::chrono::steady_clock::now();
        }
        return step.event;
    }
    void tone(int, int) override {}
    void pause(std::chrono::milliseconds) override {}
    void printAfterEnd(std::string_view) override {}

    // The median over the cycles of the time each measure took in one cycle, in
    // microseconds: as the clock on the wall goes, or (`cpu`) of the processor.
    double median(const char* measure, bool cpu) {
        std::vector<double> spans = (cpu ? cpuSpent_ : spent_)[measure];
        if (spans.empty()) return 0;
        std::ranges::sort(spans);
        return spans[spans.size() / 2];
    }

private:
    static double cpuMicroseconds() {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    }

    std::vector<Step> cycle_;
    int cycles_;
    std::size_t next_ = 0;
    int done_ = 0;
    bool answered_ = false;
    const char* measuring_ = nullptr;
    std::chrono::steady_clock::time_point since_;
    double cpuSince_ = 0;
    std::map<std::string_view, std::vector<double>> spent_;
    std::map<std::string_view, std::vector<double>> cpuSpent_;
    Page copy_{};
};

constexpr const char* kOpen = "open";
constexpr const char* kSaveAndClose = "save";
constexpr const char* kDeleteAndClose = "delete";
constexpr int kWindowCycles = 41;

// ENTER on the 15th; Ctrl+S and ESC; ENTER; Ctrl+D, ENTER on the question and ESC; then,
// unmeasured, the day written again (which appends one record a cycle).
std::vector<WindowCycleBackend::Step> windowCycle() {
    const InputEvent enter = charKey(13), escape = charKey(27), save = charKey(19);
    return {{enter, kOpen},          {save, kSaveAndClose},   {escape, kSaveAndClose}, {enter, kOpen},
            {charKey(4), kDeleteAndClose}, {enter, kDeleteAndClose}, {escape, kDeleteAndClose},
            {enter, nullptr},        {charKey('x'), nullptr}, {save, nullptr},         {escape, nullptr}};
}

// The times of the cycle over March 1995's days after `before` records of other days.
std::map<std::string, double> windowTimes(benchmark::State& state, int before) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(before + 31) * kRecordLength);
    CalendarDate day{1899, 1, 1};
    for (int r = 0; r < before; ++r, day = nextDay(day)) {
        const MessageRecord record = MessageRecord::make(dateKeyOf(day), "Message " + std::to_string(r));
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    bytes += everyDayOfMarch();
    ScratchDirectory directory;
    if (directory.path.empty()) {
        state.SkipWithError("no temporary directory");
        return {};
    }
    PosixFileSystem fs(directory.path);
    {
        // On the disk before the program starts, so that no fsync of the cycle writes it.
        const std::unique_ptr<RecordFile> file = fs.open(kMessageFileName, OpenMode::CreateIfMissing);
        file->writeAt(0, bytes);
        file->sync();
    }
    WindowCycleBackend backend(windowCycle(), kWindowCycles);
    FixedClock clock("03-15-1995", "10:20:30");
    WiredProgram wired(backend, clock, fs);
    wired.program.view = ViewSettings{.preview = true, .startToday = true};
    runCalendar(wired.program);
    std::map<std::string, double> times;
    for (const char* measure : {kOpen, kSaveAndClose, kDeleteAndClose}) {
        times[measure] = backend.median(measure, false);
        times[std::string(measure) + "_cpu"] = backend.median(measure, true);
    }
    return times;
}

constexpr int kWindowRounds = 5;

// The median of one measure over the rounds.
double medianOf(const std::vector<std::map<std::string, double>>& rounds, const std::string& measure) {
    std::vector<double> values;
    for (const auto& round : rounds) values.push_back(round.at(measure));
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Opening and closing the window over a file of 32,767 records (the last 31 of them the
// month shown, the cycles' appends included) beside the same over a file of that month alone,
// in turn, each round on new files (the time the kernel's fsync takes varies from file to file):
// the window costs the same whatever the file holds.
void windowOnFullFileBesideEmpty(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::map<std::string, double>> full, small;
        for (int round = 0; round < kWindowRounds; ++round) {
            full.push_back(windowTimes(state, static_cast<int>(kMaxRecords) - 31 - kWindowCycles));
            small.push_back(windowTimes(state, 0));
            if (full.back().empty() || small.back().empty()) return;
        }
        for (const char* name : {kOpen, kSaveAndClose, kDeleteAndClose}) {
            for (const std::string& measure : {std::string(name), std::string(name) + "_cpu"}) {
                const double onFull = medianOf(full, measure), onSmall = medianOf(small, measure);
                state.counters[measure + "_full_us"] = onFull;
                state.counters[measure + "_empty_us"] = onSmall;
                state.counters[measure + "_ratio"] = onFull / onSmall;
            }
        }
    }
}

BENCHMARK(typedCharacter)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(arrowMove)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(arrowMoveOverMessages)
    ->ArgNames({"writer", "preview"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(openingTheWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(windowOnFullFileBesideEmpty)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
