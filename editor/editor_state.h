#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace bm {

// What the dates window was opened for and what ENTER chose in it.
struct DatesChoice {
    bool enterChooses = false;          // ENTER on a date closes the window with that date chosen
    std::optional<std::string> chosen;  // the date key ENTER chose, until the next listing
};

// State the message window and the dates window keep for the whole run.
struct EditorState {
    std::int16_t editBoxIndex = 0;  // the txtEdit element in use
    DatesChoice dates{};
    // The day's text in the file as the window last read or wrote it (none: no message), so
    // that a save tells what another program wrote meanwhile.
    std::optional<std::string> dayAsRead;
};

}  // namespace bm
