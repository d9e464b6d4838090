#pragma once
// A text edited in the user's own editor: written to a file created exclusively in a
// private temporary folder (mode 0700), the editor run on it with the terminal, read back
// only when it is still a plain file of no more than a message's size and a margin, and the
// folder removed whatever happened, unless its text is kept for the user. A hang-up or a kill
// while the editor runs ends the editor and removes the folder before it ends the program.

#include <optional>
#include <string>
#include <string_view>

namespace bm {

// The editor the environment names: VISUAL, else EDITOR, else vi (empty values skipped).
std::string chosenEditor(std::optional<std::string_view> visual, std::optional<std::string_view> editor);

// A folder only this user can enter, made in the temporary directory; it goes with whatever
// the editor left in it, unless kept.
class EditFolder {
public:
    EditFolder();
    ~EditFolder() { remove(); }
    EditFolder(const EditFolder&) = delete;
    EditFolder& operator=(const EditFolder&) = delete;
    const std::string& path() const { return path_; }
    // The folder stays, with the text in it for the user to take.
    void keep() { kept_ = true; }
    void remove() noexcept;

private:
    std::string path_;
    bool kept_ = false;
};

struct EditorRun {
    bool succeeded = false;  // the editor ended with status 0
    int status = 0;          // its exit status, or 128 + the signal that ended it
    std::string file;        // the file it was given
    std::string text;        // that file as the editor left it, when it succeeded and it was taken
    // When the editor succeeded but what it left is not taken: why, after the file's name
    // (" is a directory, not the text file; nothing saved"); empty otherwise.
    std::string refused;
};

// Runs `editor` (a shell command line; the file's path is added as its last argument) on
// `text` in a file named `fileName` in `folder`. A failure to make, write or read the file
// throws RunError with the system error's number.
EditorRun editInEditor(EditFolder& folder, const std::string& editor, std::string_view text,
                       const std::string& fileName);

}  // namespace bm
