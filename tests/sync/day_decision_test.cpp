// The three-way decision of one day, and that a sync stopped after any of its writes is
// finished by the next one without writing a side twice or losing a text.
#include <gtest/gtest.h>

#include "exchange/sync/day_decision.h"

namespace bm::sync {
namespace {

const std::string kLong300(300, 'm');
const std::string kLong150(150, 'v');

DaySides sides(SideText message, SideText events, SideText synced) {
    return {std::move(message), std::move(events), false, dayHash(synced)};
}

struct DayCase {
    const char* what;
    SideText message, events, synced;
    SideText expected;
    bool keptAside;
    bool writesMessage, writesEvents;
};

const DayCase kDayCases[] = {
    {"unchanged", "a", "a", "a", "a", false, false, false},
    {"new message", "a", {}, {}, "a", false, false, true},
    {"new event", {}, "b", {}, "b", false, true, false},
    {"message changed", "a2", "a", "a", "a2", false, false, true},
    {"event changed", "a", "b", "a", "b", false, true, false},
    {"message deleted", {}, "a", "a", {}, false, false, true},
    {"event deleted", "a", {}, "a", {}, false, true, false},
    {"deleted on both", {}, {}, "a", {}, false, false, false},
    {"same change on both", "c", "c", "a", "c", false, false, false},
    {"same new text on both", "c", "c", {}, "c", false, false, false},
    {"both changed, joined", "m", "v", "a", "m\r\nv", false, true, true},
    {"new on both, joined", "m", "v", {}, "m\r\nv", false, true, true},
    {"both changed, joined fits exactly", std::string(200, 'm'), std::string(198, 'v'), "a",
     std::string(200, 'm') + "\r\n" + std::string(198, 'v'), false, true, true},
    {"both changed, one character too long", std::string(200, 'm'), std::string(199, 'v'), "a",
     std::string(200, 'm'), true, false, true},
    {"both changed, too long", kLong300, kLong150, "a", kLong300, true, false, true},
    {"deleted message, changed event", {}, "v", "a", "v", false, true, false},
    {"changed message, deleted event", "m", {}, "a", "m", false, false, true},
    {"event too long comes across cut", "a", std::string(450, 'e'), "a", std::string(400, 'e'), false, true, false},
    {"event with trailing blanks", "a", "b  ", "a", "b", false, true, false},
    {"blank event equals an empty message", "", "   ", {}, "", false, false, false},
};

TEST(DayDecisionTest, TableOfDays) {
    for (const DayCase& c : kDayCases) {
        SCOPED_TRACE(c.what);
        const DaySides day = sides(c.message, c.events, c.synced);
        const DayOutcome outcome = decideDay(day);
        EXPECT_EQ(outcome.text, c.expected);
        EXPECT_EQ(outcome.eventsKeptAside, c.keptAside);
        const DayWrites writes = writesFor(day, outcome.text);
        EXPECT_EQ(writes.message, c.writesMessage);
        EXPECT_EQ(writes.events, c.writesEvents);
    }
}

TEST(DayDecisionTest, EventFilesAsLastSyncedAreNotAChange) {
    DaySides day = sides("a", {}, "a");
    day.eventsAsSynced = true;
    EXPECT_EQ(decideDay(day).text, "a");
    EXPECT_FALSE(writesFor(day, "a").any());

    day.message = "changed";
    EXPECT_EQ(decideDay(day).text, "changed");
    EXPECT_TRUE(writesFor(day, "changed").events);

    day.message.reset();
    EXPECT_EQ(decideDay(day).text, std::nullopt);
    EXPECT_TRUE(writesFor(day, std::nullopt).events);
}

// Each day of the table, stopped after any subset of its writes: the next decision gives
// the same text and rewrites exactly the sides still missing it.
TEST(DayDecisionTest, AnInterruptedDayIsFinishedByTheNextSync) {
    for (const DayCase& c : kDayCases) {
        const DaySides start = sides(c.message, c.events, c.synced);
        const SideText target = decideDay(start).text;
        const DayWrites needed = writesFor(start, target);
        if (!needed.any()) continue;
        const PendingDay pending = pendingFor(start, target);
        for (const bool messageDone : {false, true}) {
            for (const bool eventsDone : {false, true}) {
                if ((messageDone && !needed.message) || (eventsDone && !needed.events)) continue;
                SCOPED_TRACE(std::string(c.what) + (messageDone ? ", message written" : "") +
                             (eventsDone ? ", events written" : ""));
                const DaySides now = sides(messageDone ? target : c.message, eventsDone ? target : c.events, c.synced);
                const SideText resumed = decideDay(resumedSides(now, pending)).text;
                EXPECT_EQ(resumed, target);
                const DayWrites left = writesFor(now, resumed);
                EXPECT_EQ(left.message, needed.message && !messageDone);
                EXPECT_EQ(left.events, needed.events && !eventsDone);
            }
        }
    }
}

// Event files as last synced were not read, so their text is unknown here: they never
// count as holding what an interrupted sync wrote, even when its target is the synced text
// (a state no sync writes, but a state file is only what is on the disk).
TEST(DayDecisionTest, EventFilesNotReadAreNeverTakenForWhatWasWritten) {
    DaySides now = sides("m", {}, "a");
    now.eventsAsSynced = true;
    const PendingDay pending{dayHash("m"), dayHash("a"), dayHash("a")};
    EXPECT_EQ(decideDay(resumedSides(now, pending)).text, "m");
}

TEST(DayDecisionTest, AChangeMadeAfterAnInterruptionStillGoesAcross) {
    // The sync joined two changes, wrote the message and stopped; then the event changed again.
    const DaySides start = sides("m", "v", "a");
    const SideText target = decideDay(start).text;
    ASSERT_EQ(target, "m\r\nv");
    const PendingDay pending = pendingFor(start, target);

    const DaySides eventChanged = sides(target, "w", "a");
    EXPECT_EQ(decideDay(resumedSides(eventChanged, pending)).text, "w");

    // Or the message changed again before any side was written: both changed, joined.
    const DaySides messageChanged = sides("m2", "v", "a");
    EXPECT_EQ(decideDay(resumedSides(messageChanged, pending)).text, "m2\r\nv");
}

}  // namespace
}  // namespace bm::sync
