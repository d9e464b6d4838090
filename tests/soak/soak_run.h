#pragma once
// One run of the whole program, headless, on a directory, driven by a seeded random stream
// of keys. The stream is made as the run goes: each step ends in a checkpoint that checks
// the screen and the file against the model and then pushes the keys of the next step, so
// the generator always knows what the program is showing.

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/toolkit/toolkit.h"
#include "shell/wiring.h"
#include "soak_model.h"
#include "support/temp_directory.h"

namespace bm::test {

class SoakRun {
public:
    // `actions` steps of random use, then ESC in the month view.
    SoakRun(const TempDirectory& directory, FileModel& model, std::uint32_t seed, int actions);

    // Runs the program until it ends. Failures are reported through GoogleTest.
    void run();
    // The run ended through ESC in the month view: the last key was taken and the screen
    // was cleared after the compression.
    bool endedByEscape() const;
    // The last steps, for failure messages.
    std::string trail() const;

private:
    // A check at the next wait for input; `then` may push the next keys (it must be the
    // last thing pushed in its step).
    void at(std::function<void()> check);
    void note(std::string step);
    void key(std::uint8_t ch) { backend_.pushKey(ch); }
    void extended(std::uint8_t scanCode, std::uint8_t mods = 0) { backend_.pushExtended(scanCode, mods); }
    void alt(char letter);
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }

    // Month view.
    void nextStep();
    void monthStep();
    void outsideWrite();
    void moveSelection();
    void openSelectedDay();
    void askForNewMonth();
    void answerListing();
    void answerPrompts();
    void quit();
    std::string selectedKey() const;

    // Message window.
    void windowStep();
    void typeText();
    void typeKey(std::uint8_t ch, std::string_view inserted);
    void eraseBack();
    void moveCaret();
    void save();
    void deleteMessage();
    void editMenu();
    void shortcut();
    void closeWindow();
    void runEditCommand(char command);
    void expectWarnings(int count);

    // Checks.
    void expectNoErrorBox();
    void expectMonthView();
    void expectWindow();
    void expectFile();
    void expectBox(std::string_view text);

    const TempDirectory& directory_;
    FileModel& model_;
    HeadlessBackend backend_;
    FixedClock clock_{"03-15-1995", "10:20:30"};
    PosixFileSystem fs_;
    WiredProgram wired_{backend_, clock_, fs_};
    Console& console_ = wired_.console;
    Toolkit& toolkit_ = wired_.toolkit;

    std::mt19937 random_;
    int actionsLeft_;
    bool stopped_ = false;
    bool escapePushed_ = false;
    std::deque<std::string> trail_;

    // What the program should be showing.
    int year_ = 1995;
    int month_ = 3;
    int selectedDay_ = 1;
    int messageCount_ = 0;
    bool inWindow_ = false;
    std::string windowKey_;
    EditModel box_;
    EditMenuModel menu_;
    std::string clipboard_;
};

}  // namespace bm::test
