#include <fcntl.h>
#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/system/file_descriptor.h"
#include "platform/text/visible_text.h"
#include "settings/settings.h"

namespace bm {

namespace {

// More than any settings file needs; a larger one is refused rather than read to its end.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// What the parse keeps between lines: the settings so far, the text not yet given to
// libinih, the number of the line it is on, and the first problem met.
struct ParseState {
    Settings& settings;
    std::optional<std::string_view> home;
    std::string_view rest;
    int line = 0;
    int problemLine = 0;
    std::string problem{};  // "key: what is wrong", without the place
};

std::optional<bool> switchValue(std::string_view value) {
    constexpr std::array<std::pair<std::string_view, bool>, 6> kWords{
        {{"on", true}, {"off", false}, {"yes", true}, {"no", false}, {"true", true}, {"false", false}}};
    for (const auto& [word, on] : kWords) {
        if (value == word) return on;
    }
    return std::nullopt;
}

// "'VALUE' is neither A nor B", built by appending (GCC 12 warns wrongly of an overlap in
// the sum of literals and a string).
std::string neither(std::string_view value, std::string_view choices) {
    std::string text = "'";
    text.append(value).append("' is neither ").append(choices);
    return text;
}

std::string setSwitch(Setting<bool>& setting, std::string_view value, int line) {
    const std::optional<bool> on = switchValue(value);
    if (!on) return neither(value, "on nor off");
    setting = {*on, SettingSource::File, line};
    return {};
}

std::string setStart(Setting<bool>& setting, std::string_view value, int line) {
    if (value != "today" && value != "first") return neither(value, "today nor first");
    setting = {value == "today", SettingSource::File, line};
    return {};
}

std::string setClock(Setting<bool>& setting, std::string_view value, int line) {
    if (value != "live" && value != "still") return neither(value, "live nor still");
    setting = {value == "live", SettingSource::File, line};
    return {};
}

std::string setFile(ParseState& state, std::string_view value) {
    if (value.empty()) return "needs a file name";
    std::string path(value);
    if (value == "~" || value.starts_with("~/")) {
        if (!state.home || state.home->empty()) return "~ stands for HOME, which is not set";
        path = std::string(*state.home) + path.substr(1);
    } else if (!value.starts_with('/')) {
        return neither(value, "absolute nor under ~/");
    }
    state.settings.file = {path, SettingSource::File, state.line};
    return {};
}

std::string setKey(ParseState& state, std::string_view key, std::string_view value) {
    Settings& settings = state.settings;
    if (key == "file") return setFile(state, value);
    if (key == "preview") return setSwitch(settings.preview, value, state.line);
    if (key == "start") return setStart(settings.startToday, value, state.line);
    if (key == "month-keys") return setSwitch(settings.monthKeys, value, state.line);
    if (key == "intro") return setSwitch(settings.intro, value, state.line);
    if (key == "dates-jump") return setSwitch(settings.datesJump, value, state.line);
    if (key == "find") return setSwitch(settings.find, value, state.line);
    if (key == "clock") return setClock(settings.liveClock, value, state.line);
    return "unknown key";
}

void noteProblem(ParseState& state, std::string problem) {
    if (!state.problem.empty()) return;
    state.problemLine = state.line;
    state.problem = std::move(problem);
}

int takeLine(void* user, const char* section, const char* key, const char* value) {
    auto& state = *static_cast<ParseState*>(user);
    if (section[0] != '\0') {
        noteProblem(state, std::string(key) + ": the settings stand outside any [" + section + "] section");
        return 1;
    }
    const std::string problem = setKey(state, key, value);
    if (!problem.empty()) noteProblem(state, std::string(key) + ": " + problem);
    return 1;
}

// Gives libinih one line at a time and counts them, so a problem names its line. A line
// longer than libinih takes is a problem of its own rather than two lines.
char* readLine(char* buffer, int size, void* user) {
    auto& state = *static_cast<ParseState*>(user);
    if (state.rest.empty()) return nullptr;
    ++state.line;
    const std::size_t end = state.rest.find('\n');
    const std::size_t length = end == std::string_view::npos ? state.rest.size() : end + 1;
    if (length < static_cast<std::size_t>(size)) {
        state.rest.copy(buffer, length);
        buffer[length] = '\0';
    } else {
        noteProblem(state, "the line is longer than " + std::to_string(size - 2) + " characters");
        buffer[0] = '\0';
    }
    state.rest.remove_prefix(length);
    return buffer;
}

struct SettingsText {
    bool found = false;
    std::string text;
    std::string unreadable;  // why a file that is there cannot be taken; empty when it can
};

// The settings file's text. It is opened without waiting, since a FIFO or a device under its
// name would block or never end, and read only when fstat says it is a plain file (a link to
// one, as dotfiles often are, is followed), up to a bound.
SettingsText readSettingsText(const std::string& path) {
    SettingsText read;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen() && errno == ENOENT) return read;
    read.found = true;
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0) {
        read.unreadable = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        read.unreadable = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a plain file";
    }
    if (!read.unreadable.empty()) return read;
    read.text.resize(kMaxSettingsBytes + 1);
    std::size_t got = 0;
    while (got < read.text.size()) {
        const ssize_t part = ::read(file.get(), read.text.data() + got, read.text.size() - got);
        if (part == 0) break;
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) return read.unreadable = std::strerror(errno), read;
        got += static_cast<std::size_t>(part);
    }
    read.text.resize(got);
    if (got > kMaxSettingsBytes) read.unreadable = "larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KiB";
    return read;
}

}  // namespace

std::string settingsPath(std::optional<std::string_view> configHome, std::optional<std::string_view> home) {
    if (configHome && configHome->starts_with('/')) return std::string(*configHome) + "/brindlemark/config";
    if (home && !home->empty()) return std::string(*home) + "/.config/brindlemark/config";
    return {};
}

SettingsRead readSettings(const std::string& path, std::optional<std::string_view> home) {
    SettingsRead read;
    read.settings.path = path;
    if (path.empty()) return read;
    const SettingsText file = readSettingsText(path);
    if (!file.unreadable.empty()) read.problem = visibleText(path + ": cannot be read: " + file.unreadable);
    if (!file.found || !file.unreadable.empty()) return read;
    read.settings.found = true;
    ParseState state{read.settings, home, file.text};
    const int syntaxLine = ini_parse_stream(readLine, &state, takeLine, &state);
    if (syntaxLine > 0 && (state.problem.empty() || syntaxLine < state.problemLine)) {
        read.problem = path + ":" + std::to_string(syntaxLine) + ": not a 'key = value' line";
    } else if (!state.problem.empty()) {
        read.problem = path + ":" + std::to_string(state.problemLine) + ": " + state.problem;
    }
    // The key, the value and the path are the file's and the environment's: written out.
    read.problem = visibleText(read.problem);
    return read;
}

}  // namespace bm
