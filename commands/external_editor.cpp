#include "commands/external_editor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/errors/run_error.h"
#include "store/system_error.h"
#include "store/whole_file.h"

namespace bm {

namespace {

[[noreturn]] void failWithSystemError() { throw RunError(runErrorNumber(errno)); }

// A folder only this user can enter, removed with whatever the editor left in it.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindlemark-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) failWithSystemError();
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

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

// The editor through the shell, as `sh -c 'EDITOR "$1"' sh FILE`, so an editor with options
// ("emacs -nw", "code --wait") works. Ctrl+C and Ctrl+\ go to the editor alone meanwhile, so
// the folder is always removed.
int runShellCommand(const std::string& editor, const std::string& file) {
    const std::string command = editor + " \"$1\"";
    struct sigaction ignore {}, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    const pid_t child = ::fork();
    if (child == 0) {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), "sh", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    const int forkError = child < 0 ? errno : 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    if (forkError != 0) throw RunError(runErrorNumber(forkError));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::string chosenEditor(std::optional<std::string_view> visual, std::optional<std::string_view> editor) {
    if (visual && !visual->empty()) return std::string(*visual);
    if (editor && !editor->empty()) return std::string(*editor);
    return "vi";
}

EditorRun editInEditor(const std::string& editor, std::string_view text, const std::string& fileName) {
    const PrivateFolder folder;
    const std::string file = folder.path() + "/" + fileName;
    writeNewFile(file, text);
    EditorRun run;
    run.status = runShellCommand(editor, file);
    run.succeeded = run.status == 0;
    if (run.succeeded) run.text = readWholeFile(file);
    return run;
}

}  // namespace bm
