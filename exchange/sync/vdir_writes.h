#pragma once
// What a sync writes into the vdir: whole files only, each put in place by a rename so a
// reader sees the old file or the new one and never part of one.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/sync/vdir_days.h"
#include "exchange/sync/vdir_files.h"

namespace bm::sync {

inline constexpr const char* kSyncFolder = ".brindlemark";
inline constexpr const char* kStatePath = ".brindlemark/state";
inline constexpr const char* kConflictsFolder = ".brindlemark/conflicts";

// Writes `bytes` under a temporary name in `folder` (synced), then renames it to `name`.
// The folder itself is synced by the caller, once for all its renames. The temporary name
// is free: removeLeftovers cleared every such name as the sync began.
void replaceFile(VdirFiles& files, std::string_view folder, std::string_view name, std::string_view bytes);
// Removes the temporary files an interrupted sync may have left; returns what the vdir
// itself holds besides them, so that it is listed only once.
std::vector<VdirFiles::Entry> removeLeftovers(VdirFiles& files);

// The name of the event file this program makes for a day: its UID, from the date alone.
std::string eventFileName(const Day& day);
// The name the day's own event file has, or gets: eventFileName when no file of the vdir
// (`names`) holds it, else the first free one of a numbered own UID (own_uid.h).
std::string ownFileName(const Day& day, const VdirDay& found, const VdirNames& names);

// Writes the day's new own event file under its temporary name, not yet synced; returns that
// name. `replaced` is the text a conflict replaced on the day, which goes with the event.
std::string stageEventDay(VdirFiles& files, const Day& day, const VdirDay& found, const VdirNames& names,
                          const std::string& text, const std::optional<std::string>& replaced, std::time_t stamp);
// Once the staged files are synced: puts the day's own event file (the staged one) in
// place, or removes it when the day has no own text; no other file is ever replaced or
// removed. Returns the day's files afterwards; none, with the vdir left as it was, when the
// name is no longer proven the day's own (another program changed or made the file since
// the sync read the vdir).
std::optional<std::vector<EventFile>> placeEventDay(VdirFiles& files, const Day& day, const VdirDay& found,
                                                    const VdirNames& names, const SideText& text);

// Keeps the vdir's text of a day whole in the conflicts folder; returns the file's path in the vdir.
std::string keepAside(VdirFiles& files, const Day& day, const std::string& utf8);

}  // namespace bm::sync
