// The iCalendar reader (import) on any text: it never crashes, hangs or recurses without
// bound, a refused text yields no events, and every day it yields is a real day of
// 1899-2099, each once and in order, within the occurrence cut.

#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_bytes.h"
#include "exchange/ical/ics_events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool expand : {false, true}) {
        const bm::IcsEvents read = bm::readIcsEvents(text, bm::Expansion{expand, std::nullopt, std::nullopt});
        require(read.refused.empty() || read.events.empty(), "a refused text yields events");
        for (const bm::IcsEvent& event : read.events) {
            require(event.days.size() <= static_cast<std::size_t>(bm::kMaxOccurrences) + 1, "days beyond the cut");
            for (std::size_t i = 0; i < event.days.size(); ++i) {
                require(bm::isCalendarDate(event.days[i].date), "a day outside 1899-2099");
                require(i == 0 || event.days[i - 1].date < event.days[i].date, "days out of order or twice");
            }
        }
    }
    return 0;
}
