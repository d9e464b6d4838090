#pragma once
// A headless console with a toolkit on it, a small note window like the program's
// message window (75 x 12 at 2,12, File and Edit menus, one word-wrapping text box),
// and a log of the events its handlers saw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors/run_error.h"
#include "platform/toolkit/toolkit.h"
#include "support/headless_console.h"

namespace bm::test {

inline constexpr const char* kNoteWindow = "frmNote";

class ToolkitTest : public ::testing::Test {
protected:
    HeadlessConsole screen;
    Toolkit toolkit{screen.console};
    std::vector<std::string> events;  // "Load", "Resize 73x9", "Change 0", "Click mnuFileSave", ...

    // The note window; its txtEdit KeyPress unloads the window on ESC.
    WindowDefinition noteWindow();
    void defineNoteWindow() { toolkit.define(noteWindow()); }
    // Shows the window until the scripted keys run out.
    void runModal(const char* name = kNoteWindow);
    // Shows the window and returns the screen as it was when the scripted keys ran out.
    Page screenAfterKeys(const char* name = kNoteWindow);
    TextBox& noteText() { return toolkit.window(kNoteWindow).textBox("txtEdit"); }
    const Page& shown() const { return screen.backend.presentedPage(); }
    int count(const std::string& event) const;
    void pushKeys(std::string_view keys) { screen.backend.pushText(keys); }
    void pushExtended(std::uint8_t code, std::uint8_t mods = 0) { screen.backend.pushExtended(code, mods); }
    void checkpoint(HeadlessBackend::Checkpoint check) { screen.backend.pushCheckpoint(std::move(check)); }
};

// Character and colours of one cell, 1-based.
::testing::AssertionResult cellIs(const Page& page, int row, int column, std::uint8_t ch, int fg, int bg);
// Every cell of a run has these colours and the run reads `text`.
::testing::AssertionResult runIs(const Page& page, int row, int column, std::string_view text, int fg, int bg);

}  // namespace bm::test
