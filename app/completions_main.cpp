// brindlemark-completions SHELL: writes the shell completion script of the command line
// (bash, zsh or fish) on stdout; the build runs it to make the files it installs.
#include <iostream>
#include <string_view>

#include "commands/completion_scripts.h"

int main(int argc, char** argv) {
    const std::string_view shell = argc == 2 ? argv[1] : "";
    if (shell != "bash" && shell != "zsh" && shell != "fish") {
        std::cerr << "usage: brindlemark-completions bash|zsh|fish\n";
        return 2;
    }
    const bm::CompletionShell which = shell == "bash"  ? bm::CompletionShell::Bash
                                      : shell == "zsh" ? bm::CompletionShell::Zsh
                                                       : bm::CompletionShell::Fish;
    std::cout << bm::completionScript(which);
    std::cout.flush();
    return std::cout ? 0 : 3;
}
