#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace bm {

// State the message window keeps for the whole run.
struct EditorState {
    std::int16_t editBoxIndex = 0;  // the txtEdit element in use
    // The day's text in the file as the window last read or wrote it (none: no message), so
    // that a save tells what another program wrote meanwhile.
    std::optional<std::string> dayAsRead;
};

}  // namespace bm
