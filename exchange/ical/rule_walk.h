#pragma once
// A repeating rule walked through libical within a budget of work. libical steps a rule by
// its frequency until a step matches every part of it, so what one occurrence costs depends
// on the rule: one by the second on days that never come (BYMONTH=2;BYMONTHDAY=30) takes
// billions of steps to find none, one by the year with a list of days yields 366 a step. The
// walk brings the rule's UNTIL forward so that libical takes no more steps than the budget
// holds, and takes from the budget each step and each occurrence as it goes.

#include <libical/ical.h>

#include <cstdint>
#include <optional>

namespace bm {

// Work in libical's steps through a rule: a step by the day or less (about a microsecond and
// a half) counts 1, by the week 2, by the month 8, by the year 32 (it looks at every day of
// its year); each occurrence yielded counts 1 more.
using WorkUnits = std::int64_t;

class RuleWalk {
public:
    // Walks `rule` from `start`, taking what it spends from `budget`, which outlives the walk.
    RuleWalk(icalrecurrencetype rule, icaltimetype start, WorkUnits& budget);
    ~RuleWalk();
    RuleWalk(const RuleWalk&) = delete;
    RuleWalk& operator=(const RuleWalk&) = delete;

    // The next occurrence, in order (the start first when the rule takes it); none at the
    // end of the rule, or where the budget ends.
    std::optional<icaltimetype> next();
    // Whether the walk ended at the budget, before the rule did.
    bool budgetEnded() const { return budgetEnded_; }

private:
    WorkUnits stepsTo(icaltimetype time) const;

    WorkUnits& budget_;
    icaltimetype start_;
    WorkUnits weight_ = 1;          // what one step of the rule's frequency counts
    std::int64_t stepSeconds_ = 1;  // the shortest time one step covers
    int count_ = 0;                 // the rule's COUNT, 0 without one
    icalrecur_iterator* iterator_ = nullptr;
    bool capped_ = false;           // UNTIL was brought forward to where the budget ends
    WorkUnits stepsCharged_ = 0;
    WorkUnits stepsAllowed_ = 0;
    int occurrences_ = 0;
    bool budgetEnded_ = false;
};

}  // namespace bm
