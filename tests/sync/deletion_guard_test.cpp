// The guard against bulk deletions, from plans made of data alone.
#include <gtest/gtest.h>

#include <sstream>

#include "exchange/sync/deletion_guard.h"
#include "exchange/sync/day_plan.h"

namespace bm::sync {
namespace {

const Day kDay{2027, 3, 15};

struct GuardCase {
    std::size_t deletions;
    std::size_t synced;
    bool refused;
};

const GuardCase kGuardCases[] = {
    {5, 5, false},     // a few always go across
    {5, 7, false},     // a few, though more than half
    {6, 12, false},    // exactly half
    {6, 11, true},     // more than half, and more than a few
    {7, 12, true},
    {100, 1000, false},
};

TEST(DeletionGuardTest, RefusesMoreThanHalfAndMoreThanAFew) {
    for (const GuardCase& c : kGuardCases) {
        SCOPED_TRACE(std::to_string(c.deletions) + " of " + std::to_string(c.synced));
        EXPECT_EQ(tooManyDeletions(c.deletions, c.synced), c.refused);
    }
}

// Plans deleting `deletions` days.
DayPlans deletingPlans(std::size_t deletions) {
    DayPlans plans;
    for (std::size_t n = 0; n < deletions; ++n) {
        DayPlan plan;
        plan.sides.eventsAsSynced = true;
        plans.emplace_back(Day{2027, 1, static_cast<int>(n) + 1}, plan);
    }
    DayPlan kept;
    kept.sides.message = "Lunch";
    kept.outcome.text = "Lunch";
    plans.emplace_back(Day{2027, 2, 1}, kept);
    return plans;
}

TEST(DeletionGuardTest, ARefusalIsToldAndAllowingDeletionsLetsThemGo) {
    const DayPlans plans = deletingPlans(6);
    std::ostringstream notes;
    EXPECT_TRUE(refuseBulkDeletion(plans, 7, {false, "CAL.MSG", "cal"}, notes));
    EXPECT_NE(notes.str().find("would delete 6 of the 7 days"), std::string::npos) << notes.str();
    std::ostringstream allowedNotes;
    EXPECT_FALSE(refuseBulkDeletion(plans, 7, {true, "CAL.MSG", "cal"}, allowedNotes));
    EXPECT_EQ(allowedNotes.str(), "");
}

// A day the last sync left that the message file dropped counts as a deletion; a state that
// cannot tell a deletion from a day it never saw keeps the text instead.
TEST(DeletionGuardTest, DeletionsCountedOnlyWhereTheStateIsTrusted) {
    Sides sides;
    sides.state.synced[kDay] = *dayHash(SideText("Lunch"));
    sides.events[kDay].text = "Lunch";
    const DayPlans whole = finishPlans(draftPlans(sides, StateTrust::Whole), sides, StateTrust::Whole);
    EXPECT_EQ(deletionsIn(whole), 1u);
    EXPECT_FALSE(whole[0].second.outcome.text);
    const DayPlans changesOnly =
        finishPlans(draftPlans(sides, StateTrust::ChangesOnly), sides, StateTrust::ChangesOnly);
    EXPECT_EQ(deletionsIn(changesOnly), 0u);
    EXPECT_EQ(changesOnly[0].second.outcome.text, "Lunch");
}

}  // namespace
}  // namespace bm::sync
