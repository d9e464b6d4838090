// Reading a vdir whose one event file holds any bytes: the reading never crashes or hangs,
// leaves the file exactly as it was, places it on at most one day, and what it says about
// the file carries no control character to the terminal.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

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
    const bm::sync::VdirSide side = bm::sync::readVdirDays(*vdir, vdir->list(""), {}, notes);
    std::size_t placed = 0;
    for (const auto& [day, found] : side.days) placed += found.files.size();
    require(placed <= 1, "one file placed on several days");
    require(directory.read("event.ics") == bytes, "the event file was changed");
    for (const char c : notes.str()) require(c == '\n' || static_cast<unsigned char>(c) >= 0x20, "a control character in the notes");
    return 0;
}
