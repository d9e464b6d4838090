/*
 * Checks that terminal modes and file descriptors are given back when their owners go out of
 * scope, on a real pseudo-terminal and a real pipe. The guard is tested by throwing while it
 * lives, then comparing the terminal's modes and output with what they should be.
 */
#include "platform/terminal/terminal_guard.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/terminal/file_descriptor.h"
#include "platform/terminal/terminal_modes.h"
#include "support/pty_session.h"

namespace bm {
namespace {

// Needs a non-blocking descriptor: the loop ends when read() fails because nothing is left, and
// would otherwise wait for more.
std::string drain(int fd) {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

// Start-up that fails after raw mode was set (here: an exception thrown while the guard
// lives, as any later step of the terminal's set-up may throw) still leaves the terminal in
// the user's modes and its screen modes undone.
TEST(TerminalGuardTest, GivesTheModesBackWhenWhatFollowsRawModeFails) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // These close both ends at the end of the test, also when a failed ASSERT returns early.
    const FileDescriptor masterEnd(master), slaveEnd(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    const TerminalModeSet modes{slave, slave, -1, before, rawModeOf(before), kEnterSequence, kLeaveSequence};

    // Unwinding destroys the guard before the exception is caught, so the checks below see the
    // terminal after its clean-up. The check inside matters too: had raw mode not been set, equal
    // modes afterwards would prove nothing.
    EXPECT_THROW(
        {
            const TerminalGuard guard(modes);
            termios during{};
            ::tcgetattr(slave, &during);
            EXPECT_FALSE(test::sameModes(during, before)) << "raw mode was not set";
            throw std::runtime_error("the first repaint failed");
        },
        std::runtime_error);

    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_TRUE(test::sameModes(after, before));
    EXPECT_EQ(drain(master), std::string(kEnterSequence) + std::string(kLeaveSequence));
}

TEST(FileDescriptorTest, ClosesWhatItOwnsOnceAndHandsItOnWhenMoved) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int readFd = fds[0];
    {
        // Both objects end with this block, but the one moved from holds -1, so the descriptor is
        // closed by `moved` alone.
        FileDescriptor writeEnd(fds[1]);
        FileDescriptor moved(std::move(writeEnd));
        EXPECT_EQ(writeEnd.get(), -1);
        EXPECT_EQ(moved.get(), fds[1]);
        // F_GETFD gives 0 for an open descriptor without close-on-exec, and -1 for a closed one.
        EXPECT_EQ(::fcntl(fds[1], F_GETFD), 0) << "closed while still owned";
    }
    EXPECT_EQ(::fcntl(fds[1], F_GETFD), -1) << "left open";
    char byte = 0;
    EXPECT_EQ(::read(readFd, &byte, 1), 0) << "the write end is closed: end of file";
    ::close(readFd);
}

}  // namespace
}  // namespace bm
