#pragma once
// A text edited in the user's own editor: written to a file created exclusively in a
// private temporary folder (mode 0700), the editor run on it with the terminal, read back,
// and the folder removed whatever happened.

#include <optional>
#include <string>
#include <string_view>

namespace bm {

// The editor the environment names: VISUAL, else EDITOR, else vi (empty values skipped).
std::string chosenEditor(std::optional<std::string_view> visual, std::optional<std::string_view> editor);

struct EditorRun {
    bool succeeded = false;  // the editor ended with status 0
    int status = 0;          // its exit status, or 128 + the signal that ended it
    std::string text;        // the file as the editor left it, when it succeeded
};

// Runs `editor` (a shell command line; the file's path is added as its last argument) on
// `text` in a file named `fileName`. A failure to make, write or read the file throws
// RunError with the system error's number.
EditorRun editInEditor(const std::string& editor, std::string_view text, const std::string& fileName);

}  // namespace bm
