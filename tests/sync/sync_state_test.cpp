// The state file: read back as written, and a damaged one costs only what it cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "exchange/sync/sync_state.h"

namespace bm::sync {
namespace {

// Takes SyncState to text and back and compares the result field by field. Many cases start from
// sample(), which has entries for each kind of line, write it with formatState, reorder, cut or
// extend that text, read it again with parseState or StateLineFeed and compare by value or with
// expectSame. Others start from state text spelled out in the test, which ties down the bytes on
// disk as well as the round trip. The tests share nothing but these helpers: each builds its own
// states, so they can run in any order.
Day day(int y, int m, int d) { return Day{y, m, d}; }

SyncState sample() {
    SyncState state;
    // A hash of 0 is an entry like the others: the day must come back as synced, not as missing.
    state.synced[day(1899, 1, 1)] = 0;
    // The top bit is set, so a reader that went through a signed 64-bit number would lose this
    // hash.
    state.synced[day(2026, 12, 24)] = 0xfedcba9876543210ull;
    state.files["brindlemark-20261224.ics"] = {day(2026, 12, 24), {321, 1767225600123456789, 42}};
    // The stamp is size, time and inode; the time may be negative. The blanks in the name work
    // because the name is the last field of its line and runs to the line's end.
    state.files["a name with blanks.ics"] = {day(2099, 12, 31), {0, -5, 7}};
    state.files["3F2504E0-4F89.ics"] = {day(2026, 12, 24), {9, 8, 7}, true};
    state.files["ski weekend.ics"] = {day(2027, 3, 12), {700, 6, 5}, false, {day(2027, 3, 13), day(2027, 3, 14)}};
    // The fields are message, events and target. An empty optional is written as "-", which keeps
    // it apart from a hash of 0.
    state.pending[day(2026, 12, 24)] = {1, std::nullopt, 0xffffffffffffffffull};
    state.pending[day(2000, 2, 29)] = {std::nullopt, 2, std::nullopt};
    state.shown[day(2026, 12, 24)]["dentist one.ics"] = {0x0123456789abcdefull, 3};
    state.shown[day(2026, 12, 24)]["lunch.ics"] = {5, 1};
    state.shown[day(2027, 3, 13)]["ski weekend.ics"] = {};  // no room for its lines
    // The fingerprint is taken over the synced days, so this line has to follow the last change to
    // state.synced.
    state.binding = MessageBinding{"/home/a user/CAL.MSG", 1767225600123456789, syncedFingerprint(state.synced)};
    state.window = DayWindow{day(2026, 1, 1), day(2028, 12, 31)};
    state.dayless["an ended series.ics"] = {5, 6, 7};
    return state;
}

// Compares all that a state's lines carry, but not earlierForm, which the test of the earlier form
// checks by itself. A failed ASSERT leaves only this helper, not the test that called it; it stops
// here before an empty binding is dereferenced or at() throws on a missing key.
void expectSame(const SyncState& a, const SyncState& b) {
    EXPECT_EQ(a.synced, b.synced);
    EXPECT_EQ(a.window, b.window);
    EXPECT_EQ(a.dayless, b.dayless);
    EXPECT_EQ(a.shown, b.shown);
    ASSERT_EQ(a.binding.has_value(), b.binding.has_value());
    if (a.binding) {
        EXPECT_EQ(a.binding->path, b.binding->path);
        EXPECT_EQ(a.binding->modifiedNs, b.binding->modifiedNs);
        EXPECT_EQ(a.binding->fingerprint, b.binding->fingerprint);
    }
    // Equal sizes, and each name of a found in b, together mean that neither side has a file the
    // other lacks.
    ASSERT_EQ(a.files.size(), b.files.size());
    for (const auto& [name, file] : a.files) {
        ASSERT_TRUE(b.files.contains(name)) << name;
        EXPECT_EQ(b.files.at(name).day, file.day);
        EXPECT_EQ(b.files.at(name).identity, file.identity);
        EXPECT_EQ(b.files.at(name).own, file.own);
        EXPECT_EQ(b.files.at(name).alsoOn, file.alsoOn) << name;
    }
    ASSERT_EQ(a.pending.size(), b.pending.size());
    for (const auto& [d, p] : a.pending) {
        ASSERT_TRUE(b.pending.contains(d));
        EXPECT_EQ(b.pending.at(d).message, p.message);
        EXPECT_EQ(b.pending.at(d).events, p.events);
        EXPECT_EQ(b.pending.at(d).target, p.target);
    }
}

TEST(SyncStateTest, ReadsBackWhatItWrote) {
    expectSame(parseState(formatState(sample())), sample());
    expectSame(parseState(formatState({})), {});
}

// A state whose days are replaced line by line is the state formatState writes for the
// whole with those days' entries replaced: a day's text changed, a day gone from both
// sides, a day new on both (its file's name between the others'), all at once.
TEST(SyncStateTest, DaysPutIntoAStateTextGiveTheTextOfTheWholeState) {
    // Days 1 to 9 get the hashes 0x101 to 0x109 and an own file each. The ski weekend in June lies
    // outside the replaced days, so its file, further day and shown lines must come through
    // untouched.
    SyncState whole;
    for (int d = 1; d <= 9; ++d) {
        whole.synced[day(2026, 5, d)] = 0x100u + static_cast<unsigned>(d);
        whole.files["2026050" + std::to_string(d) + "@brindlemark.ics"] = {day(2026, 5, d), {10, 20, 30u + static_cast<unsigned>(d)}, true};
    }
    whole.files["ski weekend.ics"] = {day(2026, 6, 1), {7, 8, 9}, false, {day(2026, 6, 2)}};
    whole.shown[day(2026, 6, 1)]["ski weekend.ics"] = {0xabcu, 1};
    whole.shown[day(2026, 6, 2)]["ski weekend.ics"] = {0xabcu, 1};
    whole.binding = MessageBinding{"/a/CAL.MSG", 5, syncedFingerprint(whole.synced)};
    // 30 April is new, 1 May is gone because part has nothing for it, 5 May has a new hash and
    // stamp, and 9 May keeps its hash 0x109 but loses its file.
    const std::vector<Day> days = {day(2026, 4, 30), day(2026, 5, 1), day(2026, 5, 5), day(2026, 5, 9)};
    SyncState part;
    part.synced[day(2026, 4, 30)] = 0x999u;
    part.files["20260430@brindlemark.ics"] = {day(2026, 4, 30), {1, 2, 3}, true};
    part.synced[day(2026, 5, 5)] = 0x555u;
    part.files["20260505@brindlemark.ics"] = {day(2026, 5, 5), {11, 21, 99}, true};
    part.synced[day(2026, 5, 9)] = 0x109u;  // the own file of the day is gone, the text the same

    // The old entries are erased before those of part go in, since insert leaves an existing key
    // as it is: without the erase, 5 May would keep 0x105 instead of 0x555.
    SyncState expected = whole;
    for (const Day& d : days) expected.synced.erase(d);
    std::erase_if(expected.files, [&](const auto& entry) { return std::ranges::count(days, entry.second.day) > 0; });
    for (const auto& entry : part.synced) expected.synced.insert(entry);
    for (const auto& entry : part.files) expected.files.insert(entry);
    // Comes last because the fingerprint must cover the days as they are after the replacement.
    expected.binding = MessageBinding{"/b/CAL.MSG", 77, syncedFingerprint(expected.synced)};
    // A pending entry of a replaced day must not outlive the replacement: both starting texts give
    // the same result.
    SyncState withPending = whole;
    withPending.pending[day(2026, 5, 5)] = {1, 2, 3};

    EXPECT_EQ(stateWithDays(formatState(whole), days, part, "/b/CAL.MSG", 77), formatState(expected));
    EXPECT_EQ(stateWithDays(formatState(withPending), days, part, "/b/CAL.MSG", 77), formatState(expected));
    // Pending lines are the last of the text, so they can be appended to a finished state without
    // writing it anew.
    EXPECT_EQ(formatState(whole) + pendingLines(withPending.pending), formatState(withPending));
    // Of the two days asked for, only 5 May has a synced entry; 2 June is just a further day of
    // the ski weekend and adds none.
    EXPECT_EQ(parseStateOfDays(formatState(whole), {day(2026, 5, 5), day(2026, 6, 2)}).synced,
              (std::map<Day, std::uint64_t>{{day(2026, 5, 5), 0x105u}}));
}

// The state read in blocks: its lines are the same wherever a block ends, also in the
// header, and a last line cut short is left out as it is from the whole text.
TEST(SyncStateTest, ReadInPiecesItGivesTheLinesOfTheWholeText) {
    const std::string whole = formatState(sample()) + "synced 2026-12-25 00000000000000";
    std::vector<std::string> expected;
    // The index tells which kind of line was read, so the list records the kinds in their order; a
    // line that cannot be read arrives as an empty optional.
    StateLineFeed wholeFeed([&](const std::optional<StateLine>& line, std::string_view) {
        expected.push_back(line ? std::to_string(line->index()) : "unreadable");
    });
    wholeFeed.feed(whole);
    // One message, one window, two synced, four file or own, two also, one dayless, three shown
    // and two pending lines make 16. The header and the unfinished last line are not reported.
    ASSERT_EQ(expected.size(), 16u);
    // The header with its LF is 25 bytes long: pieces of 1 to 24 bytes split it, 25 ends exactly
    // behind it, and longer ones carry the start of the first entry along.
    for (std::size_t piece = 1; piece <= 64; ++piece) {
        SCOPED_TRACE(piece);
        std::vector<std::string> lines;
        SyncState state;
        StateLineFeed feed([&](const std::optional<StateLine>& line, std::string_view) {
            lines.push_back(line ? std::to_string(line->index()) : "unreadable");
            if (const auto* synced = line ? std::get_if<SyncedLine>(&*line) : nullptr) state.synced[synced->day] = synced->hash;
        });
        // Each piece is a temporary that is gone after the call, so the feed has to keep its own
        // copy of a line that is not finished yet.
        for (std::size_t at = 0; at < whole.size(); at += piece) feed.feed(std::string(whole.substr(at, piece)));
        EXPECT_EQ(feed.form(), StateForm::Current);
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(state.synced, sample().synced);
    }
}

// States already on disk stay readable by every version, and one that nothing changed is
// written back the same to the byte (a sync with nothing to do leaves it as it is). A file
// on one day is written as before further days were kept; a file's further days are lines
// of their own, which a reader that does not know them leaves out.
TEST(SyncStateTest, WritesTheFormItReads) {
    const std::string oneDayEach =
        "brindlemark sync state 2\n"
        "message 00000000c464dfc1 1798727427731829230 /home/a user/CAL.MSG\n"
        "synced 1899-01-01 5f0592559f692ed0\n"
        "synced 2026-12-24 000000000000000a\n"
        "own 1899-01-01 281 1798727726883842215 18446744073709551615 18990101@brindlemark.ics\n"
        "file 2026-12-24 0 -5 7 a name with blanks.ics\n"
        "shown 2026-12-24 0123456789abcdef 3 a name with blanks.ics\n"
        "pending 2000-02-29 - 0000000000000002 -\n";
    const SyncState state = parseState(oneDayEach);
    // 2^64 - 1, the largest inode the field can hold; it would not fit a signed number.
    EXPECT_EQ(state.files.at("18990101@brindlemark.ics").identity.inode, 18446744073709551615ull);
    EXPECT_TRUE(state.files.at("a name with blanks.ics").alsoOn.empty());
    EXPECT_EQ(formatState(state), oneDayEach);

    const std::string severalDays =
        "brindlemark sync state 2\n"
        "window 2026-01-01 2028-12-31\n"
        "file 2027-03-12 700 6 5 ski weekend.ics\n"
        "also 2027-03-13 ski weekend.ics\n"
        "also 2027-03-14 ski weekend.ics\n"
        "file 2027-03-13 9 8 7 train.ics\n"
        "dayless 1 2 3 old standup.ics\n"
        "shown 2027-03-12 0000000000000001 1 ski weekend.ics\n"
        "shown 2027-03-13 0000000000000002 1 ski weekend.ics\n"
        "shown 2027-03-14 0000000000000003 1 ski weekend.ics\n";
    const SyncState several = parseState(severalDays);
    EXPECT_EQ(several.files.at("ski weekend.ics").alsoOn, (std::vector<Day>{day(2027, 3, 13), day(2027, 3, 14)}));
    // The train shares 13 March with the ski weekend, but an also line counts for the file it
    // names, not for others on that day.
    EXPECT_TRUE(several.files.at("train.ics").alsoOn.empty());
    EXPECT_EQ(several.window, (DayWindow{day(2026, 1, 1), day(2028, 12, 31)}));
    EXPECT_EQ(several.dayless.at("old standup.ics"), (FileStamp{1, 2, 3}));
    EXPECT_EQ(formatState(several), severalDays);
}

// A further day is kept only for another program's file the state names, after its first day.
TEST(SyncStateTest, FurtherDaysBelongOnlyToOtherProgramsFilesAfterTheirFirstDay) {
    // Of the days given for ski.ics, 14 March stays although its line comes before the file's. 11
    // March is before the first day, 12 March is the first day itself, 30 February does not exist,
    // and 13 March is given twice but kept once. The result is in ascending order.
    const SyncState state = parseState(
        "brindlemark sync state 2\n"
        "also 2027-03-14 ski.ics\n"
        "also 2027-03-11 ski.ics\n"
        "also 2027-03-12 ski.ics\n"
        "also 2027-02-30 ski.ics\n"
        "file 2027-03-12 1 2 3 ski.ics\n"
        "also 2027-03-13 ski.ics\n"
        "also 2027-03-13 ski.ics\n"
        "own 2027-03-12 1 2 3 20270312@brindlemark.ics\n"
        "also 2027-03-13 20270312@brindlemark.ics\n"
        "also 2027-03-13 gone.ics\n"
        "also 2027-03-13 \n");
    // The also lines for gone.ics and for no name must not create a file entry.
    ASSERT_EQ(state.files.size(), 2u);
    EXPECT_EQ(state.files.at("ski.ics").alsoOn, (std::vector<Day>{day(2027, 3, 13), day(2027, 3, 14)}));
    EXPECT_TRUE(state.files.at("20270312@brindlemark.ics").alsoOn.empty());
}

// A state edited by hand or merged by a tool may have its lines in another order, or one
// entry twice: every entry lands where it belongs, and of two the later line counts.
TEST(SyncStateTest, LinesInAnyOrderReadTheSame) {
    const std::string text = formatState(sample());
    const std::size_t body = text.find('\n') + 1;
    std::vector<std::string> lines;
    // Relies on the text ending in LF: without it find would give npos, and npos + 1 wraps round
    // to 0, so the loop would start over.
    for (std::size_t at = body; at < text.size(); at = text.find('\n', at) + 1) {
        lines.push_back(text.substr(at, text.find('\n', at) + 1 - at));
    }
    // The header stays in front, as the form is decided by it; only the lines after it are turned
    // round. This also puts the also lines before the file they belong to.
    std::string reversed = text.substr(0, body);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) reversed += *line;
    expectSame(parseState(reversed), sample());

    // The binding is left as it was, although a synced hash changes: the reader gives back the
    // fingerprint as written and does not work it out again.
    SyncState later = sample();
    later.synced[day(1899, 1, 1)] = 0xaa;
    later.files["a name with blanks.ics"].identity.size = 99;
    later.pending[day(2000, 2, 29)].target = 3;
    later.shown[day(2026, 12, 24)]["lunch.ics"].lines = 4;
    const std::string laterText = formatState(later);
    // The second state's lines follow without its header and its first line. Most entries now
    // stand twice with equal values, and the four changed ones must win; further days given twice
    // must still be listed once.
    expectSame(parseState(text + laterText.substr(laterText.find('\n', body) + 1)), later);
}

TEST(SyncStateTest, DamagedLinesAreLeftOut) {
    const std::string header = "brindlemark sync state 2\n";
    // Each line has one defect. The hashes with a g and with a sign have the full width, so
    // checking the length alone would let them pass; the one cut short lacks nothing but its LF.
    const struct {
        const char* what;
        std::string line;
    } damaged[] = {
        {"unknown kind", "later 2026-12-24 0000000000000001\n"},
        {"day that does not exist", "synced 2026-02-30 0000000000000001\n"},
        {"short hash", "synced 2026-12-24 01\n"},
        {"no hash", "synced 2026-12-24 -\n"},
        {"hash with a letter beyond f", "synced 2026-12-24 000000000000000g\n"},
        {"hash with a sign", "synced 2026-12-24 -000000000000001\n"},
        {"file without a name", "file 2026-12-24 1 2 3 \n"},
        {"file with a bad size", "file 2026-12-24 x 2 3 a.ics\n"},
        {"pending with three fields", "pending 2026-12-24 - -\n"},
        {"cut short", "synced 2026-12-25 0000000000000002"},
        {"shown without lines", "shown 2026-12-24 0000000000000001 0 a.ics\n"},
        {"shown without a name", "shown 2026-12-24 0000000000000001 2 \n"},
        {"message without a path", "message 0000000000000001 5 \n"},
        {"message with a bad time", "message 0000000000000001 x /CAL.MSG\n"},
        {"further day of no file", "also 2026-12-24 a.ics\n"},
        {"window that ends before it starts", "window 2028-12-31 2026-01-01\n"},
        {"window with a day that does not exist", "window 2026-01-01 2028-02-30\n"},
        {"window without its end", "window 2026-01-01\n"},
        {"dayless file without a name", "dayless 1 2 3 \n"},
        {"dayless file with a bad time", "dayless 1 x 3 a.ics\n"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        // The good line in front shows that the damage costs its own line only: one synced day
        // must remain, and nothing else may appear.
        const SyncState state = parseState(header + "synced 2026-01-01 00000000000000aa\n" + d.line);
        EXPECT_EQ(state.synced.size(), 1u);
        EXPECT_TRUE(state.files.empty());
        EXPECT_TRUE(state.pending.empty());
        EXPECT_TRUE(state.shown.empty());
        EXPECT_FALSE(state.binding);
        EXPECT_FALSE(state.window);
        EXPECT_TRUE(state.dayless.empty());
    }
}

TEST(SyncStateTest, TheEarlierFormIsReadWholeWithoutAMessageFile) {
    SyncState written = sample();
    std::string text = formatState(written);
    // Only the header changes, so the message line is still in the text and the reader has to
    // leave it out itself.
    text.replace(0, text.find('\n'), "brindlemark sync state 1");
    const SyncState state = parseState(text);
    EXPECT_TRUE(state.earlierForm);
    // Reset after the text was made: everything but the binding is expected back.
    written.binding.reset();
    expectSame(state, written);
    EXPECT_FALSE(parseState(formatState(sample())).earlierForm);
}

TEST(SyncStateTest, AnotherFormatIsAnEmptyState) {
    // Without a header the reader knows, even a well-formed synced line must not be taken.
    for (const std::string text : {"", "brindlemark sync state 3\nsynced 2026-01-01 00000000000000aa\n",
                                   "synced 2026-01-01 00000000000000aa\n"}) {
        const SyncState state = parseState(text);
        EXPECT_TRUE(state.synced.empty() && state.files.empty() && state.pending.empty()) << text;
    }
}

}  // namespace
}  // namespace bm::sync
