#pragma once
// A message file in a folder of its own, removed with it: one record a day from 1 January
// 1899 on, record n (from 1) holding text(n).

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_date.h"
#include "store/message_store.h"

namespace bm::bench {

struct DatedFile {
    std::string dir;
    std::string path;
    DatedFile(int records, const std::function<std::string(int)>& text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindlemark-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        path = dir + "/" + kMessageFileName;
        std::vector<MessageRecord> all;
        CalendarDate day{1899, 1, 1};
        for (int r = 1; r <= records; ++r, day = nextDay(day)) all.push_back(MessageRecord::make(dateKeyOf(day), text(r)));
        PosixFileSystem fs{dir};
        fs.open(kMessageFileName, OpenMode::CreateIfMissing)->writeRecords(1, all);
    }
    ~DatedFile() { std::filesystem::remove_all(dir); }
    DatedFile(const DatedFile&) = delete;
    DatedFile& operator=(const DatedFile&) = delete;
};

}  // namespace bm::bench
