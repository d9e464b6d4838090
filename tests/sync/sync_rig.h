#pragma once
// A message file and a vdir side by side in a test's own folder: each side written as its
// program would write it, read back independently of the sync, and a sync between them.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/sync/vdir_files.h"
#include "exchange/sync/vdir_sync.h"
#include "store/file_system.h"
#include "support/temp_directory.h"

namespace bm::test {

// Day ("YYYY-MM-DD") -> text.
using Days = std::map<std::string, std::string>;

// An event file as another vdir program writes it: one all-day event.
std::string otherEvent(const std::string& uid, const std::string& day, const std::string& summary);

class SyncRig : public testing::Test {
protected:
    inline static const std::time_t kStamp = 1798675200;  // 2026-12-31 00:00 UTC

    // The message file with these records, in this order (texts in CP437, CR LF).
    void writeMessages(const std::vector<std::pair<std::string, std::string>>& records);
    void writeEventFile(const std::string& name, const std::string& bytes);
    void removeEventFile(const std::string& name);
    // A day's message as the calendar saves it; an empty text deletes it.
    void changeMessageOf(const std::string& day, const std::string& text);

    // A sync through `fs` for the message file and `vdir`; the notes it wrote are in `notes`.
    sync::SyncOutcome syncWith(FileSystem& fs, sync::VdirFiles& vdir);
    sync::SyncOutcome syncOnce();
    // A sync through a vdir that logs its operations; the names of the files it read, once a read.
    std::multiset<std::string> syncSeeingReads();
    // The message file of the rig as a sync names it.
    sync::SyncSettings settings() const;

    // Each day's live message, as findMessage finds it, read from the file's bytes.
    Days messages(const std::string& file = kMessageFileName) const;
    // Each day's events, read with the iCalendar reader; several on a day joined by LF.
    Days events() const;
    // The names of the files in the vdir, and in a folder of it.
    std::vector<std::string> vdirFiles(const std::string& folder = "") const;
    std::string vdirFile(const std::string& path) const;
    std::string vdirPath() const { return dir.file("vdir"); }
    std::string messageFileBytes() const { return dir.read(kMessageFileName); }

    TempDirectory dir;
    std::string notes;
    CalendarDate today{2026, 12, 31};  // the day the syncs run on
};

}  // namespace bm::test
