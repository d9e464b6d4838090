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

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace

BENCHMARK_MAIN();
