// A sync of a full message file (32,767 days with a message) into an empty vdir, and of
// that vdir back into an empty message file (a second machine's first sync), beside a plain
// export of the same file in the same run, and beside the file system's own share of it.
// Also a sync with nothing to do, beside its floor: a look at every file of the vdir and one
// read of the message file. And a sync of a year of changed days beside a daily series.
// The "AsAProcess" ones run the real `brindlemark-ical` and each floor in a process of its
// own (this benchmark started again with the floor's name), taken in turn in the same
// iterations, and give the ratio and the peak memory of the sync's process.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/calendar_date.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "plain_read.h"
#include "store/message_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 32767;

std::string temporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "brindlemark-sync-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// "full/CAL.MSG" with one record for each of 32,767 days from 1 January 1899 on.
struct FullFile {
    std::string dir = temporaryFolder();
    FullFile() {
        fs::create_directories(dir + "/full");
        std::vector<bm::MessageRecord> records;
        bm::CalendarDate day{1899, 1, 1};
        for (int n = 1; n <= kDays; ++n, day = bm::nextDay(day)) {
            records.push_back(bm::MessageRecord::make(bm::dateKeyOf(day), "Message number " + std::to_string(n) +
                                                                              "\r\nwith a second line"));
        }
        bm::PosixFileSystem files{dir + "/full"};
        files.createExclusive(bm::kMessageFileName)->writeRecords(1, records);
    }
    ~FullFile() { fs::remove_all(dir); }
};

const FullFile& fullFile() {
    static const FullFile file;
    return file;
}

int run(const std::string& messageFile, bm::Command command) {
    std::istringstream in;
    std::ostringstream out, err;
    bm::CommandRun run{in, out, err, messageFile, {2026, 12, 31}, 1798675200, bm::Settings{}};
    const int status = bm::runCommand(run, command);
    if (status != 0) std::abort();
    return static_cast<int>(out.str().size());
}

void plainExport(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(run(fullFile().dir + "/full/CAL.MSG", {"export", {}}));
}
BENCHMARK(plainExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void syncIntoAnEmptyVdir(benchmark::State& state) {
    const std::string vdir = fullFile().dir + "/vdir";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(vdir);
        state.ResumeTiming();
        run(fullFile().dir + "/full/CAL.MSG", {"sync", {vdir}});
    }
    state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(vdir), {}));
}
BENCHMARK(syncIntoAnEmptyVdir)->Unit(benchmark::kMillisecond)->Iterations(3);

// What no first sync by rename can do without: each event file written under a temporary
// name, the data of all of them made durable at once, each renamed to its own name, the
// folder synced. Names and sizes are those of this program's event files.
std::string eventName(int n) { return std::to_string(18990000 + n) + "@brindlemark.ics"; }

std::string temporaryName(int n) {
    std::string name = ".";
    name += eventName(n);
    name += ".new";
    return name;
}

void writeEveryFileByRename(const std::string& vdir) {
    const int folder = ::open(vdir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string bytes(281, 'x');
    for (int n = 0; n < kDays; ++n) {
        const std::string temporary = temporaryName(n);
        const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        ::close(fd);
    }
    if (::syncfs(folder) != 0) std::abort();
    for (int n = 0; n < kDays; ++n) {
        if (::renameat(folder, temporaryName(n).c_str(), folder, eventName(n).c_str()) != 0) std::abort();
    }
    if (::fsync(folder) != 0) std::abort();
    ::close(folder);
}

void floorOfASyncIntoAnEmptyVdir(benchmark::State& state) {
    const std::string vdir = fullFile().dir + "/floor";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(vdir);
        fs::create_directories(vdir);
        state.ResumeTiming();
        writeEveryFileByRename(vdir);
    }
    fs::remove_all(vdir);
}
BENCHMARK(floorOfASyncIntoAnEmptyVdir)->Unit(benchmark::kMillisecond)->Iterations(3);

void syncWithNothingToDo(benchmark::State& state) {
    const std::string vdir = fullFile().dir + "/vdir";
    run(fullFile().dir + "/full/CAL.MSG", {"sync", {vdir}});
    for (auto _ : state) run(fullFile().dir + "/full/CAL.MSG", {"sync", {vdir}});
}
BENCHMARK(syncWithNothingToDo)->Unit(benchmark::kMillisecond)->Iterations(3);

// What no sync can do without: one status of every name in the vdir, as `find` takes it,
// and the message file read once in blocks of 64 KiB.
std::size_t lookAtEveryFile(const std::string& vdir, const std::string& messageFile) {
    std::size_t looked = 0;
    DIR* listing = ::opendir(vdir.c_str());
    if (listing == nullptr) std::abort();
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) looked += info.st_size > 0;
    }
    ::closedir(listing);
    const int fd = ::open(messageFile.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(64 << 10);
    looked += bm::bench::readInBlocks(fd, buffer);
    ::close(fd);
    return looked;
}

void floorOfASyncWithNothingToDo(benchmark::State& state) {
    const std::string vdir = fullFile().dir + "/vdir";
    run(fullFile().dir + "/full/CAL.MSG", {"sync", {vdir}});
    for (auto _ : state) benchmark::DoNotOptimize(lookAtEveryFile(vdir, fullFile().dir + "/full/CAL.MSG"));
}
BENCHMARK(floorOfASyncWithNothingToDo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The filled vdir without its state, as vdirsyncer hands it to a second machine.
void syncBackIntoAnEmptyFile(benchmark::State& state) {
    const std::string full = fullFile().dir + "/vdir", back = fullFile().dir + "/back";
    run(fullFile().dir + "/full/CAL.MSG", {"sync", {full}});
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(back);
        fs::copy(full, back);
        fs::create_directories(back + "/empty");
        state.ResumeTiming();
        run(back + "/empty/CAL.MSG", {"sync", {back}});
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(back + "/empty/CAL.MSG"));
}
BENCHMARK(syncBackIntoAnEmptyFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Another program's daily series since 1899 in the vdir (shown on a year of days of the
// window), and each of those days then changed in the message file by an import: the sync
// reads the series' file for the text it shows on each changed day. Beside the same sync of
// the same changes with the series' days as one-day events of a file that does not repeat.
std::string compactDate(const bm::CalendarDate& day) {
    std::string date = bm::isoDateText(day);
    std::erase(date, '-');
    return date;
}

std::string seriesFile(bool repeating) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n";
    const auto event = [&](const std::string& uid, const bm::CalendarDate& day, const char* rule) {
        text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + compactDate(day) +
                "\r\n" + rule + "SUMMARY:Pills\r\nEND:VEVENT\r\n";
    };
    if (repeating) {
        event("pills", {1899, 1, 1}, "RRULE:FREQ=DAILY\r\n");
    } else {
        bm::CalendarDate day{2026, 1, 1};
        for (int n = 0; n < 366; ++n, day = bm::nextDay(day)) event("pills-" + std::to_string(n), day, "");
    }
    return text + "END:VCALENDAR\r\n";
}

std::string aYearOfWalks() {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n";
    bm::CalendarDate day{2026, 1, 1};
    for (int n = 0; n < 366; ++n, day = bm::nextDay(day)) {
        text += "BEGIN:VEVENT\r\nUID:walk-" + std::to_string(n) + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" +
                compactDate(day) + "\r\nSUMMARY:Walk\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

void syncOfAYearOfChangedDays(benchmark::State& state) {
    const std::string dir = fullFile().dir + "/series", file = dir + "/CAL.MSG";
    const bool repeating = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir + "/vdir");
        std::ofstream(dir + "/vdir/pills.ics", std::ios::binary) << seriesFile(repeating);
        std::ofstream(dir + "/walks.ics", std::ios::binary) << aYearOfWalks();
        run(file, {"sync", {dir + "/vdir"}});
        run(file, {"import", {dir + "/walks.ics"}});
        state.ResumeTiming();
        run(file, {"sync", {dir + "/vdir"}});
    }
    fs::remove_all(dir);
}
BENCHMARK(syncOfAYearOfChangedDays)->ArgName("dailySeries")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole process: its wall time from start to exit, its peak memory and its page faults.
struct ProcessRun {
    double seconds = 0;
    double peakMegabytes = 0;
    double minorFaults = 0;
};

// The process runs under /usr/bin/time, which reports its peak memory: a process spawned
// from this one directly would count this one's memory as its own.
ProcessRun runProcess(const std::vector<std::string>& words) {
    static const std::string report = fullFile().dir + "/time-report";
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M %R", "-o", report};
    timed.insert(timed.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (const std::string& word : timed) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ::posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(report);
    double kilobytes = 0, faults = 0;
    if (!(in >> kilobytes >> faults)) std::abort();
    return {took.count(), kilobytes / 1024.0, faults};
}

const std::string& selfPath() {
    static const std::string path = fs::read_symlink("/proc/self/exe").string();
    return path;
}

ProcessRun syncAsAProcess(const std::string& messageFile, const std::string& vdir) {
    return runProcess({BRINDLEMARK_ICAL, "-f", messageFile, "sync", vdir});
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Each iteration runs `measured` and then `floor`; the time counted is `measured`'s.
template <class Setup, class Measured, class Floor>
void beside(benchmark::State& state, Setup setup, Measured measured, Floor floor) {
    std::vector<double> times, floors, peaks, faults, floorPeaks;
    for (auto _ : state) {
        setup();
        const ProcessRun run = measured();
        const ProcessRun reference = floor();
        state.SetIterationTime(run.seconds);
        times.push_back(run.seconds);
        floors.push_back(reference.seconds);
        peaks.push_back(run.peakMegabytes);
        faults.push_back(run.minorFaults);
        floorPeaks.push_back(reference.peakMegabytes);
    }
    state.counters["ms"] = median(times) * 1e3;
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["ratio"] = median(times) / median(floors);
    state.counters["peak_MB"] = *std::ranges::max_element(peaks);
    state.counters["floor_peak_MB"] = *std::ranges::max_element(floorPeaks);
    state.counters["minor_faults"] = median(faults);
}

constexpr int kProcessTurns = 9;

void nothingToDoAsAProcess(benchmark::State& state) {
    const std::string file = fullFile().dir + "/full/CAL.MSG", vdir = fullFile().dir + "/vdir";
    run(file, {"sync", {vdir}});
    beside(state, [] {}, [&] { return syncAsAProcess(file, vdir); },
           [&] { return runProcess({selfPath(), "--floor-of-nothing-to-do", vdir, file}); });
}
BENCHMARK(nothingToDoAsAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kProcessTurns);

// One day's message changed as `add` changes it, then synced; beside a sync with nothing to do.
void oneEditAsAProcess(benchmark::State& state) {
    const std::string file = fullFile().dir + "/full/CAL.MSG", vdir = fullFile().dir + "/vdir";
    run(file, {"sync", {vdir}});
    int edits = 0;
    beside(state, [&] { run(file, {"add", {"1950-06-01", "Edited " + std::to_string(++edits)}}); },
           [&] { return syncAsAProcess(file, vdir); }, [&] { return syncAsAProcess(file, vdir); });
}
BENCHMARK(oneEditAsAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kProcessTurns);

void intoAnEmptyVdirAsAProcess(benchmark::State& state) {
    const std::string file = fullFile().dir + "/full/CAL.MSG", vdir = fullFile().dir + "/vdir-process",
                      floor = fullFile().dir + "/floor-process";
    beside(state, [&] {
        fs::remove_all(vdir);
        fs::remove_all(floor);
        fs::create_directories(floor);
    }, [&] { return syncAsAProcess(file, vdir); }, [&] { return runProcess({selfPath(), "--floor-of-a-first-sync", floor}); });
    fs::remove_all(vdir);
    fs::remove_all(floor);
}
BENCHMARK(intoAnEmptyVdirAsAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The vdir without its state synced into an empty message file, beside an `export`.
void backIntoAnEmptyFileAsAProcess(benchmark::State& state) {
    const std::string file = fullFile().dir + "/full/CAL.MSG", full = fullFile().dir + "/vdir",
                      back = fullFile().dir + "/back-process";
    run(file, {"sync", {full}});
    beside(state, [&] {
        fs::remove_all(back);
        fs::copy(full, back);
        fs::create_directories(back + "/empty");
    }, [&] { return syncAsAProcess(back + "/empty/CAL.MSG", back); },
           [&] { return runProcess({BRINDLEMARK_ICAL, "-f", file, "export"}); });
    fs::remove_all(back);
}
BENCHMARK(backIntoAnEmptyFileAsAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

// Started again with a floor's name, the benchmark is that floor's process.
int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--floor-of-nothing-to-do") == 0) {
        return lookAtEveryFile(argv[2], argv[3]) > 0 ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--floor-of-a-first-sync") == 0) {
        writeEveryFileByRename(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
