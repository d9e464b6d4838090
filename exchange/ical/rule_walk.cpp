/*
 * Charges a caller's budget for walking a recurrence rule. The constructor turns the budget into a
 * number of steps, and those into a latest time, before the iterator is made; next() then charges
 * by how far each occurrence lies from the start. The budget is held by reference, so what one
 * walk spends is gone for the next.
 */
#include "exchange/ical/rule_walk.h"

#include "exchange/ical/event_time.h"

namespace bm {

namespace {

struct StepCost {
    WorkUnits weight;
    std::int64_t seconds;  // the shortest time a step covers
};

StepCost stepCost(icalrecurrencetype_frequency frequency) {
    constexpr std::int64_t day = 86400;
    switch (frequency) {
        case ICAL_SECONDLY_RECURRENCE: return {1, 1};
        case ICAL_MINUTELY_RECURRENCE: return {1, 60};
        case ICAL_HOURLY_RECURRENCE: return {1, 3600};
        case ICAL_DAILY_RECURRENCE: return {1, day};
        case ICAL_WEEKLY_RECURRENCE: return {2, 7 * day};
        case ICAL_MONTHLY_RECURRENCE: return {8, 28 * day};
        default: return {32, 365 * day};
    }
}

// Beyond this many days from the start libical has stopped on its own (it goes no further
// than the year 2582), so a walk that would reach further needs no UNTIL of its own.
constexpr std::int64_t kFurthestDays = 1'000'000;

std::int64_t secondsOf(icaltimetype time) { return momentOf(time, nullptr).seconds; }

}  // namespace

RuleWalk::RuleWalk(icalrecurrencetype rule, icaltimetype start, WorkUnits& budget) : budget_(budget), start_(start) {
    const StepCost cost = stepCost(rule.freq);
    weight_ = cost.weight;
    stepSeconds_ = cost.seconds * (rule.interval > 0 ? rule.interval : 1);
    count_ = rule.count;
    // The division rounds down: a yearly rule (weight 32) with 31 units left gets 0 steps, and the
    // walk ends without an iterator, the budget untouched.
    stepsAllowed_ = budget_ > 0 ? budget_ / weight_ : 0;
    if (stepsAllowed_ == 0) {
        budgetEnded_ = true;
        return;
    }
    // Dividing here keeps the product below from overflowing and the days within int.
    if (stepSeconds_ <= kFurthestDays * 86400 / stepsAllowed_) {
        const std::int64_t reach = stepsAllowed_ * stepSeconds_;
        icaltimetype horizon = start;
        icaltime_adjust(&horizon, static_cast<int>(reach / 86400), 0, 0, static_cast<int>(reach % 86400));
        if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, horizon) > 0) {
            rule.until = horizon;
            capped_ = true;
        }
    }
    iterator_ = icalrecur_iterator_new(rule, start);
}

RuleWalk::~RuleWalk() {
    if (iterator_ != nullptr) icalrecur_iterator_free(iterator_);
}

WorkUnits RuleWalk::stepsTo(icaltimetype time) const {
    // A step begun counts whole: by the week, 8 days on is 2 steps.
    const std::int64_t seconds = secondsOf(time) - secondsOf(start_);
    return seconds <= 0 ? 0 : (seconds + stepSeconds_ - 1) / stepSeconds_;
}

std::optional<icaltimetype> RuleWalk::next() {
    if (iterator_ == nullptr || budgetEnded_) return std::nullopt;
    const icaltimetype time = icalrecur_iterator_next(iterator_);
    if (icaltime_is_null_time(time)) {
        icalrecur_iterator_free(iterator_);
        iterator_ = nullptr;
        // Stopped at the UNTIL the budget set: every step allowed was taken.
        if (capped_ && (count_ == 0 || occurrences_ < count_)) {
            // Steps past the last occurrence yielded nothing, so no earlier call charged them.
            budget_ -= (stepsAllowed_ - stepsCharged_) * weight_;
            budgetEnded_ = true;
        }
        return std::nullopt;
    }
    ++occurrences_;
    const WorkUnits steps = stepsTo(time);
    // Only steps beyond the furthest charged cost again: by the year, an occurrence 10 days on
    // takes 32 + 1, the next at 20 days just 1.
    budget_ -= (steps > stepsCharged_ ? steps - stepsCharged_ : 0) * weight_ + 1;
    if (steps > stepsCharged_) stepsCharged_ = steps;
    if (budget_ < 0) {
        budgetEnded_ = true;
        return std::nullopt;
    }
    return time;
}

}  // namespace bm
