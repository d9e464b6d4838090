#pragma once
// The UIDs of this program's own events: YYYYMMDD@brindlemark for a day, from the date
// alone, so that every machine gives the day's event the same one; YYYYMMDD-2@brindlemark
// and on where another program's file holds that name or UID (its event was made this
// program's once). Each own event file is named by its UID.

#include <string>
#include <string_view>

#include "exchange/sync/day_text.h"

namespace bm::sync {

// The day's own UID, `number` 1 for the plain one.
std::string ownUid(const Day& day, int number = 1);
// Whether `uid` is one of the day's own UIDs.
bool isOwnUid(const Day& day, std::string_view uid);

}  // namespace bm::sync
