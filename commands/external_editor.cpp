#include "commands/external_editor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "platform/errors/run_error.h"
#include "store/system_error.h"
#include "store/whole_file.h"

namespace bm {

namespace {

// What a message holds (400 characters of up to three bytes in UTF-8, with line breaks and
// combining marks) many times over: a larger file is no text meant for one message.
constexpr std::size_t kMaxEditedBytes = 64 * 1024;
// How long the editor has to end once a hang-up or a kill is passed on to it.
constexpr std::chrono::seconds kEditorEndTime{5};

[[noreturn]] void failWithSystemError() { throw RunError(runErrorNumber(errno)); }

void writeNewFile(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) failWithSystemError();
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            const int error = errno;
            ::close(fd);
            throw RunError(runErrorNumber(error));
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::close(fd) != 0) failWithSystemError();
}

// The signals as they are while the editor runs: Ctrl+C and Ctrl+\ go to the editor alone;
// a hang-up and a kill (unless ignored already, as under nohup) are held back, to be waited
// for beside the editor's end, and so is the editor's end itself. Put back as they were when
// this goes; the editor gets them as they were.
class EditorSignals {
public:
    EditorSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &oldInt_);
        sigaction(SIGQUIT, &ignore, &oldQuit_);
        sigemptyset(&ending_);
        for (const int signal : {SIGHUP, SIGTERM}) {
            struct sigaction now {};
            if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&ending_, signal);
        }
        waited_ = ending_;
        sigaddset(&waited_, SIGCHLD);
        sigprocmask(SIG_BLOCK, &waited_, &oldMask_);
    }
    ~EditorSignals() { restore(); }
    EditorSignals(const EditorSignals&) = delete;
    EditorSignals& operator=(const EditorSignals&) = delete;

    void restore() const {
        sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
    }

    // Waits for the editor to end. A hang-up or a kill meanwhile is passed on to it and is
    // the signal returned (0 for none); an editor that has not ended kEditorEndTime after it
    // is killed outright.
    int waitFor(pid_t child, int& status) const {
        using Clock = std::chrono::steady_clock;
        int endedBy = 0;
        std::optional<Clock::time_point> deadline;
        while (::waitpid(child, &status, WNOHANG) != child) {
            timespec left{};
            if (deadline) {
                const auto rest = std::max(Clock::duration::zero(), *deadline - Clock::now());
                left.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(rest).count();
                left.tv_nsec = static_cast<long>((rest - std::chrono::seconds(left.tv_sec)) / std::chrono::nanoseconds(1));
            }
            const int signal = ::sigtimedwait(&waited_, nullptr, deadline ? &left : nullptr);
            if (signal > 0 && sigismember(&ending_, signal) == 1) {
                if (endedBy == 0) endedBy = signal, deadline = Clock::now() + kEditorEndTime;
                ::kill(child, signal);
            } else if (signal < 0 && errno == EAGAIN) {
                ::kill(child, SIGKILL);
                deadline.reset();
            }
        }
        return endedBy != 0 ? endedBy : pendingEnd();
    }

private:
    // A hang-up or a kill that came as the editor ended, taken before the mask is put back.
    int pendingEnd() const {
        const timespec none{};
        const int signal = ::sigtimedwait(&ending_, nullptr, &none);
        return signal > 0 ? signal : 0;
    }

    struct sigaction oldInt_ {}, oldQuit_{};
    sigset_t ending_{}, waited_{}, oldMask_{};
};

// The editor through the shell, as `sh -c 'EDITOR "$1"' sh FILE`, so an editor with options
// ("emacs -nw", "code --wait") works. Its exit status; `endedBy` the hang-up or kill that
// came meanwhile, 0 for none.
int runShellCommand(const std::string& editor, const std::string& file, int& endedBy) {
    const std::string command = editor + " \"$1\"";
    const EditorSignals signals;
    const pid_t child = ::fork();
    if (child == 0) {
        signals.restore();
        ::execl("/bin/sh", "sh", "-c", command.c_str(), "sh", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0) failWithSystemError();
    int status = 0;
    endedBy = signals.waitFor(child, status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The file the editor left, taken only while it is a plain file no larger than kMaxEditedBytes:
// a link put in its place is not followed, and a FIFO or a device is not waited on.
void takeEditedFile(EditFolder& folder, EditorRun& run) {
    try {
        run.text = readWholeFile(run.file, kMaxEditedBytes + 1);
    } catch (const RunError& error) {
        struct stat info {};
        if (error.number() != err::PathFileAccessError || ::lstat(run.file.c_str(), &info) != 0) throw;
        run.refused = S_ISLNK(info.st_mode)   ? " is a symbolic link, not the text file; nothing saved"
                      : S_ISDIR(info.st_mode) ? " is a directory, not the text file; nothing saved"
                                              : " is not a plain file; nothing saved";
        return;
    }
    if (run.text.size() > kMaxEditedBytes) {
        run.text.clear();
        run.refused = " is larger than " + std::to_string(kMaxEditedBytes / 1024) +
                      " KiB, more than a message holds; nothing saved, it is kept there";
        folder.keep();
    }
}

}  // namespace

EditFolder::EditFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindlemark-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) failWithSystemError();
    path_ = pattern;
}

void EditFolder::remove() noexcept {
    if (kept_ || path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

std::string chosenEditor(std::optional<std::string_view> visual, std::optional<std::string_view> editor) {
    if (visual && !visual->empty()) return std::string(*visual);
    if (editor && !editor->empty()) return std::string(*editor);
    return "vi";
}

EditorRun editInEditor(EditFolder& folder, const std::string& editor, std::string_view text,
                       const std::string& fileName) {
    EditorRun run;
    run.file = folder.path() + "/" + fileName;
    writeNewFile(run.file, text);
    int endedBy = 0;
    run.status = runShellCommand(editor, run.file, endedBy);
    if (endedBy != 0) {
        // The program ends by the signal, as it would have without an editor, once the
        // folder is gone.
        folder.remove();
        std::signal(endedBy, SIG_DFL);
        std::raise(endedBy);
    }
    run.succeeded = run.status == 0;
    if (run.succeeded) takeEditedFile(folder, run);
    return run;
}

}  // namespace bm
