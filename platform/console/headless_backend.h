#pragma once
// A backend without a terminal: input comes from a script, the presented page is kept for
// inspection. When the script runs dry, waitEvent throws ProgramEnd, so no test can hang.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console/console_backend.h"

namespace bm {

class HeadlessBackend final : public ConsoleBackend {
public:
    // A step of the script: an event to deliver, or a check run when the program
    // next waits for input at this point (it sees the page as presented then).
    using Checkpoint = std::function<void()>;

    void push(InputEvent event);
    void pushKey(std::uint8_t ch);                          // a character key
    void pushExtended(std::uint8_t code, std::uint8_t mods = 0);
    void pushText(std::string_view cp437);                  // one key per byte
    void pushCheckpoint(Checkpoint check);
    // A wait with a limit that runs out here: waitEventFor gives nothing, waitEvent passes on.
    void pushTimeout();

    void present(const Page& page, const CursorState& cursor, const RowSet& written) override;
    InputEvent waitEvent() override;
    std::optional<InputEvent> waitEventFor(std::chrono::milliseconds limit) override;
    void tone(int hertz, int ticks) override;
    void pause(std::chrono::milliseconds) override {}
    void printAfterEnd(std::string_view line) override { linesAfterEnd_.emplace_back(line); }

    const Page& presentedPage() const { return presented_; }
    const CursorState& presentedCursor() const { return presentedCursor_; }
    int presentCount() const { return presentCount_; }
    // Presents where a row differed from the page presented before without being among the
    // rows the console said it wrote: a terminal would have kept showing the old row.
    int unmarkedRowChanges() const { return unmarkedRowChanges_; }
    // The rows the last present said were written.
    const RowSet& presentedWritten() const { return presentedWritten_; }
    struct Tone { int hertz; int ticks; };
    const std::vector<Tone>& tones() const { return tones_; }
    bool scriptEmpty() const { return script_.empty(); }
    const std::vector<std::string>& linesAfterEnd() const { return linesAfterEnd_; }

private:

    struct Timeout {};
    // The next step that is an event, or a timeout when `timeouts` end the wait there.
    std::optional<InputEvent> nextEvent(bool timeouts);

    std::deque<std::variant<InputEvent, Checkpoint, Timeout>> script_;
    Page presented_{};
    CursorState presentedCursor_{};
    int presentCount_ = 0;
    int unmarkedRowChanges_ = 0;
    RowSet presentedWritten_{};
    std::vector<Tone> tones_;
    std::vector<std::string> linesAfterEnd_;
};

}  // namespace bm
