#pragma once
#include <cstdint>

namespace bm {

// State the message window keeps for the whole run.
struct EditorState {
    std::int16_t editBoxIndex = 0;  // the txtEdit element in use
};

}  // namespace bm
