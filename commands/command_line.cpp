/*
 * Turns the argument words into one CommandLine: text to print, a usage error, or a run of the
 * calendar or a command. readCommandLine settles --help and --version first, takes the message
 * file from the variable, then hands the words to a Reader one by one. An empty string from the
 * Reader means the word was taken; the first other text ends the reading and becomes the error
 * line. Operand counts, and options that need one another, are checked after the last word, when
 * all are known.
 */
#include "commands/command_line.h"

#include "commands/command_table.h"
#include "exchange/message_text/concat.h"
#include "calendar/version.h"
#include "platform/text/visible_text.h"

namespace bm {

namespace {

constexpr int kUsageStatus = 2;

std::string helpText() {
    std::string text =
        "Usage: brindlemark [-f FILE]                 the calendar\n"
        "       brindlemark [-f FILE] COMMAND ...     one command, without a terminal\n"
        "A desk calendar for the terminal that keeps short dated messages in a file,\n"
        "CAL.MSG in the current directory unless -f, BRINDLEMARK_FILE or the settings\n"
        "file ($XDG_CONFIG_HOME/brindlemark/config) names another.\n"
        "\n"
        "Commands (DATE is YYYY-MM-DD, today, tomorrow or yesterday; years 1899 to 2099):\n";
    for (const CommandEntry& entry : commandEntries()) {
        std::string usage = concat({"  ", entry.name, entry.operands.empty() ? "" : " ", entry.operands});
        // At least one blank follows each usage, and shorter ones are filled to 26 characters so
        // that the descriptions line up. "  today" has 7 characters and gets 19 blanks; a usage of
        // 30 grows to 31.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 26), ' ');
        text += concat({usage, entry.does, "\n"});
    }
    text +=
        "\n"
        "Options:\n"
        "  -f, --file FILE   the message file (overrides BRINDLEMARK_FILE)\n";
    for (const OptionEntry& option : optionEntries()) {
        // An option without a usage text is described on another option's line, as --to is on that
        // of --from.
        if (option.usage.empty()) continue;
        std::string usage = concat({"  ", option.usage});
        usage.resize(std::max<std::size_t>(usage.size() + 1, 20), ' ');
        text += concat({usage, option.does, "\n"});
    }
    text +=
        "  --help            print this text and exit\n"
        "  --version         print the version and exit\n"
        "\n"
        "Exit status: 0 done, 1 nothing matched (or an import or sync lost or set aside\n"
        "text), 2 usage error, 3 file error.\n";
    return text;
}

CommandLine usageError(const std::string& problem) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    // The words it names may be file names a script passes on: written out.
    line.text = concat({"brindlemark: ", visibleText(problem), "; try 'brindlemark --help'\n"});
    line.exitStatus = kUsageStatus;
    return line;
}

CommandLine printed(std::string text) {
    CommandLine line;
    line.action = CommandLine::Action::Print;
    line.text = std::move(text);
    return line;
}

// A command's own option, when `word` is one that this command takes.
bool takeCommandOption(const CommandEntry& entry, std::string_view word, Command& command) {
    for (const OptionEntry& option : optionEntries()) {
        // Options without a flag carry a value and are read in Reader::take. One that belongs only
        // to other commands is passed over too, so the caller reports that this command does not
        // have it.
        if (option.flag == nullptr || !(entry.options & option.option)) continue;
        if (word != option.word && (option.shortWord.empty() || word != option.shortWord)) continue;
        command.*option.flag = true;
        return true;
    }
    return false;
}

// Empty when the count fits. `show` without a date gives "too few arguments for 'show DATE'".
std::string operandProblem(const CommandEntry& entry, std::size_t count) {
    if (count >= entry.leastOperands && count <= entry.mostOperands) return {};
    return concat({count < entry.leastOperands ? "too few" : "too many", " arguments for '", entry.name,
                   entry.operands.empty() ? "" : " ", entry.operands, "'"});
}

// `next` is already past the word given to take(), so an option's value is words[next], and taking
// it must step `next` on. `entry` stays null until the command's name is read, and that decides
// how a plain word is understood.
struct Reader {
    std::span<const std::string_view> words;
    std::size_t next = 0;
    CommandLine line;
    const CommandEntry* entry = nullptr;
    bool optionsEnded = false;

    // Takes one word; a problem text when it cannot be taken.
    std::string take(std::string_view word) {
        // Tested before the command's name is looked for, so -f may stand on either side of it. A
        // later -f replaces an earlier one, and either replaces the variable's file.
        if (!optionsEnded && (word == "-f" || word == "--file")) {
            if (next == words.size()) return concat({"'", word, "' needs a file name"});
            line.messageFile = std::string(words[next++]);
            line.messageFileSource = SettingSource::Option;
            return {};
        }
        if (!optionsEnded && word.starts_with("--file=")) {
            line.messageFile = std::string(word.substr(7));
            line.messageFileSource = SettingSource::Option;
            return {};
        }
        if (entry == nullptr) return takeCommandName(word);
        line.command.words.emplace_back(word);
        // Words after "--" are operands whatever they begin with: in `add 1995-01-05 -- -f` the
        // last word is the text. Before the command's name "--" has no such meaning, and
        // takeCommandName refuses it.
        if (!optionsEnded && word == "--") return optionsEnded = true, std::string{};
        // For a command without the window option these words fall through to takeCommandOption,
        // which finds no flag for them and so refuses them.
        if (!optionsEnded && (word == "--from" || word == "--to") && (entry->options & kWindowOption)) {
            if (next == words.size()) return concat({"'", word, "' needs a date"});
            // Does not advance `next`: the line below reads the same word again and then steps
            // past it.
            line.command.words.emplace_back(words[next]);
            (word == "--from" ? line.command.from : line.command.to) = std::string(words[next++]);
            return {};
        }
        // A single "-" is not an option but an operand, which `add` lists as its way to read
        // stdin.
        if (!optionsEnded && word.size() > 1 && word.starts_with('-')) {
            if (takeCommandOption(*entry, word, line.command)) return {};
            return concat({"'", entry->name, "' has no option '", word, "'"});
        }
        line.command.operands.emplace_back(word);
        return {};
    }

    std::string takeCommandName(std::string_view word) {
        if (word.starts_with('-')) return concat({"unexpected argument '", word, "'"});
        entry = findCommand(word);
        if (entry == nullptr) return concat({"unknown command '", word, "'"});
        line.command.name = std::string(word);
        line.action = CommandLine::Action::RunCommand;
        return {};
    }
};

}  // namespace

CommandLine readCommandLine(std::span<const std::string_view> arguments, std::optional<std::string_view> fileVariable) {
    if (arguments.size() == 1 && arguments[0] == "--help") return printed(helpText());
    if (arguments.size() == 1 && arguments[0] == "--version") {
        return printed(concat({"brindlemark ", kProgramVersion, "\n"}));
    }
    for (const std::string_view word : arguments) {
        if (word == "--help" || word == "--version") return usageError(concat({"'", word, "' stands alone"}));
    }
    Reader reader{arguments, 0, {}, nullptr, false};
    // An empty variable counts as unset and leaves the default name. An empty name given with -f
    // does replace it, and is refused after the loop.
    if (fileVariable && !fileVariable->empty()) {
        reader.line.messageFile = std::string(*fileVariable);
        reader.line.messageFileSource = SettingSource::Variable;
    }
    while (reader.next < arguments.size()) {
        const std::string problem = reader.take(arguments[reader.next++]);
        if (!problem.empty()) return usageError(problem);
    }
    if (reader.line.messageFile.empty()) return usageError("the message file's name is empty");
    // Without a command name `entry` is still null and the action is still RunCalendar, so there
    // are no operands to count.
    if (reader.entry != nullptr) {
        const std::string problem = operandProblem(*reader.entry, reader.line.command.operands.size());
        if (!problem.empty()) return usageError(problem);
        const Command& command = reader.line.command;
        if ((command.from || command.to) && !command.expand) return usageError("'--from' and '--to' go with '--expand'");
    }
    return reader.line;
}

void chooseMessageFile(Settings& settings, const CommandLine& commandLine) {
    // A file named by option or variable wins. Otherwise a choice already read from the settings
    // file stays untouched, and anything else becomes the default.
    if (commandLine.messageFileSource != SettingSource::Default) {
        settings.file = {commandLine.messageFile, commandLine.messageFileSource, 0};
    } else if (settings.file.source != SettingSource::File) {
        settings.file = {kDefaultMessageFile, SettingSource::Default, 0};
    }
}

}  // namespace bm
