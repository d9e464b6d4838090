#include "platform/console/headless_backend.h"

#include "platform/errors/run_error.h"

namespace bm {

void HeadlessBackend::push(InputEvent event) { script_.emplace_back(std::move(event)); }
// Keys are built in their place in the script: moving a whole event through a temporary
// makes the optimiser see a string that a key event never holds.
void HeadlessBackend::pushKey(std::uint8_t ch) { script_.emplace_back(std::in_place_type<InputEvent>, charKey(ch)); }
void HeadlessBackend::pushExtended(std::uint8_t code, std::uint8_t mods) {
    script_.emplace_back(std::in_place_type<InputEvent>, extendedKey(code, mods));
}
void HeadlessBackend::pushCheckpoint(Checkpoint check) { script_.emplace_back(std::move(check)); }

void HeadlessBackend::pushTimeout() { script_.emplace_back(Timeout{}); }

void HeadlessBackend::pushText(std::string_view cp437) {
    for (char c : cp437) pushKey(static_cast<std::uint8_t>(c));
}

void HeadlessBackend::present(const Page& page, const CursorState& cursor, const RowSet& written) {
    for (std::size_t row = 0; row < page.size(); ++row) {
        if (!written[row] && page[row] != presented_[row]) ++unmarkedRowChanges_;
    }
    presented_ = page;
    presentedWritten_ = written;
    presentedCursor_ = cursor;
    ++presentCount_;
}

void HeadlessBackend::tone(int hertz, int ticks) { tones_.push_back({hertz, ticks}); }

// Runs the checkpoints at the head of the script, then hands out the next event; a timeout
// ends a wait with a limit and is passed over by one without.
std::optional<InputEvent> HeadlessBackend::nextEvent(bool timeouts) {
    while (!script_.empty()) {
        auto step = std::move(script_.front());
        script_.pop_front();
        if (auto* event = std::get_if<InputEvent>(&step)) return std::move(*event);
        if (auto* check = std::get_if<Checkpoint>(&step)) (*check)();
        if (std::holds_alternative<Timeout>(step) && timeouts) return std::nullopt;
    }
    // A dry script means no input will ever come: the wait ends the run instead of hanging.
    throw ProgramEnd{EndReason::ScriptExhausted};
}

InputEvent HeadlessBackend::waitEvent() { return *nextEvent(false); }

std::optional<InputEvent> HeadlessBackend::waitEventFor(std::chrono::milliseconds) { return nextEvent(true); }

}  // namespace bm
