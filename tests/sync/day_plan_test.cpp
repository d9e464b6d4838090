// The sync's plan of each day from data alone: both sides and the state as values, no vdir.
// The draft names the days whose other programs' events must be read first, and only those.
#include <gtest/gtest.h>

#include "exchange/sync/day_plan.h"
#include "exchange/sync/shown_events.h"

namespace bm::sync {
namespace {

const Day kDay{2027, 3, 15};
const Day kOtherDay{2027, 3, 16};

struct PlanCase {
    const char* what;
    SideText message;   // the day's message
    SideText synced;    // the own text the last sync left
    bool partyShown;    // the last sync showed party.ics's lines "Party"
    bool partyChanged;  // party.ics appeared or changed since
    bool readFirst;     // the plan needs party.ics's text
    SideText after;     // the day's message after the sync
};

const PlanCase kPlanCases[] = {
    {"nothing changed: the lines shown are known unread", "Lunch\r\nParty", "Lunch", true, false, false,
     "Lunch\r\nParty"},
    {"the own text edited: each block is checked against the event", "Lunch at 1\r\nParty", "Lunch", true, false, true,
     "Lunch at 1\r\nParty"},
    {"the event's lines taken out: what is left is told by its text", "Lunch", "Lunch", true, false, true,
     "Lunch\r\nParty"},
    {"a new event is read to be shown", "Lunch", "Lunch", false, true, true, "Lunch\r\nParty"},
    {"an event changed since is read again", "Lunch\r\nParty", "Lunch", true, true, true, "Lunch\r\nParty"},
};

Sides sidesOf(const PlanCase& c) {
    Sides sides;
    if (c.message) sides.messages[kDay].text = *c.message;
    if (const auto hash = dayHash(c.synced)) sides.state.synced[kDay] = *hash;
    if (c.partyShown) sides.state.shown[kDay]["party.ics"] = blockOf("Party");
    // The own event file is the one the last sync left, unread.
    VdirDay& events = sides.events[kDay];
    events.files.push_back({"own.ics", FileStamp{}, true});
    events.files.push_back({"party.ics", FileStamp{}, false});
    events.asSynced = true;
    events.othersChanged = c.partyChanged;
    // A day of the message file alone, never read for.
    sides.messages[kOtherDay].text = "Dentist";
    return sides;
}

// What reading party.ics gives the day.
void readParty(Sides& sides, bool changed) {
    VdirDay& events = sides.events.at(kDay);
    events.others["party.ics"].bytes = "Party";
    if (changed) events.othersNew.insert("party.ics");
}

TEST(DayPlanTest, DraftNamesExactlyTheDaysWhoseOtherEventsMustBeRead) {
    for (const PlanCase& c : kPlanCases) {
        SCOPED_TRACE(c.what);
        Sides sides = sidesOf(c);
        DraftPlans draft = draftPlans(sides, StateTrust::Whole);
        ASSERT_EQ(draft.plans.size(), 2u);
        EXPECT_EQ(draft.othersToRead, c.readFirst ? std::vector<Day>{kDay} : std::vector<Day>{});
        if (c.readFirst) readParty(sides, c.partyChanged);
        const DayPlans plans = finishPlans(std::move(draft), sides, StateTrust::Whole);
        ASSERT_EQ(plans.size(), 2u);
        const DayPlan& plan = plans[0].second;
        EXPECT_EQ(plans[0].first, kDay);
        // The message is written where it changes, and only there.
        EXPECT_EQ(plan.writes.message, c.after != c.message);
        EXPECT_EQ(plan.writes.message ? plan.message : c.message, c.after);
        EXPECT_EQ(plan.shown.count("party.ics"), 1u);
        const DayPlan& dentist = plans[1].second;
        EXPECT_EQ(dentist.outcome.text, "Dentist");
        EXPECT_TRUE(dentist.writes.events);
        EXPECT_FALSE(dentist.writes.message);
    }
}

// The own text the user edited goes into the own event; the other event's lines stay out of it.
TEST(DayPlanTest, OwnTextEditedBesideAnotherEventGoesToTheOwnEventAlone) {
    Sides sides = sidesOf(kPlanCases[1]);
    DraftPlans draft = draftPlans(sides, StateTrust::Whole);
    readParty(sides, false);
    const DayPlans plans = finishPlans(std::move(draft), sides, StateTrust::Whole);
    const DayPlan& plan = plans[0].second;
    EXPECT_EQ(plan.sides.message, "Lunch at 1");
    EXPECT_EQ(plan.outcome.text, "Lunch at 1");
    EXPECT_TRUE(plan.writes.events);
    EXPECT_TRUE(plan.linesGone.empty());
}

}  // namespace
}  // namespace bm::sync
