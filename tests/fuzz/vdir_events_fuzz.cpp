// Reading a vdir whose one event file holds any bytes: the reading never crashes or hangs,
// leaves the file exactly as it was, places it only on days its events cover, repeating ones
// expanded within the window (this program's own event, which never repeats, on its first
// day alone), and what it says about the file carries no control character to the terminal.

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "exchange/ical/event_form.h"
#include "exchange/ical/ics_events.h"
#include "fuzz/fuzz_bytes.h"
#include "exchange/sync/vdir_days.h"
#include "support/temp_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::require;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bm::test::TempDirectory directory;
    std::ofstream(directory.file("event.ics"), std::ios::binary) << bytes;
    const auto vdir = bm::sync::openVdir(directory.path());
    std::ostringstream notes;
    const bm::sync::DayWindow window = bm::sync::windowAround({2027, 1, 4});
    const bm::sync::VdirSide side = bm::sync::readVdirDays(*vdir, vdir->list(""), {}, window, notes);
    const bm::IcsEvents read = bm::readIcsEvents(bytes, {true, window.from, window.to});
    std::set<bm::CalendarDate> covered;
    std::set<std::string> uids;
    bool repeats = false;
    for (const bm::IcsEvent& event : read.events) {
        if (event.days.empty()) continue;
        uids.insert(event.uid);
        repeats = repeats || event.repeats;
        for (const bm::EventDay& on : event.days) covered.insert(on.date);
    }
    std::size_t placed = 0;
    for (const auto& entry : side.days) {
        if (entry.second.files.empty()) continue;
        ++placed;
        require(entry.second.files.size() == 1, "one file placed twice on a day");
        require(covered.contains(entry.first), "a file placed on a day none of its events covers");
    }
    const bool own = !repeats && uids.size() == 1 && *uids.begin() == bm::eventUid({*covered.begin(), ""}, bm::UidRule::DateOnly);
    require(placed <= (own ? 1 : covered.size()), "a file placed on more days than its events cover");
    require(directory.read("event.ics") == bytes, "the event file was changed");
    for (const char c : notes.str()) require(c == '\n' || static_cast<unsigned char>(c) >= 0x20, "a control character in the notes");
    return 0;
}
