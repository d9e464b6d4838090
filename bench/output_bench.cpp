// The commands that print every day, run as the real program on 32,767 messages of 400
// characters (one a day from 1 January 1899 on, a 13.8 MB file), their output into
// /dev/null: wall time and peak memory (the child's maximum resident set) of list, search
// and export, beside a plain read of the same file in 64 KiB blocks by dd in the same run.
// Also import of the program's own export of those messages (32,767 events) into a new file.
// Also calcurse -xical on the same messages in its own format (an event a day, the first
// line its description, the rest its note). BRINDLEMARK_BEFORE names another build of the
// program to run beside it (an earlier one).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dated_file.h"
#include "exchange/message_text/message_text.h"
#include "store/message_store.h"

extern char** environ;

namespace {

constexpr int kRecords = 32767;

// Record r's text: 400 characters on two lines.
std::string messageText(int r) {
    std::string text = "Message number " + std::to_string(r) + "\r\nwith a second line, caf\x82 and \xAB cup ";
    while (text.size() < bm::kTextLength) text += "and more words ";
    text.resize(bm::kTextLength);
    return text;
}

const bm::bench::DatedFile& fullFile() {
    static const bm::bench::DatedFile file(kRecords, messageText);
    return file;
}

// The messages of the full file as calcurse keeps them, in a data folder of its own.
const std::string& calcurseFolder() {
    static const std::string folder = [] {
        const std::string dir = fullFile().dir + "/calcurse";
        std::filesystem::create_directories(dir + "/notes");
        std::ofstream apts(dir + "/apts");
        std::ofstream(dir + "/todo");
        bm::CalendarDate day{1899, 1, 1};
        for (int r = 1; r <= kRecords; ++r, day = bm::nextDay(day)) {
            const std::string text = bm::shownText(messageText(r));
            const std::size_t lineBreak = text.find('\n');
            char note[41];
            std::snprintf(note, sizeof note, "%040x", r);
            std::ofstream(dir + "/notes/" + note) << text.substr(lineBreak + 1) << '\n';
            char date[11];
            std::snprintf(date, sizeof date, "%02d/%02d/%04d", day.month, day.day, day.year);
            apts << date << " [1] >" << note << ' ' << text.substr(0, lineBreak) << '\n';
        }
        return dir;
    }();
    return folder;
}

struct Ran {
    double seconds = 0;
    long peakKilobytes = 0;
    bool ok = false;  // it ended with the status expected of it
};

// Runs the program with its stdout into `out` (/dev/null unless given) and waits for it. GNU time starts it and
// tells its peak: a child of this (large) process would count this process's pages too.
Ran runToNull(std::vector<std::string> arguments, const std::string& out = "/dev/null", int expectedStatus = 0) {
    const std::string peakFile = fullFile().dir + "/peak";
    arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    Ran ran;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        ran.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ran.ok = WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus;
        // The peak is the last word: GNU time puts a line on the exit status before it when
        // that is not 0.
        std::ifstream peak(peakFile);
        for (std::string word; peak >> word;) ran.peakKilobytes = std::atol(word.c_str());
    }
    posix_spawn_file_actions_destroy(&actions);
    return ran;
}

// `prepare` runs before each start, outside the time measured.
void measurePrepared(benchmark::State& state, const std::vector<std::string>& arguments,
                     const std::function<void()>& prepare, int expectedStatus = 0) {
    long peak = 0;
    for (auto _ : state) {
        prepare();
        const Ran ran = runToNull(arguments, "/dev/null", expectedStatus);
        if (!ran.ok) return state.SkipWithError("the program failed");
        state.SetIterationTime(ran.seconds);
        peak = std::max(peak, ran.peakKilobytes);
    }
    state.counters["peak_kB"] = static_cast<double>(peak);
}

void measure(benchmark::State& state, const std::vector<std::string>& arguments) {
    measurePrepared(state, arguments, [] {});
}

void plainReadByDd(benchmark::State& state) {
    measure(state, {"/usr/bin/dd", "if=" + fullFile().path, "bs=64K", "status=none"});
}

// The full file's 32,767 messages as the program exports them, made once: the file import reads.
const std::string& exportedEvents() {
    static const std::string path = [] {
        const std::string ics = fullFile().dir + "/every-day.ics";
        if (!runToNull({BRINDLEMARK_PROGRAM, "-f", fullFile().path, "export"}, ics).ok) std::abort();
        return ics;
    }();
    return path;
}

// The floor of an import: a calendar without events, which import reads and then tells it
// holds none (status 1).
const std::string& calendarWithoutEvents() {
    static const std::string path = [] {
        const std::string ics = fullFile().dir + "/no-events.ics";
        std::ofstream(ics) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Brindlemark//bench//EN\r\nEND:VCALENDAR\r\n";
        return ics;
    }();
    return path;
}

// One event whose DESCRIPTION is one line of 60 MB, made once.
const std::string& oneLongLine() {
    static const std::string path = [] {
        const std::string ics = fullFile().dir + "/long-line.ics";
        std::ofstream(ics) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Brindlemark//bench//EN\r\nBEGIN:VEVENT\r\n"
                              "UID:long\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:Long\r\nDESCRIPTION:"
                           << std::string(60'000'000, 'a') << "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        return ics;
    }();
    return path;
}

// import of every exported event into a message file that is not there yet, of a calendar
// without events beside it, and of one event of one long line (its peak beside its size).
void registerImport(const std::string& label, const std::string& program) {
    const std::string messages = fullFile().dir + "/IMPORT.MSG";
    benchmark::RegisterBenchmark((label + "importEveryDay").c_str(), [=](benchmark::State& state) {
        measurePrepared(state, {program, "-f", messages, "import", exportedEvents()}, [&] { std::filesystem::remove(messages); });
        state.counters["ics_MB"] = static_cast<double>(std::filesystem::file_size(exportedEvents())) / 1e6;
        state.counters["records"] = static_cast<double>(std::filesystem::file_size(messages) / bm::kRecordLength);
    })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((label + "importOneLongLine").c_str(), [=](benchmark::State& state) {
        measurePrepared(
            state, {program, "-f", messages, "import", oneLongLine()}, [&] { std::filesystem::remove(messages); }, 1);
        const double bytes = static_cast<double>(std::filesystem::file_size(oneLongLine()));
        state.counters["ics_MB"] = bytes / 1e6;
        state.counters["peak_per_byte"] = state.counters["peak_kB"] * 1024 / bytes;
    })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((label + "importNoEvents").c_str(), [=](benchmark::State& state) {
        measurePrepared(
            state, {program, "-f", messages, "import", calendarWithoutEvents()}, [&] { std::filesystem::remove(messages); }, 1);
    })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

void registerCommands(const std::string& label, const std::string& program) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands{
        {"list", {"list"}}, {"search", {"search", "message"}}, {"export", {"export"}}};
    for (const auto& [name, words] : commands) {
        std::vector<std::string> arguments{program, "-f", fullFile().path};
        arguments.insert(arguments.end(), words.begin(), words.end());
        benchmark::RegisterBenchmark((label + name).c_str(), measure, arguments)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(name == "export" ? 5 : 20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (::access("/usr/bin/time", X_OK) != 0) {
        std::fputs("output_bench needs GNU time (/usr/bin/time) to measure the program's peak memory\n", stderr);
        return 1;
    }
    benchmark::RegisterBenchmark("plainReadByDd", plainReadByDd)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    registerCommands("", BRINDLEMARK_PROGRAM);
    registerImport("", BRINDLEMARK_PROGRAM);
    if (::access("/usr/bin/calcurse", X_OK) == 0) {
        benchmark::RegisterBenchmark("calcurseExport",
                                     [](benchmark::State& state) {
                                         measure(state, {"/usr/bin/calcurse", "-D", calcurseFolder(), "-xical"});
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    if (const char* before = std::getenv("BRINDLEMARK_BEFORE")) {
        registerCommands("before/", before);
        registerImport("before/", before);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
