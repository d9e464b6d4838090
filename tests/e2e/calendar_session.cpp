#include "e2e/calendar_session.h"

#include <string>

#include "e2e/calendar_screen.h"

namespace bm::test {

namespace {

::testing::AssertionResult shown(const PtySession& session, bool done, std::string_view what) {
    if (done) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no " << what << " on the screen:\n" << session.screen().text();
}

}  // namespace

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
    if (!session.waitForText(25, 1, " [ARROW ")) return shown(session, false, "month view after the window");
    session.send("\x1b");
    if (exitedWith(session.waitExit(), 0)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no exit with status 0:\n" << session.screen().text();
}

}  // namespace bm::test
