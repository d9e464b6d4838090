#pragma once
// Counts repeated presses of a mouse button, so a double click reaches the program as a
// press with clicks == 2. Pure: the time of each event is an argument.

#include <cstdint>
#include <optional>

#include "platform/console/input_event.h"

namespace bm {

class ClickCounter {
public:
    // A press counts as a repeat when it follows the last one this soon, at the same cell.
    static constexpr std::int64_t kRepeatMs = 400;

    // Sets event.clicks on a press (1, 2, 3, ... for quick repeats); other events pass as they are.
    void count(MouseEvent& event, std::int64_t nowMs);

private:
    struct LastPress {
        int button;
        int row;
        int column;
        std::int64_t atMs;
        int clicks;
    };
    std::optional<LastPress> last_;
};

}  // namespace bm
