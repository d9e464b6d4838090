// The scripted backend that every screen test drives.

#include <gtest/gtest.h>

#include <string>

#include "platform/console/headless_backend.h"
#include "platform/errors/run_error.h"

namespace bm {
namespace {

TEST(HeadlessBackend, CheckpointsRunWhenTheProgramReachesThemAndSeeThePresentedPage) {
    HeadlessBackend backend;
    std::string order;
    backend.pushKey('a');
    // The lambda reads the presented page when the checkpoint runs, not when it is queued. That is
    // why the 'P' presented later can appear in `order`.
    backend.pushCheckpoint([&] { order += "check:" + std::string(1, char(backend.presentedPage()[0][0].ch)); });
    backend.pushKey('b');

    Page page{};
    page[0][0].ch = 'P';
    EXPECT_EQ(backend.waitEvent(), InputEvent{charKey('a')});
    EXPECT_TRUE(order.empty()) << "a checkpoint must wait for the program to reach it";
    backend.present(page, CursorState{}, allRows());
    EXPECT_EQ(backend.waitEvent(), InputEvent{charKey('b')});
    EXPECT_EQ(order, "check:P");
    EXPECT_EQ(backend.presentCount(), 1);
}

// A checkpoint at the very end of the script has no event after it, so the wait that finds the
// script dry must run it before throwing.
TEST(HeadlessBackend, WaitingOnADryScriptThrowsProgramEndAfterTheLastCheckpoint) {
    HeadlessBackend backend;
    bool checked = false;
    backend.pushCheckpoint([&] { checked = true; });
    EXPECT_THROW(backend.waitEvent(), ProgramEnd);
    EXPECT_TRUE(checked);
}

TEST(HeadlessBackend, TextBecomesOneKeyPerByteAndExtendedKeysKeepTheirModifiers) {
    HeadlessBackend backend;
    // The byte 0x82 is negative where `char` is signed. It must come back as key 0x82, not as a
    // sign-extended value.
    backend.pushText("n\x82");
    backend.pushExtended(scan::Right, mod::Ctrl);
    EXPECT_EQ(backend.waitEvent(), InputEvent{charKey('n')});
    EXPECT_EQ(backend.waitEvent(), InputEvent{charKey(0x82)});
    EXPECT_EQ(backend.waitEvent(), InputEvent{extendedKey(scan::Right, mod::Ctrl)});
    EXPECT_TRUE(backend.scriptEmpty());
}

}  // namespace
}  // namespace bm
