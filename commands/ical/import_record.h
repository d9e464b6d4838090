#pragma once
// FILE.imported beside the message file FILE: what earlier imports wrote of each event, by
// the hash of its UID, per day the lines as a hash and a count (never the text). A later
// import of the same UID with another text finds those lines again to replace them, and
// leaves them where the user has edited them. One line per day of an event (its date, the
// lines' count and hash, the UID's hash), so a damaged line costs only that entry:
//
//   2027-03-05 2 9c1f0e7a44d2b3c1 5f0c2a9d13e4b877

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "calendar/calendar_date.h"
#include "exchange/message_text/message_lines.h"

namespace bm {

// An event's UID as the record knows it: its stable hash, never 0; 0 for an event without one.
using UidKey = std::uint64_t;
UidKey uidKey(std::string_view uid);

using ImportRecord = std::map<std::pair<UidKey, CalendarDate>, LineBlock>;

// True when the record holds a day of the UID.
bool holdsUid(const ImportRecord& record, UidKey uid);

// The largest record read: that of a full message file of one-line events, many times over.
inline constexpr std::size_t kMaxImportRecordBytes = 8 << 20;

// Where the record of the message file at `messagePath` lives.
std::string importRecordPath(const std::string& messagePath);

// The record; empty when there is none, or when the name is not a plain file or is larger
// than kMaxImportRecordBytes. Lines that do not read are left out.
ImportRecord readImportRecord(const std::string& path);

std::string formatImportRecord(const ImportRecord& record);
ImportRecord parseImportRecord(std::string_view text);

// Writes the record whole in a new file beside it, then renames it over the old one; a
// failure leaves the old one, names the file and throws.
void writeImportRecord(const std::string& path, const ImportRecord& record);

}  // namespace bm
