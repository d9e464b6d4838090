#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace bm::test {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> environmentFor(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> overrides = extra;
    // A terminal of its own, not a window of the GNU screen the tests may run in.
    overrides.insert(overrides.begin(), {"TERM=xterm-256color", "STY"});
    for (char** entry = environ; *entry; ++entry) {
        const std::string existing = *entry;
        bool replaced = false;
        for (const auto& o : overrides) replaced = replaced || nameOf(o) == nameOf(existing);
        if (!replaced) result.push_back(existing);
    }
    // The last override of a name wins; a bare NAME only removes it.
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        bool overridden = false;
        for (std::size_t later = i + 1; later < overrides.size(); ++later) {
            overridden = overridden || nameOf(overrides[later]) == nameOf(overrides[i]);
        }
        if (!overridden && overrides[i].find('=') != std::string::npos) result.push_back(overrides[i]);
    }
    return result;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The modes of a fresh terminal with the usual line discipline: cooked, echoing, signals on.
termios cookedModes() {
    termios modes{};
    modes.c_iflag = ICRNL | IXON | BRKINT | IMAXBEL | IUTF8;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS8 | CREAD | HUPCL;
    modes.c_lflag = ISIG | ICANON | IEXTEN | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE;
    const cc_t controls[][2] = {{VINTR, 3}, {VQUIT, 28}, {VERASE, 127}, {VKILL, 21}, {VEOF, 4},
                                {VSTART, 17}, {VSTOP, 19}, {VSUSP, 26}, {VLNEXT, 22}, {VWERASE, 23},
                                {VREPRINT, 18}, {VDISCARD, 15}, {VMIN, 1}, {VTIME, 0}};
    for (const auto& [index, value] : controls) modes.c_cc[index] = value;
    cfsetispeed(&modes, B38400);
    cfsetospeed(&modes, B38400);
    return modes;
}

// In the child, as a job-control shell does: the program continues in a process group of
// its own in the terminal's foreground; this process stays its session leader, tells the
// test the program's id and ends as the program ends. Returns only in the program.
void runAsJob(int pidPipe) {
    const pid_t job = ::fork();
    if (job < 0) ::_exit(126);
    if (job == 0) {
        ::setpgid(0, 0);
        sigset_t ttou, old;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        ::sigprocmask(SIG_BLOCK, &ttou, &old);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        ::sigprocmask(SIG_SETMASK, &old, nullptr);
        return;
    }
    ::setpgid(job, job);
    [[maybe_unused]] const ssize_t sent = ::write(pidPipe, &job, sizeof job);
    int status = 0;
    while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::kill(::getpid(), WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

// The state letter of a process in /proc ('T' when stopped); 0 when it is gone.
char processState(pid_t pid) {
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat) return 0;
    char line[512] = {};
    const std::size_t n = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    const char* end = std::strrchr(line, ')');
    return end && end + 2 < line + n ? end[2] : 0;
}

}  // namespace

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

PtySession::PtySession(std::vector<std::string> argv, Options options)
    : screen_(options.rows, options.columns, options.emulation),
      answersQueries_(options.answersQueries),
      answersOnlyDeviceAttributes_(options.answersOnlyDeviceAttributes) {
    if (argv.empty()) throw std::invalid_argument("PtySession needs a program");
    termios modes = cookedModes();
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, &modes, &size) != 0) throw std::runtime_error("openpty failed");
    ::tcgetattr(master_, &initialModes_);

    // Everything the child needs is built before fork, so the child only calls exec.
    std::vector<std::string> environment = environmentFor(options.environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(environment);
    const std::string directory = options.workingDirectory;

    int jobPipe[2] = {-1, -1};
    if (options.asJob && ::pipe2(jobPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::close(master_);
        if (::login_tty(slave) != 0) ::_exit(126);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
        if (options.asJob) runAsJob(jobPipe[1]);
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ::close(slave);
    if (options.asJob) {
        ::close(jobPipe[1]);
        if (::read(jobPipe[0], &jobPid_, sizeof jobPid_) != sizeof jobPid_) jobPid_ = -1;
        ::close(jobPipe[0]);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    if (jobPid_ > 0 && !exitStatus_) ::kill(jobPid_, SIGKILL);
    if (pid_ > 0 && !exitStatus_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pump(std::chrono::milliseconds(1));  // the program may be waiting for us to read
        } else {
            throw std::runtime_error("cannot write to the pseudo-terminal");
        }
    }
}

void PtySession::answerQueries() {
    std::string answers = screen_.takeAnswers();
    if (!answersQueries_) return;
    if (answersOnlyDeviceAttributes_) answers = deviceAttributesAnswers(answers);
    // Answers are a few bytes; a terminal too full to take them would lose them the same way.
    for (std::string_view left = answers; !left.empty();) {
        const ssize_t n = ::write(master_, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool PtySession::pump(std::chrono::milliseconds wait) {
    if (master_ < 0) return false;
    pollfd readable{master_, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(wait.count())) <= 0) return true;
    char bytes[8192];
    for (;;) {
        const ssize_t n = ::read(master_, bytes, sizeof bytes);
        if (n > 0) {
            screen_.write({bytes, static_cast<std::size_t>(n)});
            answerQueries();
            output_.append(bytes, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        return false;  // EIO: every descriptor of the terminal's program side is closed
    }
}

bool PtySession::waitFor(const Predicate& done, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
        if (done(screen_)) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (!pump(std::min(left, std::chrono::milliseconds(50)))) return done(screen_);
    }
}

bool PtySession::waitForText(int row, int column, std::string_view utf8, std::chrono::milliseconds patience) {
    return waitFor(
        [&](const TerminalScreen& screen) {
            const std::string text = screen.rowText(row);
            std::size_t offset = 0;  // byte offset of the column in the row's UTF-8
            for (int c = 1; c < column; ++c) offset += utf8Of(screen.cell(row, c).glyph).size();
            return text.compare(offset, utf8.size(), utf8) == 0;
        },
        patience);
}

void PtySession::settle(std::chrono::milliseconds quiet) {
    for (;;) {
        pollfd readable{master_, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(quiet.count())) <= 0 || !pump(std::chrono::milliseconds(0))) return;
    }
}

void PtySession::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    screen_.resize(rows, columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::kill(int signal) { ::kill(pid(), signal); }

bool PtySession::waitStopped(bool stopped, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    while ((processState(pid()) == 'T') != stopped) {
        if (Clock::now() >= deadline) return false;
        if (!pump(std::chrono::milliseconds(10))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pump(std::chrono::milliseconds(0));
    return true;
}

void PtySession::hangUp() {
    ::close(master_);
    master_ = -1;
}

std::optional<int> PtySession::waitExit(std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    while (!exitStatus_) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitStatus_ = status;
            break;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        if (!pump(std::chrono::milliseconds(20))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (master_ >= 0) pump(std::chrono::milliseconds(0));
    return exitStatus_;
}

termios PtySession::modes() const {
    termios now{};
    if (master_ < 0 || ::tcgetattr(master_, &now) != 0) throw std::runtime_error("cannot read the terminal's modes");
    return now;
}

}  // namespace bm::test
