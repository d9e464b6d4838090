#pragma once
// The console shown on a real terminal: raw mode, the alternate screen, diffed output,
// decoded keys, mouse and paste, resize handling, and restoring the terminal on every way out.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/console/console_backend.h"

namespace bm {

class TerminalBackend final : public ConsoleBackend {
public:
    // True when standard input and output are both terminals.
    static bool available();
    // Puts the terminal into raw mode and the alternate screen; the destructor restores it.
    TerminalBackend();
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Page& page, const CursorState& cursor, const RowSet& written) override;
    InputEvent waitEvent() override;
    std::optional<InputEvent> waitEventFor(std::chrono::milliseconds limit) override;
    void tone(int hertz, int ticks) override;
    void pause(std::chrono::milliseconds duration) override;
    void printAfterEnd(std::string_view line) override;

private:
    std::optional<InputEvent> waitUntil(std::optional<std::int64_t> endMs);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace bm
