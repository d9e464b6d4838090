#pragma once
// The shell completions of the command line, written from its table of commands and options,
// so that every command and option completes: bash, zsh and fish.

#include <string>
#include <string_view>

namespace bm {

enum class CompletionShell { Bash, Zsh, Fish };

std::string completionScript(CompletionShell shell);

}  // namespace bm
