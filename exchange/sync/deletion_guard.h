#pragma once
// The one rule against bulk deletions: more than half of the days last synced, and more
// than a few, deleted at once is more often a wrong or emptied file than a user's wish, so
// such a sync writes nothing on either side unless the user allows it.

#include <cstddef>
#include <ostream>
#include <string>

#include "exchange/sync/day_plan.h"

namespace bm::sync {

// Up to this many deletions always go across.
inline constexpr std::size_t kFewDeletions = 5;

// The days whose own text the plans delete on one side or the other.
std::size_t deletionsIn(const DayPlans& plans);

// Whether `deletions` of the `synced` days the last sync left are too many to go across.
bool tooManyDeletions(std::size_t deletions, std::size_t synced);

struct DeletionSettings {
    bool allowed = false;      // the user allows any number (--allow-deletions)
    std::string messageFile;   // the names the note gives the two sides
    std::string vdirName;
};

// Whether the plans are refused; a refusal is told in `notes`.
bool refuseBulkDeletion(const DayPlans& plans, std::size_t synced, const DeletionSettings& settings,
                        std::ostream& notes);

}  // namespace bm::sync
