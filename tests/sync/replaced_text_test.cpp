// The text a conflict replaced, as it travels with the own event: read back byte for byte
// whatever it holds, and the event itself reads as it would without it.
#include <gtest/gtest.h>

#include "exchange/ical/ics_events.h"
#include "exchange/sync/replaced_text.h"

namespace bm::sync {
namespace {

TEST(ReplacedTextTest, TravelsWithTheEventByteForByte) {
    const Day day{2027, 1, 5};
    for (const std::string& replaced : {std::string("Cake: chocolate"), std::string("a, b; c \\ d \"e\" 100%\nsecond line"),
                                       std::string("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5"), std::string(300, 'a')}) {
        SCOPED_TRACE(replaced);
        const std::string ics = ownEventCalendar(day, "Cake: lemon", "20270105@brindlemark", replaced, 1798675200);
        EXPECT_EQ(replacedTextOf(ics), replaced);
        const IcsEvents read = readIcsEvents(ics, {});
        ASSERT_EQ(read.events.size(), 1u);
        EXPECT_EQ(read.events[0].text, "Cake: lemon");
        EXPECT_EQ(read.events[0].uid, "20270105@brindlemark");
    }
    EXPECT_EQ(replacedTextOf(ownEventCalendar(day, "Cake: lemon", "20270105@brindlemark", std::nullopt, 1798675200)), std::nullopt);
}

TEST(ReplacedTextTest, AValueNotOfItsFormCarriesNothing) {
    std::string ics = ownEventCalendar({2027, 1, 5}, "Cake", "20270105@brindlemark", "Walk", 1798675200);
    for (const std::string value : {"Walk%", "Walk%4", "Walk%G1"}) {
        std::string changed = ics;
        changed.replace(changed.find("X-BRINDLEMARK-REPLACED:Walk"), 27, "X-BRINDLEMARK-REPLACED:" + value);
        EXPECT_EQ(replacedTextOf(changed), std::nullopt) << value;
    }
}

}  // namespace
}  // namespace bm::sync
