/*
 * Runs the helper as a child process, with its input and output on two pipes, and returns either
 * its parsed answer or a failure in words. latinFromHelper finds the program and ignores SIGPIPE
 * for the length of the run; runHelper forks, lets exchange move the data, and waits for the child
 * whether or not that worked. Text comes back only when the output ended in time and within its
 * limit, the exit status was 0 and the answer parsed.
 */
#include "commands/latin_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "commands/program_place.h"
#include "exchange/message_text/latin_reply.h"
#include "platform/system/file_descriptor.h"

namespace bm {

namespace {

struct Pipe {
    FileDescriptor read, write;
};

std::optional<Pipe> makePipe() {
    int ends[2];
    // Close-on-exec keeps the child from carrying spare pipe ends into the helper. With a spare
    // write end of its own input open, it would never see that input end. The copies dup2 makes
    // stay open.
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// Feeds `input` to the child and reads what it writes until it closes its output, the
// output passes `limit` or the time is up; false for the last two and for a failed read.
bool exchange(FileDescriptor in, const FileDescriptor& fromChild, std::string_view input, std::string& output,
              std::size_t limit) {
    // One deadline covers the whole exchange, so a helper that trickles output cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLatinHelperMilliseconds);
    ::fcntl(in.get(), F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    if (input.empty()) (void)in.close();
    char block[4096];
    // Writing and reading take turns in one loop. Sending all the input first could deadlock: the
    // helper blocks on a full output pipe while this side waits for it to read.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd watched[2] = {{fromChild.get(), POLLIN, 0}, {in.get(), POLLOUT, 0}};
        const int ready = ::poll(watched, in.isOpen() ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (in.isOpen() && (watched[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t wrote = ::write(in.get(), input.data() + sent, input.size() - sent);
            if (wrote < 0 && errno != EAGAIN && errno != EINTR) return false;
            if (wrote > 0) sent += static_cast<std::size_t>(wrote);
            // Closing the pipe is how the helper learns that the text is complete.
            if (sent == input.size()) (void)in.close();
        }
        // A child that closes its output with nothing left to read may raise only POLLHUP; the
        // read then returns 0, which is the normal end.
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const ssize_t got = ::read(fromChild.get(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        output.append(block, static_cast<std::size_t>(got));
        // Checked after the append, so `output` may exceed the limit by at most one block.
        if (output.size() > limit) return false;
    }
}

// Runs the helper with `input`; its output, or why there is none.
HelperLatin runHelper(const std::string& path, std::string_view input) {
    auto toChild = makePipe();
    auto fromChild = makePipe();
    if (!toChild || !fromChild) return {{}, {}, std::strerror(errno)};
    const pid_t child = ::fork();
    if (child < 0) return {{}, {}, std::strerror(errno)};
    // The child only rearranges descriptors and executes the helper. _exit skips the exit handlers
    // and stream buffers copied from the parent, which would otherwise run or be flushed twice.
    if (child == 0) {
        ::dup2(toChild->read.get(), STDIN_FILENO);
        ::dup2(fromChild->write.get(), STDOUT_FILENO);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    (void)toChild->read.close();
    (void)fromChild->write.close();
    std::string output;
    // The output limit grows with the input: 100 bytes of text allow 4896 bytes of answer.
    const bool ended = exchange(std::move(toChild->write), fromChild->read, input, output, 8 * input.size() + 4096);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    // Collecting the child leaves no zombie, including after the kill.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) return {{}, {}, "it did not answer within " + std::to_string(kLatinHelperMilliseconds / 1000) + " s"};
    // This also covers a helper that could not be executed, as the child then exits with 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {{}, {}, "it failed"};
    std::optional<LatinReply> reply = readLatinReply(output);
    if (!reply) return {{}, {}, "its answer did not read"};
    return {std::move(reply->utf8), std::move(reply->runs), {}};
}

}  // namespace

HelperLatin latinFromHelper(std::string_view utf8) {
    const std::optional<std::string> path = besideThisProgram(BRINDLEMARK_LATIN_PROGRAM);
    if (!path) return {{}, {}, "this program's own path is unknown"};
    // A helper killed by a closed pipe must not take this program with it.
    struct sigaction ignore {}, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    HelperLatin reply = runHelper(*path, utf8);
    // Signal dispositions belong to the whole process, so the caller's own is put back.
    sigaction(SIGPIPE, &old, nullptr);
    if (!reply.failure.empty()) reply.failure = *path + ": " + reply.failure;
    return reply;
}

}  // namespace bm
