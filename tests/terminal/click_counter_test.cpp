// Repeated presses counted into double and triple clicks, with time as a value.

#include "platform/terminal/click_counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/key_decoder.h"

namespace bm {
namespace {

using A = MouseEvent::Action;

// One step of a simulated session. The time is plain data handed to the counter, so the cases need
// no sleeping and no real clock.
struct TimedEvent {
    MouseEvent event;
    std::int64_t atMs;
};

// Takes row before column. The trailing 0 means no modifier keys, and clicks is left to its
// default until the counter fills it in.
MouseEvent at(A action, int row, int column, int button = 0) { return MouseEvent{action, button, row, column, 0}; }

struct ClickCase {
    const char* label;
    std::vector<TimedEvent> events;
    std::vector<int> clicks;  // event.clicks after counting, one per event
};

// Found by GoogleTest through the namespace of its argument, so a failing case shows its label
// instead of a dump of the struct's bytes.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.label; }

class ClickCounting : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickCounting, CountsQuickPressesAtOneCell) {
    ClickCounter counter;
    std::vector<int> clicks;
    // The event is taken by value because count() writes clicks into the event it is given, while
    // the parameter itself is const.
    for (TimedEvent timed : GetParam().events) {
        counter.count(timed.event, timed.atMs);
        clicks.push_back(timed.event.clicks);
    }
    EXPECT_EQ(clicks, GetParam().clicks);
}

// The limit is inclusive and runs from the previous press, not the first: a gap of exactly kLimit
// still gives {1, 2}, and one millisecond more starts again at 1.
constexpr std::int64_t kLimit = ClickCounter::kRepeatMs;

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickCounting,
    ::testing::Values(
        ClickCase{"OnePress", {{at(A::Press, 5, 9), 0}}, {1}},
        ClickCase{"DoubleClick",
                  {{at(A::Press, 5, 9), 1000}, {at(A::Release, 5, 9), 1050}, {at(A::Press, 5, 9), 1200}},
                  {1, 1, 2}},
        ClickCase{
            "TripleClick", {{at(A::Press, 5, 9), 0}, {at(A::Press, 5, 9), 100}, {at(A::Press, 5, 9), 200}}, {1, 2, 3}},
        ClickCase{"JustInTime", {{at(A::Press, 5, 9), 0}, {at(A::Press, 5, 9), kLimit}}, {1, 2}},
        ClickCase{"TooSlow", {{at(A::Press, 5, 9), 0}, {at(A::Press, 5, 9), kLimit + 1}}, {1, 1}},
        ClickCase{"TooSlowFromTheSecondPress",
                  {{at(A::Press, 5, 9), 0}, {at(A::Press, 5, 9), 300}, {at(A::Press, 5, 9), 300 + kLimit + 1}},
                  {1, 2, 1}},
        ClickCase{"AnotherColumn", {{at(A::Press, 5, 9), 0}, {at(A::Press, 5, 10), 100}}, {1, 1}},
        ClickCase{"AnotherRow", {{at(A::Press, 5, 9), 0}, {at(A::Press, 6, 9), 100}}, {1, 1}},
        ClickCase{"AnotherButton", {{at(A::Press, 5, 9), 0}, {at(A::Press, 5, 9, 2), 100}}, {1, 1}},
        ClickCase{"BackAfterAPressElsewhere",
                  {{at(A::Press, 5, 9), 0}, {at(A::Press, 7, 1), 100}, {at(A::Press, 5, 9), 200}},
                  {1, 1, 1}},
        ClickCase{
            "DragsAndWheelsAreNotCounted",
            {{at(A::Press, 5, 9), 0}, {at(A::Drag, 5, 9), 50}, {at(A::WheelUp, 5, 9), 60}, {at(A::Press, 5, 9), 100}},
            {1, 1, 1, 2}}));

// The bytes an xterm sends for a double click, decoded and counted as the terminal backend does.
TEST(ClickCounting, ADecodedDoubleClickArrivesAsTwoClicks) {
    KeyDecoder decoder;
    ClickCounter counter;
    std::vector<MouseEvent> presses;
    // Feeds one read and counts its events with the same timestamp. ASSERT_NE returns from this
    // lambda only, so the test body goes on after a failure; the size check below then guards the
    // indexing.
    const auto take = [&](std::string_view bytes, std::int64_t nowMs) {
        for (InputEvent& event : decoder.feed(bytes, nowMs)) {
            auto* mouse = std::get_if<MouseEvent>(&event);
            ASSERT_NE(mouse, nullptr);
            counter.count(*mouse, nowMs);
            if (mouse->action == A::Press) presses.push_back(*mouse);
        }
    };
    // The fields are button, column and row, so 12 is the column and 16 the row. A final M is a
    // press and m a release; the presses are 160 ms apart, with a release between them that must
    // not break the pair.
    take("\x1b[<0;12;16M", 5000);
    take("\x1b[<0;12;16m", 5080);
    take("\x1b[<0;12;16M", 5160);
    take("\x1b[<0;12;16m", 5240);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].clicks, 1);
    EXPECT_EQ(presses[1].clicks, 2);
    EXPECT_EQ(presses[1].row, 16);
    EXPECT_EQ(presses[1].column, 12);
}

}  // namespace
}  // namespace bm
