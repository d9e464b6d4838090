#include "platform/console/headless_backend.h"

#include "platform/errors/run_error.h"

namespace bm {

void HeadlessBackend::push(InputEvent event) { script_.emplace_back(std::move(event)); }
void HeadlessBackend::pushKey(std::uint8_t ch) { push(charKey(ch)); }
void HeadlessBackend::pushExtended(std::uint8_t code, std::uint8_t mods) { push(extendedKey(code, mods)); }
void HeadlessBackend::pushCheckpoint(Checkpoint check) { script_.emplace_back(std::move(check)); }

void HeadlessBackend::pushText(std::string_view cp437) {
    for (char c : cp437) pushKey(static_cast<std::uint8_t>(c));
}

void HeadlessBackend::present(const Page& page, const CursorState& cursor) {
    presented_ = page;
    presentedCursor_ = cursor;
    ++presentCount_;
}

void HeadlessBackend::tone(int hertz, int ticks) { tones_.push_back({hertz, ticks}); }

std::optional<InputEvent> HeadlessBackend::pollEvent() { return next(false); }

InputEvent HeadlessBackend::waitEvent() { return *next(true); }

// Runs the checkpoints at the head of the script, then hands out the next event.
std::optional<InputEvent> HeadlessBackend::next(bool waiting) {
    while (!script_.empty()) {
        auto step = std::move(script_.front());
        script_.pop_front();
        if (auto* event = std::get_if<InputEvent>(&step)) return std::move(*event);
        std::get<Checkpoint>(step)();
    }
    // A dry script means no input will ever come: a wait ends the run instead of hanging.
    if (waiting) throw ProgramEnd{EndReason::ScriptExhausted};
    return std::nullopt;
}

}  // namespace bm
