/*
 * Starts a program with its three standard streams on pipes, feeds and drains them, and gathers
 * how it ended. runProgram() makes the pipes, spawns the program with the merged environment and
 * closes the program's ends in this process; exchange() then moves the data until both outputs are
 * closed, and only after that is the program waited for. That order matters: a program blocked on
 * a full output pipe would never exit.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace bm::test {

namespace {

// Inherited entries whose name is in `changes` are left out before the new ones are appended, so
// no name occurs twice: TZ=UTC with a change of TZ to Europe/Berlin leaves only the latter.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) merged.push_back(text);
    }
    for (const auto& [name, value] : changes) merged.push_back(name + "=" + value);
    return merged;
}

// The result points into `texts`, which must outlive it unchanged. The closing null marks the end
// of the array for the spawn call.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Feeds `input` and collects both outputs until the program closes them.
void exchange(int in, int out, int err, const std::string& input, ProgramRun& run) {
    std::size_t written = 0;
    // Closing the pipe at once gives the program end of file. The -1 also serves the loop, as
    // poll() skips negative descriptors.
    if (input.empty()) ::close(in), in = -1;
    std::string* sinks[] = {&run.out, &run.err};
    int open[] = {out, err};
    while (open[0] >= 0 || open[1] >= 0) {
        pollfd fds[3] = {{open[0], POLLIN, 0}, {open[1], POLLIN, 0}, {in, POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::strerror(errno));
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up counts as well as data: read() first hands over what is left in the pipe
            // and then returns 0, which closes this end.
            if (fds[i].revents == 0) continue;
            char block[65536];
            const ssize_t got = ::read(open[i], block, sizeof block);
            if (got > 0) sinks[i]->append(block, static_cast<std::size_t>(got));
            if (got == 0 || (got < 0 && errno != EINTR)) ::close(open[i]), open[i] = -1;
        }
        if (in >= 0 && fds[2].revents != 0) {
            const ssize_t put = ::write(in, input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            if (put < 0 || written == input.size()) ::close(in), in = -1;
        }
    }
    if (in >= 0) ::close(in);
}

}  // namespace

std::string ProgramRun::describe() const {
    return "status " + std::to_string(status) + (signal ? " signal " + std::to_string(signal) : "") +
           "\n--- stdout\n" + out + "--- stderr\n" + err;
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input,
                      const std::map<std::string, std::string>& environment) {
    // A program that stops reading its input must not end the test with it.
    ::signal(SIGPIPE, SIG_IGN);
    // Without O_CLOEXEC the program would inherit the write end of its own input and never see end
    // of file. The copies made by dup2 do not carry the flag and stay open.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> argv = arguments;
    std::vector<std::string> envp = mergedEnvironment(environment);
    pid_t pid = 0;
    // Both pointer arrays are temporaries that last until this call returns.
    const int spawned = ::posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers(argv).data(),
                                       pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]), ::close(out[1]), ::close(err[1]);
    ProgramRun run;
    // posix_spawnp returns the error number itself. The caller gets a run with status -1 and the
    // reason in `err`, not an exception.
    if (spawned != 0) {
        ::close(in[1]), ::close(out[0]), ::close(err[0]);
        run.err = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return run;
    }
    exchange(in[1], out[0], err[0], input, run);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace bm::test
