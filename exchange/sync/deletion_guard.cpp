/*
 * Counts the days a set of plans would delete and refuses the whole set when they are too many,
 * with a note to the user.
 */
#include "exchange/sync/deletion_guard.h"

#include <algorithm>

#include "platform/text/visible_text.h"

namespace bm::sync {

std::size_t deletionsIn(const DayPlans& plans) {
    return static_cast<std::size_t>(std::ranges::count_if(plans, [](const auto& entry) {
        const DayPlan& plan = entry.second;
        // A day already gone from both sides is not counted, as nothing is left to delete.
        return !plan.outcome.text && (plan.sides.message || plan.sides.events || plan.sides.eventsAsSynced);
    }));
}

bool tooManyDeletions(std::size_t deletions, std::size_t synced) {
    // Both limits must be passed: 5 of 6 days go across, 6 of 12 too since 12 is not above 12, but
    // 6 of 11 are refused.
    return deletions > kFewDeletions && 2 * deletions > synced;
}

bool refuseBulkDeletion(const DayPlans& plans, std::size_t synced, const DeletionSettings& settings,
                        std::ostream& notes) {
    const std::size_t deletions = deletionsIn(plans);
    if (settings.allowed || !tooManyDeletions(deletions, synced)) return false;
    notes << "brindlemark: this sync would delete " << deletions << " of the " << synced << " days last synced between "
          << visibleText(settings.messageFile) << " and " << visibleText(settings.vdirName)
          << "; nothing was changed. If they were deleted on purpose, sync again with --allow-deletions\n";
    return true;
}

}  // namespace bm::sync
