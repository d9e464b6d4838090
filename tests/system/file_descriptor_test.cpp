#include "platform/system/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <gtest/gtest.h>

namespace bm {
namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Both ends of a new pipe, each with its own owner.
struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0);
        readEnd = FileDescriptor(fds[0]);
        writeEnd = FileDescriptor(fds[1]);
    }
    // True when every write end is closed: a read sees the end of the file (while one is
    // open, the read finds nothing yet and does not wait).
    bool writeEndGone() const {
        char byte = 0;
        return ::read(readEnd.get(), &byte, 1) == 0;
    }
};

TEST(FileDescriptorTest, ClosesWhatItOwnsOnceAndHandsItOnWhenMoved) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int readFd = fds[0];
    {
        FileDescriptor writeEnd(fds[1]);
        FileDescriptor moved(std::move(writeEnd));
        EXPECT_EQ(writeEnd.get(), -1);
        EXPECT_EQ(moved.get(), fds[1]);
        EXPECT_EQ(::fcntl(fds[1], F_GETFD), 0) << "closed while still owned";
    }
    EXPECT_EQ(::fcntl(fds[1], F_GETFD), -1) << "left open";
    char byte = 0;
    EXPECT_EQ(::read(readFd, &byte, 1), 0) << "the write end is closed: end of file";
    ::close(readFd);
}


TEST(FileDescriptorTest, MoveAssignmentClosesWhatTheTargetHeldAndTakesTheOther) {
    Pipe first, second;
    const int secondWrite = second.writeEnd.get();
    first.writeEnd = std::move(second.writeEnd);
    EXPECT_TRUE(first.writeEndGone()) << "the descriptor it held was left open";
    EXPECT_EQ(first.writeEnd.get(), secondWrite);
    EXPECT_FALSE(second.writeEnd.isOpen());
    EXPECT_TRUE(isOpen(secondWrite));
}

TEST(FileDescriptorTest, ReleaseHandsTheDescriptorOnWithoutClosingIt) {
    Pipe pipe;
    int released = -1;
    {
        FileDescriptor owner = std::move(pipe.writeEnd);
        released = owner.release();
        EXPECT_FALSE(owner.isOpen());
    }
    EXPECT_TRUE(isOpen(released)) << "closed although it was handed on";
    const FileDescriptor newOwner(released);
    EXPECT_EQ(newOwner.get(), released);
}

TEST(FileDescriptorTest, AFailedOpenOwnsNothing) {
    errno = 0;
    FileDescriptor missing(::open("/proc/self/no such file", O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.close(), 0);
}

// The checked close: 0 for a clean close, close's errno otherwise; the descriptor is given
// up either way, and errno is left as the caller had it (a failed open's errno is read after
// owners of other descriptors went).
TEST(FileDescriptorTest, CheckedCloseClosesOnceAndReportsWhatCloseSaid) {
    Pipe pipe;
    const int writeFd = pipe.writeEnd.get();
    errno = ENOENT;
    EXPECT_EQ(pipe.writeEnd.close(), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(pipe.writeEnd.isOpen());
    EXPECT_TRUE(pipe.writeEndGone());

    // The number is free again and the next descriptor takes it: the owner must not close
    // it a second time, neither when closed again nor when it goes.
    FileDescriptor next(::dup(pipe.readEnd.get()));
    ASSERT_EQ(next.get(), writeFd);
    EXPECT_EQ(pipe.writeEnd.close(), 0);
    pipe.writeEnd = FileDescriptor();
    EXPECT_TRUE(isOpen(writeFd)) << "a descriptor that had been closed was closed again";

    constexpr int kNeverOpened = 1 << 24;
    FileDescriptor stale(kNeverOpened);
    errno = ENOENT;
    EXPECT_EQ(stale.close(), EBADF);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(stale.isOpen());
}

}  // namespace
}  // namespace bm
