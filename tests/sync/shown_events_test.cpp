// A day's message taken apart into the user's own text and the lines other programs'
// events are shown as, and put together again.
#include <gtest/gtest.h>

#include "exchange/sync/shown_events.h"
#include "store/message_record.h"

namespace bm::sync {
namespace {

// One call of ownPartOf and what must come back. The files in shownBefore stand for what the last
// sync recorded, those in current for what their events say now; a row may fill both for the same
// file to check which of the two is looked for.
struct OwnCase {
    const char* what;
    SideText message;
    std::map<std::string, std::string> shownBefore;  // file -> the lines the last sync showed
    std::map<std::string, std::string> current;      // file -> its text now, where read
    // std::nullopt, not an empty string, when nothing of the user's is left.
    SideText own;
    // Names files of shownBefore only: an event known just from current may be missing from the
    // message without being listed.
    std::vector<std::string> notFound;
};

// A block counts as found only where its lines stand together, and it takes away one occurrence:
// of "Dentist\r\nDentist" one "Dentist" stays as the user's own.
const OwnCase kOwnCases[] = {
    {"lines after the own text", "Mine\r\nDentist", {{"d.ics", "Dentist"}}, {}, "Mine", {}},
    {"lines before the own text", "Dentist\r\nMine", {{"d.ics", "Dentist"}}, {}, "Mine", {}},
    {"the own text repeats a line of theirs", "Dentist\r\nDentist", {{"d.ics", "Dentist"}}, {}, "Dentist", {}},
    {"a block of several lines", "Mine\r\nZahnarzt\r\nKarte", {{"z.ics", "Zahnarzt\r\nKarte"}}, {}, "Mine", {}},
    {"the lines of a block apart are not the block", "Zahnarzt\r\nMine\r\nKarte", {{"z.ics", "Zahnarzt\r\nKarte"}}, {},
     "Zahnarzt\r\nMine\r\nKarte", {"z.ics"}},
    {"nothing but their lines", "Dentist", {{"d.ics", "Dentist"}}, {}, std::nullopt, {}},
    {"a day deleted", std::nullopt, {{"d.ics", "Dentist"}}, {}, std::nullopt, {"d.ics"}},
    {"a new event recognised by its text", "Mine\r\nLunch", {}, {{"l.ics", "Lunch"}}, "Mine", {}},
    {"a changed event still found by what was shown", "Mine\r\nLunch", {{"l.ics", "Lunch"}}, {{"l.ics", "Lunch at 1"}},
     "Mine", {}},
    {"an edited line keeps only the edit", "Zahnarzt at 10\r\nKarte", {{"z.ics", "Zahnarzt\r\nKarte"}},
     {{"z.ics", "Zahnarzt\r\nKarte"}}, "Zahnarzt at 10", {"z.ics"}},
    {"a line removed", "Mine", {{"d.ics", "Dentist"}}, {}, "Mine", {"d.ics"}},
    {"a cut block is found as cut", "Mine\r\nDent", {{"d.ics", "Dent"}}, {{"d.ics", "Dentist"}}, "Mine", {}},
    {"no events: the message as it is", "Mine\r\n\r\nMore", {}, {}, "Mine\r\n\r\nMore", {}},
    {"no events: empty last lines go", "Mine\r\n\r\n", {}, {}, "Mine", {}},
    {"no events: a lone carriage return stays", "Mine\r\n\r", {}, {}, "Mine\r\n\r", {}},
    {"no events: nothing but empty lines", "\r\n\r\n", {}, {}, std::nullopt, {}},
    {"no events: an empty message", "", {}, {}, std::nullopt, {}},
    {"empty last lines go beside an event", "Mine\r\n\r\nLunch", {}, {{"l.ics", "Lunch"}}, "Mine", {}},
    {"an event not in the message", "Mine\r\n\r\n", {}, {{"l.ics", "Lunch"}}, "Mine", {}},
};

TEST(ShownEventsTest, TheOwnTextIsWhatIsLeftOfTheMessage) {
    for (const OwnCase& c : kOwnCases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, ShownBlock> shown;
        // The recorded form comes from blockOf here, the same form composeDay hands back in its
        // shown map.
        for (const auto& [file, lines] : c.shownBefore) shown[file] = blockOf(lines);
        const OwnPart part = ownPartOf(c.message, shown, c.current, {});
        EXPECT_EQ(part.own, c.own);
        EXPECT_EQ(part.notFound, c.notFound);
    }
}

TEST(ShownEventsTest, TheOwnTextComesFirstAndOnlyTheirLinesAreCut) {
    // Long enough that the events no longer fit: 390 characters, 2 for the line break and the 8 of
    // "Lunch wi" make a message of 400.
    const std::string own(390, 'm');
    const ComposedDay day = composeDay(own, {{"a.ics", "Lunch with Ann"}, {"b.ics", "Dentist"}, {"c.ics", ""}});
    ASSERT_TRUE(day.message);
    EXPECT_EQ(*day.message, own + "\r\nLunch wi");
    EXPECT_EQ(day.cut, 6u + 2u + 7u);  // "th Ann", the line break, "Dentist"
    // What the record kept of each is what the next sync looks for; an event cut away whole
    // shows no lines, and an event without text is not shown.
    EXPECT_EQ(day.shown, (std::map<std::string, ShownBlock>{{"a.ics", blockOf("Lunch wi")}, {"b.ics", ShownBlock{}}}));
    // The way back: the cut "Lunch wi" is found as recorded, and the empty block of b.ics takes
    // nothing from the own text.
    EXPECT_EQ(ownPartOf(day.message, day.shown, {}, {}).own, own);

    // Without own text no line break comes first; the blocks follow one another in the order
    // given.
    const ComposedDay theirsOnly = composeDay(std::nullopt, {{"a.ics", "Lunch"}, {"b.ics", "Zahnarzt\r\nKarte"}});
    EXPECT_EQ(theirsOnly.message, "Lunch\r\nZahnarzt\r\nKarte");
    EXPECT_EQ(ownPartOf(theirsOnly.message, theirsOnly.shown, {}, {}).own, std::nullopt);
    EXPECT_EQ(composeDay(std::nullopt, {}).message, std::nullopt);
}

// A line counts as edited when it begins with one of their lines and goes on after it, on
// whichever line of the own text it stands; an equal line is no edit.
TEST(ShownEventsTest, AnEditBeginsLikeTheirLine) {
    EXPECT_TRUE(looksEdited("Zahnarzt at 10", "Zahnarzt\r\nKarte"));
    EXPECT_TRUE(looksEdited("Mine\r\nStandup moved", "Standup"));
    EXPECT_FALSE(looksEdited("Bring the forms", "Zahnarzt\r\nKarte"));
    EXPECT_FALSE(looksEdited("Zahnarzt", "Zahnarzt"));
    EXPECT_FALSE(looksEdited(std::nullopt, "Zahnarzt"));
}

}  // namespace
}  // namespace bm::sync
