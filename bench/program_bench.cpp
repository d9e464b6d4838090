// The real brindlemark in a pseudo-terminal, read through a terminal emulator: bytes it
// writes for the first month view, an arrow move and the message window beside the least
// the changed cells need, and CPU while idle, each at 80 x 25 and at 80 x 24 (rows:25,
// rows:24), the bytes through libvterm, through a terminal that does not answer, through
// tmux, as GNU screen has them and under LANG=C; time to the first title frame, also on a
// terminal that answers only the device attributes and on one that answers nothing; peak
// memory with an
// empty file and with 32,767 records; ENTER on a marked day of a full file; an arrow move
// of the whole process beside cat echoing a key; the live clock's CPU and bytes while idle,
// and the start without the title. Each figure is
// printed with its reference and the ratio to it.
//
// BRINDLEMARK_BINARY names the program; by default the one built beside this benchmark.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/message_record.h"
#include "store/message_store.h"
#include "support/temp_directory.h"
#include "support/terminal_screen.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bm::test::ScreenCell;
using bm::test::TerminalScreen;

std::string programPath() {
    if (const char* path = std::getenv("BRINDLEMARK_BINARY")) return path;
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    return dir.substr(0, dir.rfind('/')) + "/../app/brindlemark";
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A program on a pseudo-terminal (80 x 25 unless told) whose output feeds an emulator and a
// byte count. The emulator's answers (the start-up probe's cursor position report) go back as
// a terminal's would, unless `answers` is false: then the program meets a terminal that does
// not answer, and writes for one without REP.
// What the terminal is: its TERM, the locale the program runs under, whether it reads UTF-8,
// and which of the emulator's answers reach the program.
struct TerminalKind {
    enum class Answers { All, None, DeviceAttributesOnly };
    const char* term = "xterm-256color";
    const char* lang = nullptr;  // nothing: as the benchmark's environment has it
    bool utf8 = true;
    Answers answers = Answers::All;
};

class Child {
public:
    Child(const std::string& path, const std::string& directory, int rows = 25, int columns = 80,
          TerminalKind kind = {})
        : screen_(rows, columns, bm::test::Emulation{.altScreen = true, .utf8 = kind.utf8}), answers_(kind.answers) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        started_ = Clock::now();
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(directory.c_str()) != 0) ::_exit(127);
            ::setenv("TERM", kind.term, 1);
            ::unsetenv("STY");  // a terminal of its own, not a window of a GNU screen the benchmark runs in
            if (kind.lang != nullptr) {
                ::unsetenv("LC_ALL");
                ::unsetenv("LC_CTYPE");
                ::setenv("LANG", kind.lang, 1);
            }
            // Settings from the scratch folder, which holds none: the program as it is by default.
            ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
            ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
    }

    void send(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

    // Reads until `done` holds for the screen or `limit` passes; false on the limit.
    bool waitFor(const std::function<bool(const TerminalScreen&)>& done, Clock::duration limit = 10s) {
        const auto end = Clock::now() + limit;
        while (!done(screen_)) {
            if (Clock::now() > end || pump(10ms) == Read::Closed) return false;
        }
        return true;
    }
    bool waitForText(std::string_view text, Clock::duration limit = 10s) {
        return waitFor([&](const TerminalScreen& s) { return s.text().find(text) != std::string::npos; }, limit);
    }
    // Reads until nothing has come for `quiet`.
    void settle(Clock::duration quiet = 250ms) {
        while (pump(quiet) == Read::Some) {
        }
    }

    std::size_t bytes() const { return bytes_; }
    Clock::time_point firstByte() const { return firstByte_; }
    Clock::time_point started() const { return started_; }
    const TerminalScreen& screen() const { return screen_; }
    pid_t pid() const { return pid_; }

private:
    enum class Read { Some, Nothing, Closed };
    Read pump(Clock::duration wait) {
        pollfd fd{master_, POLLIN, 0};
        const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
        if (::poll(&fd, 1, ms) <= 0) return Read::Nothing;
        char buffer[65536];
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) return Read::Closed;
        if (bytes_ == 0) firstByte_ = Clock::now();
        bytes_ += static_cast<std::size_t>(got);
        screen_.write(std::string_view(buffer, static_cast<std::size_t>(got)));
        std::string answers = screen_.takeAnswers();
        if (answers_ == TerminalKind::Answers::None) answers.clear();
        if (answers_ == TerminalKind::Answers::DeviceAttributesOnly) answers = bm::test::deviceAttributesAnswers(answers);
        if (!answers.empty()) (void)!::write(master_, answers.data(), answers.size());
        return Read::Some;
    }

    TerminalScreen screen_;
    TerminalKind::Answers answers_;
    int master_ = -1;
    pid_t pid_ = -1;
    std::size_t bytes_ = 0;
    Clock::time_point started_;
    Clock::time_point firstByte_;
};


// A program as the terminal that hears "does not answer": the start-up question about REP
// goes unanswered, so the program writes as for a terminal without REP.
struct SilentChild : Child {
    SilentChild(const std::string& path, const std::string& directory, int rows)
        : Child(path, directory, rows, 80, {.answers = TerminalKind::Answers::None}) {}
};

// The program as GNU screen has it: TERM=screen (no bce), no REP (screen answers the cursor
// position request unmoved, here not at all), the device attributes answered.
struct ScreenChild : Child {
    ScreenChild(const std::string& path, const std::string& directory, int rows)
        : Child(path, directory, rows, 80,
                {.term = "screen", .answers = TerminalKind::Answers::DeviceAttributesOnly}) {}
};

// The program under LANG=C on a terminal that reads every byte as a character (libvterm with
// UTF-8 off; its REP repeats ASCII glyphs).
struct EightBitChild : Child {
    EightBitChild(const std::string& path, const std::string& directory, int rows)
        : Child(path, directory, rows, 80, {.lang = "C", .utf8 = false}) {}
};

std::string shellQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The program in a tmux pane of 80 columns on a private server. What it writes to tmux is copied
// by pipe-pane into a file, counted, and shown through an emulator for the references. The
// program starts only once the copy runs (a shell waits for one line first).
class TmuxChild {
public:
    TmuxChild(const std::string& path, const std::string& directory, int rows)
        : screen_(rows, 80), socket_("brindlemark-bench-" + std::to_string(::getpid())), output_(directory + "/pane.out") {
        tmux("-f /dev/null new-session -d -x 80 -y " + std::to_string(rows) + " -c " + shellQuoted(directory) + " " +
             shellQuoted("read go; export XDG_CONFIG_HOME=" + shellQuoted(directory) + "; exec " + shellQuoted(path)) +
             " \\; set-option -g status off");
        tmux("pipe-pane -O " + shellQuoted("cat >> " + shellQuoted(output_)));
        tmux("send-keys Enter");  // its echo goes to the emulator too, before the program clears the screen
    }
    ~TmuxChild() { tmux("kill-server"); }

    void send(std::string_view bytes) {
        std::string hex;
        for (const unsigned char c : bytes) {
            char two[4];
            std::snprintf(two, sizeof two, " %02x", c);
            hex += two;
        }
        tmux("send-keys -H" + hex);
    }
    bool waitFor(const std::function<bool(const TerminalScreen&)>& done, Clock::duration limit = 10s) {
        const auto end = Clock::now() + limit;
        while (!done(screen_)) {
            if (Clock::now() > end) return false;
            if (!pump()) std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    bool waitForText(std::string_view text, Clock::duration limit = 10s) {
        return waitFor([&](const TerminalScreen& s) { return s.text().find(text) != std::string::npos; }, limit);
    }
    void settle(Clock::duration quiet = 250ms) {
        for (auto last = Clock::now(); Clock::now() - last < quiet;) {
            if (pump()) last = Clock::now();
            std::this_thread::sleep_for(10ms);
        }
    }
    std::size_t bytes() const { return read_; }
    const TerminalScreen& screen() const { return screen_; }

private:
    void tmux(const std::string& arguments) const {
        const std::string command = "env -u STY tmux -L " + socket_ + " " + arguments + " >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
    }
    // Takes in what the copy has grown by; true when it had grown.
    bool pump() {
        std::ifstream file(output_, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(read_));
        const std::string more((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (more.empty()) return false;
        read_ += more.size();
        screen_.write(more);
        screen_.takeAnswers();  // tmux answered the program itself
        return true;
    }

    TerminalScreen screen_;
    std::string socket_;
    std::string output_;
    std::size_t read_ = 0;
};

std::vector<ScreenCell> cellsOf(const TerminalScreen& screen) {
    std::vector<ScreenCell> cells;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) cells.push_back(screen.cell(row, column));
    }
    return cells;
}

// The least a terminal writer can send for a change: the UTF-8 bytes of the glyphs of the
// cells that differ, without any cursor movement or colour.
std::size_t leastBytesFor(const std::vector<ScreenCell>& before, const std::vector<ScreenCell>& after) {
    std::size_t least = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] != after[i]) least += bm::utf8Of(after[i].glyph).size();
    }
    return least;
}

// Sets a figure beside its reference and their ratio.
void report(benchmark::State& state, double figure, double reference) {
    state.counters["figure"] = figure;
    state.counters["reference"] = reference;
    state.counters["ratio"] = reference > 0 ? figure / reference : 0;
}

std::string todaysKey(int day) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::string(names[local.tm_mon]) + " " + std::to_string(day) + ", " + std::to_string(1900 + local.tm_year);
}

// 32,767 records of other months, the last one on day 1 of this month (selected at start),
// so that finding it reads the whole file.
std::string fullFile() {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(bm::kMaxRecords) * bm::kRecordLength);
    for (int r = 1; r < bm::kMaxRecords; ++r) {
        const std::string key = "May " + std::to_string(1 + r % 28) + ", " + std::to_string(1900 + r % 90);
        const bm::MessageRecord record = bm::MessageRecord::make(key, "a message of record " + std::to_string(r));
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    const bm::MessageRecord last = bm::MessageRecord::make(todaysKey(1), "the day opened");
    bytes.append(last.bytes.data(), last.bytes.size());
    return bytes;
}

// A fresh directory holding CAL.MSG with these bytes (none when empty).
struct PreparedDirectory {
    explicit PreparedDirectory(const std::string& file) {
        if (!file.empty()) directory.write(bm::kMessageFileName, file);
    }
    bm::test::TempDirectory directory;
};

// The program started in such a directory on a terminal of the given kind and `rows` x 80;
// start() takes it past the title screen.
template <typename Terminal>
struct MonthViewOn : PreparedDirectory {
    explicit MonthViewOn(const std::string& file = "", int rows = 25)
        : PreparedDirectory(file), child(programPath(), directory.path(), rows) {}
    bool start() {
        if (!child.waitForText(" Instructions (y/N?) ")) return false;
        child.settle();
        child.send("n");
        return child.waitFor(
            [](const TerminalScreen& s) { return s.rowText(s.rows()).find("[ARROW ") != std::string::npos; });
    }
    Terminal child;
};
using MonthView = MonthViewOn<Child>;

// Bytes sent for one step, beside the least its changed cells need.
template <typename Terminal, typename Before, typename Step>
void measureStep(benchmark::State& state, const Before& before, const Step& step) {
    for (auto _ : state) {
        MonthViewOn<Terminal> view("", static_cast<int>(state.range(0)));
        if (!view.start() || !before(view.child)) {
            state.SkipWithError("the program did not reach the screen to measure");
            return;
        }
        view.child.settle();
        const std::vector<ScreenCell> shown = cellsOf(view.child.screen());
        const std::size_t sent = view.child.bytes();
        step(view.child);
        view.child.settle();
        report(state, static_cast<double>(view.child.bytes() - sent),
               static_cast<double>(leastBytesFor(shown, cellsOf(view.child.screen()))));
    }
}

template <typename Terminal>
bool openWindow(Terminal& child) {
    child.send("\r");
    return child.waitForText("Message Editor");
}

template <typename Terminal>
void firstMonthFrame(benchmark::State& state) {
    for (auto _ : state) {
        MonthViewOn<Terminal> view("", static_cast<int>(state.range(0)));
        if (!view.child.waitForText(" Instructions (y/N?) ")) return state.SkipWithError("no title screen");
        view.child.settle();
        const std::vector<ScreenCell> title = cellsOf(view.child.screen());
        const std::size_t sent = view.child.bytes();
        view.child.send("n");
        view.child.settle();
        report(state, static_cast<double>(view.child.bytes() - sent),
               static_cast<double>(leastBytesFor(title, cellsOf(view.child.screen()))));
    }
}

template <typename Terminal>
void arrowMove(benchmark::State& state) {
    measureStep<Terminal>(state, [](Terminal&) { return true; }, [](Terminal& child) { child.send("\x1b[C"); });
}

template <typename Terminal>
void openMessageWindow(benchmark::State& state) {
    measureStep<Terminal>(state, [](Terminal&) { return true; }, [](Terminal& child) { openWindow(child); });
}

template <typename Terminal>
void closeMessageWindow(benchmark::State& state) {
    measureStep<Terminal>(state, [](Terminal& child) { return openWindow(child); }, [](Terminal& child) {
        child.send("\x1b");
        child.waitFor([](const TerminalScreen& s) { return s.text().find("Message Editor") == std::string::npos; });
    });
}

// CPU seconds the process has used, from /proc/<pid>/stat.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) utime = std::stol(field);
        if (index == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// CPU used over an idle stretch, beside the stretch's wall time.
void measureIdle(benchmark::State& state, const std::function<bool(Child&)>& reach) {
    constexpr auto kIdle = 3s;
    for (auto _ : state) {
        MonthView view("", static_cast<int>(state.range(0)));
        if (!view.start() || !reach(view.child)) return state.SkipWithError("the program did not reach the screen");
        view.child.settle();
        const double before = cpuSeconds(view.child.pid());
        std::this_thread::sleep_for(kIdle);
        report(state, cpuSeconds(view.child.pid()) - before, seconds(kIdle));
    }
}

void idleInMonthView(benchmark::State& state) {
    measureIdle(state, [](Child&) { return true; });
}

void idleInMessageWindow(benchmark::State& state) { measureIdle(state, openWindow<Child>); }

// The program started with a settings file of these lines in its scratch folder, which is
// its XDG_CONFIG_HOME.
struct WithSettings {
    explicit WithSettings(const std::string& settings) {
        std::filesystem::create_directories(directory.file("brindlemark"));
        directory.write("brindlemark/config", settings);
    }
    bm::test::TempDirectory directory;
};

bool monthViewShown(const TerminalScreen& s) { return s.rowText(s.rows()).find("[ARROW ") != std::string::npos; }

// clock = live: CPU over an idle stretch of the month view, beside its wall time, and the
// bytes the clock sent in it ("bytes_per_s").
void idleInMonthViewLiveClock(benchmark::State& state) {
    constexpr auto kIdle = 3s;
    for (auto _ : state) {
        const WithSettings home("intro = off\nclock = live\n");
        Child child(programPath(), home.directory.path());
        if (!child.waitFor(monthViewShown)) return state.SkipWithError("no month view");
        child.settle();
        const double before = cpuSeconds(child.pid());
        const std::size_t sent = child.bytes();
        const auto end = Clock::now() + kIdle;
        while (Clock::now() < end) child.settle(50ms);
        report(state, cpuSeconds(child.pid()) - before, seconds(kIdle));
        state.counters["bytes_per_s"] = static_cast<double>(child.bytes() - sent) / seconds(kIdle);
    }
}

// intro = off: from the start of the process to the month view's help line, beside the same
// with the title (to its question, the user's first key, which the month view follows).
void startToMonthViewWithoutIntro(benchmark::State& state) {
    for (auto _ : state) {
        double withTitle = 0;
        {
            MonthView view;
            if (!view.child.waitForText(" Instructions (y/N?) ")) return state.SkipWithError("no title question");
            withTitle = seconds(Clock::now() - view.child.started());
        }
        const WithSettings home("intro = off\n");
        Child child(programPath(), home.directory.path());
        if (!child.waitFor(monthViewShown)) return state.SkipWithError("no month view");
        report(state, seconds(Clock::now() - child.started()), withTitle);
    }
}

// From the start of the process to the first frame of the title screen (its title line on
// the screen); the reference is a program that only writes a line (echo), started the same
// way. The title question follows the animation.
template <typename Terminal>
void startToTitle(benchmark::State& state) {
    for (auto _ : state) {
        double reference = 0;
        {
            bm::test::TempDirectory directory;
            Child echo("/bin/echo", directory.path());
            echo.waitFor([&](const TerminalScreen&) { return echo.bytes() > 0; });
            reference = seconds(echo.firstByte() - echo.started());
        }
        MonthViewOn<Terminal> view;
        if (!view.child.waitForText(" Brindlemark  v1.0 ")) return state.SkipWithError("no title screen");
        const double title = seconds(Clock::now() - view.child.started());
        if (!view.child.waitForText(" Instructions (y/N?) ")) return state.SkipWithError("no title question");
        state.counters["question_s"] = seconds(Clock::now() - view.child.started());
        report(state, title, reference);
    }
}

// From the start of the process (forkpty) to its first byte on the terminal, the median of
// 15 starts, beside echo started the same way in turn; "difference" is the calendar's
// median less echo's.
void startToFirstByte(benchmark::State& state) {
    const auto firstByteAfterStart = [](const std::string& path) {
        bm::test::TempDirectory directory;
        Child child(path, directory.path());
        child.waitFor([&](const TerminalScreen&) { return child.bytes() > 0; });
        return seconds(child.firstByte() - child.started());
    };
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    for (auto _ : state) {
        std::vector<double> program, echo;
        for (int start = 0; start < 15; ++start) {
            echo.push_back(firstByteAfterStart("/bin/echo"));
            program.push_back(firstByteAfterStart(programPath()));
        }
        report(state, median(program), median(echo));
        state.counters["difference"] = median(program) - median(echo);
    }
}

// Peak resident memory in kB (VmHWM) of the process.
double peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

// Peak memory after the month view and one ENTER and ESC; the reference is the same with
// an empty file (for the full file) or cat waiting on its terminal (for the empty one).
double peakAfterUse(const std::string& file) {
    MonthView view(file);
    if (!view.start()) return 0;
    view.child.send("\r");
    view.child.waitForText("Message Editor");
    view.child.send("\x1b");
    view.child.settle();
    return peakKilobytes(view.child.pid());
}

void peakMemoryEmptyFile(benchmark::State& state) {
    for (auto _ : state) {
        bm::test::TempDirectory directory;
        Child waiting("/bin/cat", directory.path());  // waits on the terminal like the calendar
        std::this_thread::sleep_for(200ms);
        const double reference = peakKilobytes(waiting.pid());
        report(state, peakAfterUse(""), reference);
    }
}

void peakMemoryFullFile(benchmark::State& state) {
    const std::string file = fullFile();
    for (auto _ : state) report(state, peakAfterUse(file), peakAfterUse(""));
}

// The median of `turns` ENTERs on the marked day selected at start, from the key to its
// message showing; the ESC that closes the window again runs untimed. None when it did not show.
std::optional<double> enterMedian(const std::string& file, int turns) {
    MonthView view(file);
    if (!view.start()) return std::nullopt;
    view.child.settle();
    std::vector<double> times;
    for (int turn = 0; turn < turns; ++turn) {
        const auto start = Clock::now();
        view.child.send("\r");
        if (!view.child.waitForText("the day opened")) return std::nullopt;
        times.push_back(seconds(Clock::now() - start));
        view.child.send("\x1b");
        view.child.waitFor([](const TerminalScreen& s) { return s.text().find("Message Editor") == std::string::npos; });
        view.child.settle(100ms);
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

// ENTER on the marked day whose record is the last of 32,767, beside ENTER on the same day
// in a file of that record alone: the window finds its day where the month view's scan saw
// it, so the rest of the file costs nothing.
void enterOnMarkedDayOfFullFile(benchmark::State& state) {
    const std::string full = fullFile();
    const std::string alone = full.substr(full.size() - bm::kRecordLength);
    for (auto _ : state) {
        const std::optional<double> onFull = enterMedian(full, 9);
        const std::optional<double> onAlone = enterMedian(alone, 9);
        if (!onFull || !onAlone) return state.SkipWithError("the message did not show");
        report(state, *onFull, *onAlone);
    }
}

// CPU nanoseconds the process has run, kernel time included, from /proc/<pid>/schedstat.
double cpuNanoseconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double running = 0;
    schedstat >> running;
    return running;
}

// What one key costs a process on its terminal: the time from writing the key to the first
// byte of the answer (the median), and the CPU the process spent per key.
struct KeyCost {
    double roundTripUs = 0;
    double cpuUs = 0;
};

// Sends `keys` arrow moves, right and left in turn, each once the answer to the one before
// has come.
KeyCost keyCost(Child& child, int keys) {
    std::vector<double> roundTrips;
    const double cpuBefore = cpuNanoseconds(child.pid());
    for (int key = 0; key < keys; ++key) {
        const std::size_t before = child.bytes();
        const auto sent = Clock::now();
        child.send(key % 2 == 0 ? "\x1b[C" : "\x1b[D");
        if (!child.waitFor([&](const TerminalScreen&) { return child.bytes() > before; }, 2s)) return {};
        roundTrips.push_back(seconds(Clock::now() - sent) * 1e6);
    }
    const double cpuUs = (cpuNanoseconds(child.pid()) - cpuBefore) / 1000.0 / keys;
    std::ranges::sort(roundTrips);
    return {roundTrips[roundTrips.size() / 2], cpuUs};
}

// System calls per arrow move, counted by strace attached to the running process (0 where
// strace cannot attach).
double systemCallsPerKey(Child& child, const std::string& directory, int keys) {
    const std::string counts = directory + "/strace.txt";
    const pid_t tracer = ::fork();
    if (tracer == 0) {
        const std::string pid = std::to_string(child.pid());
        ::execlp("strace", "strace", "-c", "-o", counts.c_str(), "-p", pid.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(500ms);  // attached
    keyCost(child, keys);
    ::kill(tracer, SIGINT);
    ::waitpid(tracer, nullptr, 0);
    std::ifstream summary(counts);
    for (std::string line; std::getline(summary, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        if (words.size() >= 4 && words.back() == "total") return std::stod(words[3]) / keys;
    }
    return 0;
}

// An arrow move of the whole process, the median round trip beside that of cat echoing the
// same keys on a terminal in raw mode, in turns of 500 keys each, five turns; cpu_us and
// cat_cpu_us are the CPU per key of each (the medians of the turns); syscalls and
// cat_syscalls the system calls per key of each.
void arrowMoveAsProcess(benchmark::State& state) {
    constexpr int kTurns = 5, kKeys = 500;
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    for (auto _ : state) {
        MonthView view;
        if (!view.start()) return state.SkipWithError("no month view");
        view.child.settle();
        view.directory.write("raw_cat.sh", "#!/bin/sh\nstty raw -echo\nexec cat\n");
        ::chmod(view.directory.file("raw_cat.sh").c_str(), 0700);
        Child cat(view.directory.file("raw_cat.sh"), view.directory.path());
        std::this_thread::sleep_for(200ms);  // stty has run
        std::vector<double> program, echo, programCpu, echoCpu;
        for (int turn = 0; turn < kTurns; ++turn) {
            const KeyCost move = keyCost(view.child, kKeys);
            const KeyCost echoed = keyCost(cat, kKeys);
            if (move.roundTripUs == 0 || echoed.roundTripUs == 0) return state.SkipWithError("a key went unanswered");
            program.push_back(move.roundTripUs);
            echo.push_back(echoed.roundTripUs);
            programCpu.push_back(move.cpuUs);
            echoCpu.push_back(echoed.cpuUs);
        }
        report(state, median(program), median(echo));
        state.counters["cpu_us"] = median(programCpu);
        state.counters["cat_cpu_us"] = median(echoCpu);
        state.counters["syscalls"] = systemCallsPerKey(view.child, view.directory.path(), kKeys);
        state.counters["cat_syscalls"] = systemCallsPerKey(cat, view.directory.path(), kKeys);
    }
}

// From the end of an `add` run from another shell to the open month view's count showing
// it, on a file of 32,000 records (each wake reads the whole file twice: the count and the
// marks); the reference is the add's own run.
void outsideAddShown(benchmark::State& state) {
    std::string file = fullFile();
    file.resize(32000 * bm::kRecordLength);
    MonthView view(file);
    if (!view.start()) return state.SkipWithError("no month view");
    view.child.settle();
    std::vector<double> shown, added;
    int count = 32000;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::string day = "2099-01-" + std::to_string(10 + static_cast<int>(added.size()));
        const std::string command = "cd '" + view.directory.path() + "' && '" + programPath() + "' add " + day + " x";
        if (std::system(command.c_str()) != 0) return state.SkipWithError("the add failed");
        const auto done = Clock::now();
        const std::string total = "Total: " + std::to_string(++count) + " messages";
        if (!view.child.waitForText(total)) return state.SkipWithError("the count did not change");
        shown.push_back(seconds(Clock::now() - done));
        added.push_back(seconds(done - start));
        state.SetIterationTime(shown.back());
    }
    std::sort(shown.begin(), shown.end());
    std::sort(added.begin(), added.end());
    report(state, shown.back(), added[added.size() / 2]);
    state.counters["median"] = shown[shown.size() / 2];
}

// Bytes through libvterm (REP for every glyph), through a terminal that does not answer
// (no REP), through tmux (REP for ASCII glyphs only, lines in DEC line drawing), as GNU
// screen has them (no REP, no bce) and under LANG=C on an 8-bit terminal.
BENCHMARK_TEMPLATE(firstMonthFrame, Child)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(arrowMove, Child)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(openMessageWindow, Child)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(closeMessageWindow, Child)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(firstMonthFrame, SilentChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(arrowMove, SilentChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(openMessageWindow, SilentChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(closeMessageWindow, SilentChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(firstMonthFrame, TmuxChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(arrowMove, TmuxChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(openMessageWindow, TmuxChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(closeMessageWindow, TmuxChild)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(firstMonthFrame, ScreenChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(arrowMove, ScreenChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(openMessageWindow, ScreenChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(closeMessageWindow, ScreenChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(firstMonthFrame, EightBitChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(arrowMove, EightBitChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(openMessageWindow, EightBitChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(closeMessageWindow, EightBitChild)->ArgName("rows")->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(arrowMoveAsProcess)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(idleInMonthView)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(idleInMessageWindow)->ArgName("rows")->Arg(25)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(idleInMonthViewLiveClock)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(startToMonthViewWithoutIntro)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(startToTitle, Child)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(startToTitle, ScreenChild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(startToTitle, SilentChild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(startToFirstByte)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(peakMemoryEmptyFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(peakMemoryFullFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(enterOnMarkedDayOfFullFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(outsideAddShown)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
