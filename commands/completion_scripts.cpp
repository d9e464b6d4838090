/*
 * Builds a shell's completion script as one string from the tables of commands and options, so a
 * new table entry completes without a change here. For bash and zsh, commandCases turns the tables
 * into the branches of two case statements, one for options and one for operands, and each script
 * sets them in its own frame behind the shared loop that finds the command already typed. Fish
 * needs no such frame and gets separate complete rules for the commands, their operands and their
 * options. completionScript picks the builder; nothing is kept between calls.
 */
#include "commands/completion_scripts.h"

#include "commands/command_table.h"
#include "exchange/message_text/concat.h"

namespace bm {

namespace {

// What a command's operands complete to: a day's words, files, folders, or nothing.
enum class OperandKind { None, Date, File, Folder };

// The kind is read from the operands as the help text shows them, so rewording them in the table
// can change what completes. The first match wins: operands that name both a FILE and a DATE
// complete to files.
OperandKind operandKind(const CommandEntry& entry) {
    if (entry.operands.find("DIR") != std::string_view::npos) return OperandKind::Folder;
    if (entry.operands.find("FILE") != std::string_view::npos) return OperandKind::File;
    if (entry.operands.find("DATE") != std::string_view::npos || entry.operands.find("FROM") != std::string_view::npos) {
        return OperandKind::Date;
    }
    return OperandKind::None;
}

// The words of the options `entry` takes, long and short, separated by blanks.
std::string optionWords(const CommandEntry& entry) {
    std::string words;
    for (const OptionEntry& option : optionEntries()) {
        if (!(entry.options & option.option)) continue;
        // The short word goes first; an empty one is passed over so that it leaves no stray blank.
        for (const std::string_view word : {option.shortWord, option.word}) {
            if (!word.empty()) words += concat({words.empty() ? "" : " ", word});
        }
    }
    return words;
}

std::string commandNames() {
    std::string names;
    for (const CommandEntry& entry : commandEntries()) names += concat({names.empty() ? "" : " ", entry.name});
    return names;
}

// `text` between single quotes for any of the three shells.
std::string quoted(std::string_view text) {
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting opened again: day's becomes 'day'\''s'.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The words namedDay in date_operand.cpp accepts besides YYYY-MM-DD. Keep the two alike, or the
// shells offer a word that the program refuses.
constexpr std::string_view kDateWords = "today tomorrow yesterday";

// Shared by bash and zsh: the command named so far, past -f FILE and the other options.
constexpr std::string_view kFindCommand =
    "    local i command=\n"
    "    for ((i = FIRST; i < LAST; i++)); do\n"
    "        case ${WORDS[i]} in\n"
    "            -f | --file) ((i++)) ;;\n"
    "            -*) ;;\n"
    "            *) command=${WORDS[i]}; break ;;\n"
    "        esac\n"
    "    done\n";

// Fills in FIRST, LAST and WORDS in the shared loop. The loop stops before LAST, the word under
// the cursor, so a command still being typed is not taken for the command named.
std::string findCommand(std::string_view first, std::string_view last, std::string_view words) {
    std::string text(kFindCommand);
    for (const auto& [from, to] : {std::pair{std::string_view("FIRST"), first}, std::pair{std::string_view("LAST"), last},
                                   std::pair{std::string_view("WORDS"), words}}) {
        // The search goes on behind the inserted text: COMP_WORDS itself contains WORDS, and
        // searching from the same place again would never end.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

// How one shell's script completes a command's options and operands: the statements of a
// case branch for each kind, the option words between `optionsBefore` and `optionsAfter`.
struct ShellForms {
    // These are views, so the text behind them must last until commandCases returns; the result
    // holds copies.
    std::string_view optionsBefore, optionsAfter;
    std::string_view date, file, folder;
};

// The branches of the two case statements over the command named, its options and its operands.
struct CommandCases {
    std::string options, operands;
};

// A command without options, or whose operands complete to nothing, gets no branch in that case
// statement. The script's variables then stay empty and nothing is offered.
CommandCases commandCases(const ShellForms& forms) {
    CommandCases cases;
    for (const CommandEntry& entry : commandEntries()) {
        if (entry.options != 0) {
            cases.options += concat({"        ", entry.name, ") ", forms.optionsBefore, optionWords(entry), forms.optionsAfter, " ;;\n"});
        }
        const OperandKind kind = operandKind(entry);
        if (kind == OperandKind::None) continue;
        // None was passed over above, so what is neither Date nor File is Folder.
        const std::string_view form = kind == OperandKind::Date ? forms.date : kind == OperandKind::File ? forms.file : forms.folder;
        cases.operands += concat({"        ", entry.name, ") ", form, " ;;\n"});
    }
    return cases;
}

std::string bashScript() {
    const std::string dates = concat({"words=", quoted(kDateWords)});
    // The date branch only sets words and leaves the matching to the last compgen. The file and
    // folder branches must return, or that last compgen would overwrite their COMPREPLY.
    const auto [options, operands] = commandCases({"options='", "'", dates,
                                                   "COMPREPLY=($(compgen -f -- \"$cur\")); return",
                                                   "COMPREPLY=($(compgen -d -- \"$cur\")); return"});
    // COMP_WORDS[0] is the program's name, so the search for the command starts at 1. The word
    // after -f is handled before everything else, since it is a file name wherever it stands on
    // the line.
    return concat({"# bash completion for brindlemark\n"
                   "_brindlemark() {\n"
                   "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
                   "    case $prev in\n"
                   "        -f | --file) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
                   "    esac\n",
                   findCommand("1", "COMP_CWORD", "COMP_WORDS"),
                   "    if [[ -z $command ]]; then\n"
                   "        COMPREPLY=($(compgen -W ",
                   quoted(concat({commandNames(), " -f --file --help --version"})),
                   " -- \"$cur\"))\n"
                   "        return\n"
                   "    fi\n"
                   "    local options= words=\n"
                   "    case $command in\n",
                   options,
                   "    esac\n"
                   "    if [[ $cur == -* ]]; then\n"
                   "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
                   "        return\n"
                   "    fi\n"
                   "    case $command in\n",
                   operands,
                   "    esac\n"
                   "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
                   "}\n"
                   "complete -F _brindlemark brindlemark\n"});
}

// zsh's _describe takes "word:description", a colon in the word escaped.
std::string zshScript() {
    std::string described;
    for (const CommandEntry& entry : commandEntries()) {
        // The pair is quoted as a whole, so that blanks and quotes in the description stay within
        // one element of the commands array.
        described += concat({"        ", quoted(concat({entry.name, ":", entry.does})), "\n"});
    }
    const std::string dates = concat({"compadd -- ", kDateWords});
    // By default zsh does not split an unquoted variable at blanks, so options is filled as an
    // array, where bash keeps one string for compgen -W to split.
    const auto [options, operands] = commandCases({"options=(", ")", dates, "_files", "_files -/"});
    // The words array of zsh counts from 1 and begins with the program's name, so the search
    // starts at 2. The operand branches complete at once, which is why the check for a leading
    // dash stands before them.
    return concat({"#compdef brindlemark\n"
                   "# zsh completion for brindlemark\n"
                   "_brindlemark() {\n"
                   "    local -a commands options\n"
                   "    commands=(\n",
                   described,
                   "    )\n"
                   "    if [[ ${words[CURRENT - 1]} == (-f|--file) ]]; then\n"
                   "        _files\n"
                   "        return\n"
                   "    fi\n",
                   findCommand("2", "CURRENT", "words"),
                   "    if [[ -z $command ]]; then\n"
                   "        if [[ $PREFIX == -* ]]; then compadd -- -f --file --help --version; else _describe command commands; fi\n"
                   "        return\n"
                   "    fi\n"
                   "    case $command in\n",
                   options,
                   "    esac\n"
                   "    if [[ $PREFIX == -* ]]; then\n"
                   "        compadd -- $options\n"
                   "        return\n"
                   "    fi\n"
                   "    case $command in\n",
                   operands,
                   "    esac\n"
                   "}\n"
                   "_brindlemark \"$@\"\n"});
}

// The first rule turns file names off for the whole program; -F turns them on again for the value
// of -f and for commands with a FILE operand.
std::string fishScript() {
    std::string text =
        "# fish completion for brindlemark\n"
        "complete -c brindlemark -f\n"
        "complete -c brindlemark -s f -l file -r -F -d 'the message file'\n"
        "complete -c brindlemark -n __fish_use_subcommand -l help -d 'print the usage and exit'\n"
        "complete -c brindlemark -n __fish_use_subcommand -l version -d 'print the version and exit'\n";
    for (const CommandEntry& entry : commandEntries()) {
        text += concat({"complete -c brindlemark -n __fish_use_subcommand -a ", entry.name, " -d ", quoted(entry.does), "\n"});
        // The condition that limits a rule to command lines on which this command already stands.
        const std::string seen = concat({"-n '__fish_seen_subcommand_from ", entry.name, "'"});
        switch (operandKind(entry)) {
            case OperandKind::Date: text += concat({"complete -c brindlemark ", seen, " -a ", quoted(kDateWords), "\n"}); break;
            case OperandKind::File: text += concat({"complete -c brindlemark ", seen, " -F\n"}); break;
            // The single quotes keep fish from running the substitution while it loads the script;
            // it runs when the completion is asked for.
            case OperandKind::Folder: text += concat({"complete -c brindlemark ", seen, " -a '(__fish_complete_directories)'\n"}); break;
            case OperandKind::None: break;
        }
        for (const OptionEntry& option : optionEntries()) {
            if (!(entry.options & option.option)) continue;
            // Fish wants option names without their dashes, so one character is cut from the short
            // word and two from the long one: --from becomes -l from. An option without a flag
            // takes a value, and -x demands one without offering files.
            text += concat({"complete -c brindlemark ", seen, option.shortWord.empty() ? "" : " -s ",
                            option.shortWord.substr(option.shortWord.empty() ? 0 : 1), " -l ", option.word.substr(2),
                            option.flag == nullptr ? " -x" : "", "\n"});
        }
    }
    return text;
}

}  // namespace

std::string completionScript(CompletionShell shell) {
    switch (shell) {
        case CompletionShell::Bash: return bashScript();
        case CompletionShell::Zsh: return zshScript();
        case CompletionShell::Fish: return fishScript();
    }
    // Reached only with a value outside the enumeration, as each of the three shells returns
    // above.
    return {};
}

}  // namespace bm
