// The real calendar driven by random keys (saves and deletes on the days of its month) while
// `add`, `delete` and `sync` run from outside at random moments, some of them killed (-9)
// part way, and in the end the calendar itself. Every write that reported success is in the
// file and in the vdir, no day is doubled, no record torn, the count on the screen right,
// and a killed writer loses only its own unfinished write.
// BRINDLEMARK_SOAK_WRITERS=N runs N of each outside command (20 by default).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_record.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

constexpr int kDefaultWriters = 20;
constexpr int kOutsideYear = 2098;  // the outside writers' days, which the calendar never shows

int writersOfEach() {
    const char* text = std::getenv("BRINDLEMARK_SOAK_WRITERS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : kDefaultWriters;
}

std::string outsideDay(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", kOutsideYear, 1 + n / 28 % 12, 1 + n % 28);
    return text;
}

std::string outsideKey(int n) {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    return std::string(months[n / 28 % 12]) + " " + std::to_string(1 + n % 28) + ", " + std::to_string(kOutsideYear);
}

// What became of one outside command.
enum class Ended { Done, Nothing, Killed, Failed };

// Runs the binary with `words` in `directory`; with `killAfter`, kills it (-9) that long after its start.
Ended runWriter(const TempDirectory& directory, const std::vector<std::string>& words,
                std::optional<std::chrono::microseconds> killAfter) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(directory.path().c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(brindlemarkBinary())};
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "r", stdin);
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return Ended::Killed;
    if (!WIFEXITED(status)) return Ended::Failed;
    if (WEXITSTATUS(status) == 0) return Ended::Done;
    return WEXITSTATUS(status) == 1 ? Ended::Nothing : Ended::Failed;
}

// One outside day: its add, and perhaps a delete after it.
struct OutsideDay {
    std::string text;
    Ended added = Ended::Nothing;
    std::optional<Ended> deleted;
};

// The outside writers, one after another at random moments, on a thread of their own.
class OutsideWriters {
public:
    OutsideWriters(const TempDirectory& directory, std::uint32_t seed) : directory_(directory), random_(seed) {}

    void run(int each) {
        std::vector<char> jobs;
        for (int i = 0; i < each; ++i) jobs.insert(jobs.end(), {'a', 'd', 's'});
        std::shuffle(jobs.begin(), jobs.end(), random_);
        int added = 0;
        for (const char job : jobs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(30)));
            const std::optional<std::chrono::microseconds> kill =
                pick(100) < 15 ? std::optional(std::chrono::microseconds(pick(20000))) : std::nullopt;
            if (job == 'a') {
                OutsideDay& day = days[added];
                day.text = "from the shell " + std::to_string(added);
                day.added = runWriter(directory_, {"add", outsideDay(added), day.text}, kill);
                ++added;
            } else if (job == 'd' && added > 0) {
                const int n = pick(added);
                if (days[n].deleted) continue;
                days[n].deleted = runWriter(directory_, {"delete", outsideDay(n)}, kill);
            } else if (job == 's') {
                syncs.push_back(runWriter(directory_, {"sync", "vdir"}, kill));
            }
        }
    }

    std::map<int, OutsideDay> days;
    std::vector<Ended> syncs;

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    const TempDirectory& directory_;
    std::mt19937 random_;
};

// The live records of a message file by key; every record whole and of a known day.
std::multimap<std::string, std::string> liveRecords(const std::string& bytes) {
    std::multimap<std::string, std::string> live;
    EXPECT_EQ(bytes.size() % kRecordLength, 0u) << "a record torn";
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
        const std::string_view record(bytes.data() + at, kRecordLength);
        if (static_cast<unsigned char>(record[0]) == kDeletedMark) continue;
        live.emplace(std::string(trimBlanks(record.substr(0, kKeyLength))),
                     std::string(trimBlanks(record.substr(kKeyLength))));
    }
    return live;
}

class SharedFileSoak : public ::testing::Test {
protected:
    // The calendar's side: random saves and deletes on the first 28 days of the month shown.
    void driveCalendar(PtySession& calendar, std::mt19937& random, const std::atomic<bool>& writing) {
        const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
        for (int step = 0; writing || step < 20; ++step) {
            const int day = 1 + pick(28);
            for (; selected < day; ++selected) calendar.send("\x1b[C");
            for (; selected > day; --selected) calendar.send("\x1b[D");
            ASSERT_TRUE(openMessageWindow(calendar)) << calendar.screen().text();
            calendar.send("\x04");  // Ctrl+D: the delete's question
            ASSERT_TRUE(calendar.waitFor([](const TerminalScreen& s) { return s.text().find("Remove Current") != std::string::npos; }));
            calendar.send("\r");
            ASSERT_TRUE(calendar.waitFor([](const TerminalScreen& s) { return s.text().find("Remove Current") == std::string::npos; }));
            if (pick(100) < 70) {
                const std::string text = "calendar " + std::to_string(step);
                calendar.send(text + "\x13");  // typed into the emptied box, then Ctrl+S
                ASSERT_TRUE(calendar.waitFor([&](const TerminalScreen& s) { return s.text().find(text) != std::string::npos; }));
                calendarDays[month.dateKey(day)] = text;
            } else {
                calendarDays.erase(month.dateKey(day));
            }
            calendar.send("\x1b");
            ASSERT_TRUE(calendar.waitForText(25, 2, "[ARROW ")) << calendar.screen().text();
        }
    }

    void startCalendar(std::optional<PtySession>& calendar) const {
        PtySession::Options options;
        options.workingDirectory = directory.path();
        calendar.emplace(std::vector<std::string>{brindlemarkBinary()}, options);
    }

    const CalendarMonth month = CalendarMonth::today();
    TempDirectory directory;
    std::map<std::string, std::string> calendarDays;  // what the calendar saved last, by key
    int selected = 1;                                   // the day selected in the month view
};

TEST_F(SharedFileSoak, EveryReportedWriteIsKeptAndNothingIsTornOrDoubled) {
    const std::uint32_t seed = static_cast<std::uint32_t>(std::random_device{}());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::optional<PtySession> calendar;
    startCalendar(calendar);
    ASSERT_TRUE(reachMonthView(*calendar));

    OutsideWriters writers(directory, seed + 1);
    std::atomic<bool> writing = true;
    std::thread outside([&] {
        writers.run(writersOfEach());
        writing = false;
    });
    driveCalendar(*calendar, random, writing);
    if (HasFailure()) writing = false;
    outside.join();
    ASSERT_FALSE(HasFailure());

    // The count the open calendar shows is the file's live messages.
    const std::size_t live = liveRecords(directory.read(kMessageFileName)).size();
    const std::string count = "Total: " + std::to_string(live) + " messages in file";
    EXPECT_TRUE(calendar->waitForText(9, 44, count)) << calendar->screen().text();

    // The calendar itself killed at a random moment of a save, or ended by ESC.
    if (random() % 2 == 0) {
        const std::string key = month.dateKey(selected);
        ASSERT_TRUE(openMessageWindow(*calendar));
        calendar->send("\x04");
        ASSERT_TRUE(calendar->waitFor([](const TerminalScreen& s) { return s.text().find("Remove Current") != std::string::npos; }));
        calendar->send("\rkilled while saving\x13");
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
        calendar->kill(SIGKILL);
        calendar->waitExit();
        calendar.reset();
        // A new calendar starts at once: the killed one holds nothing. The day it was saving
        // has its old text, none (the delete before the save went down), or the new one.
        startCalendar(calendar);
        ASSERT_TRUE(reachMonthView(*calendar));
        const std::multimap<std::string, std::string> now = liveRecords(directory.read(kMessageFileName));
        const auto found = now.find(key);
        const std::optional<std::string> text = found == now.end() ? std::nullopt : std::optional(found->second);
        const auto old = calendarDays.find(key);
        EXPECT_TRUE(!text || *text == "killed while saving" || (old != calendarDays.end() && *text == old->second))
            << key << ": " << text.value_or("(none)");
        if (text) {
            calendarDays[key] = *text;
        } else {
            calendarDays.erase(key);
        }
    }
    calendar->send("\x1b");
    EXPECT_TRUE(exitedWith(calendar->waitExit(), 0));
    EXPECT_EQ(runIn(directory, quotedBinary() + " sync vdir").status, 0);

    const std::multimap<std::string, std::string> records = liveRecords(directory.read(kMessageFileName));
    for (const auto& [key, text] : records) EXPECT_EQ(records.count(key), 1u) << key << " doubled";
    const auto textOf = [&](const std::string& key) -> std::optional<std::string> {
        const auto found = records.find(key);
        return found == records.end() ? std::nullopt : std::optional(found->second);
    };
    for (const auto& [key, text] : calendarDays) EXPECT_EQ(textOf(key), text) << key;
    for (int day = 1; day <= 28; ++day) {
        if (!calendarDays.contains(month.dateKey(day))) {
            EXPECT_FALSE(textOf(month.dateKey(day))) << month.dateKey(day);
        }
    }
    for (const auto& [n, day] : writers.days) {
        SCOPED_TRACE(outsideKey(n));
        const std::optional<std::string> kept = textOf(outsideKey(n));
        EXPECT_NE(day.added, Ended::Failed);
        if (kept) {
            EXPECT_EQ(*kept, day.text) << "a text other than the one added";
        }
        if (day.deleted == Ended::Done) {
            EXPECT_FALSE(kept) << "deleted with status 0, still there";
        }
        if (day.added == Ended::Done && !day.deleted) {
            EXPECT_TRUE(kept) << "added with status 0, lost";
        }
    }
    for (const Ended sync : writers.syncs) EXPECT_NE(sync, Ended::Failed);
    int addsDone = 0, addsKilled = 0, deletesDone = 0, deletesKilled = 0, syncsDone = 0, syncsKilled = 0;
    for (const auto& [n, day] : writers.days) {
        addsDone += day.added == Ended::Done;
        addsKilled += day.added == Ended::Killed;
        deletesDone += day.deleted == Ended::Done;
        deletesKilled += day.deleted == Ended::Killed;
    }
    for (const Ended sync : writers.syncs) {
        syncsDone += sync == Ended::Done || sync == Ended::Nothing;
        syncsKilled += sync == Ended::Killed;
    }
    std::printf("soak: %zu calendar days, adds %d done %d killed, deletes %d done %d killed, syncs %d done %d killed\n",
                calendarDays.size(), addsDone, addsKilled, deletesDone, deletesKilled, syncsDone, syncsKilled);
    // Every message is in the vdir after the last sync.
    for (const auto& [key, text] : records) {
        const Ran found = runIn(directory, "grep -l -F 'SUMMARY:" + text + "' vdir/*.ics");
        EXPECT_EQ(found.status, 0) << key << " not in the vdir";
    }
}

}  // namespace
}  // namespace bm::test
