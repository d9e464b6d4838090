/*
 * Drives the program from outside, either through the shell with its output caught in files or
 * through a pseudo-terminal with keys and screen waits. The terminal helpers wait for a known text
 * before going on, and a failed wait returns the whole screen as its message.
 */
#include "e2e/calendar_session.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "e2e/calendar_screen.h"

namespace bm::test {

namespace {

::testing::AssertionResult shown(const PtySession& session, bool done, std::string_view what) {
    if (done) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no " << what << " on the screen:\n" << session.screen().text();
}

}  // namespace

Ran runIn(const TempDirectory& directory, const std::string& commandLine) {
    // The parentheses make the redirections cover a whole pipeline. Both output files stay in the
    // directory, and the next run overwrites them.
    const std::string command = "cd '" + directory.path() + "' && (" + commandLine + ") </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // A status of -1 means the shell itself did not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, directory.read("out.txt"), directory.read("err.txt")};
}

std::string quotedBinary() { return "'" + std::string(brindlemarkBinary()) + "'"; }

PtySession startCalendarIn(const TempDirectory& directory) {
    PtySession::Options options;
    options.workingDirectory = directory.path();
    return PtySession({brindlemarkBinary()}, options);
}

::testing::AssertionResult reachMonthView(PtySession& session, std::string_view answer) {
    if (!session.waitForText(25, 2, " Instructions (y/N?) ")) return shown(session, false, "title question");
    session.send(answer);
    return shown(session, session.waitForText(25, 1, " [ARROW "), "month view");
}

bool messageWindowOpen(const TerminalScreen& screen) {
    return screen.rowText(13).find("Message Editor") != std::string::npos;
}

::testing::AssertionResult openMessageWindow(PtySession& session) {
    session.send("\r");
    return shown(session, session.waitFor(messageWindowOpen), "message window");
}

::testing::AssertionResult saveAndQuit(PtySession& session) {
    session.send("\x13");
    session.send("\x1b");
    // The second ESC must wait for the month view: two sent together are the bytes of Alt+ESC, and
    // the first is meant to close the window, the second to end the program.
    if (!session.waitForText(25, 1, " [ARROW ")) return shown(session, false, "month view after the window");
    session.send("\x1b");
    if (exitedWith(session.waitExit(), 0)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no exit with status 0:\n" << session.screen().text();
}

}  // namespace bm::test
