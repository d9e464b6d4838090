// One VEVENT written again and again with each message's values gives, event after event,
// the text of an event built afresh for that message: nothing of one message (its lines
// after the first, its day, its UID) stays in the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/ical/event_form.h"

namespace bm::test {
namespace {

const std::vector<DayMessage> kMessages{
    {{2027, 3, 5}, "Dentist at nine"},
    {{2027, 3, 6}, "Two lines\nthe second, with a comma; and a semicolon"},
    {{1899, 1, 1}, "The first day"},
    {{2099, 12, 31}, " \nafter a blank first line"},
    {{2000, 2, 29}, "Three\nlines\nin all"},
    {{2000, 3, 1}, "Ending in its line break\n"},
    {{2001, 1, 1}, std::string(120, 'x') + "\n" + std::string(200, 'y') + " caf\u00e9"},
    {{2001, 1, 2}, "One line again"},
};

TEST(EventWriter, WritesEachMessageAsAFreshlyBuiltEvent) {
    constexpr std::time_t kStamp = 1798718400;
    for (const UidRule rule : {UidRule::DateAndText, UidRule::DateOnly}) {
        EventWriter writer(rule, kStamp);
        for (const DayMessage& message : kMessages) {
            EXPECT_EQ(writer.text(message), icalText(messageEvent(message, rule, kStamp).get()))
                << isoDateText(message.date) << " " << message.text;
        }
    }
}

}  // namespace
}  // namespace bm::test
