#include <ini.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "settings/settings.h"

namespace bm {

namespace {

// What the parse keeps between lines: the settings so far, the number of the line libinih
// is on, and the first problem met.
struct ParseState {
    Settings& settings;
    std::optional<std::string_view> home;
    std::FILE* file = nullptr;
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
    if (std::fgets(buffer, size, state.file) == nullptr) return nullptr;
    ++state.line;
    const std::size_t length = std::strlen(buffer);
    if (length + 1 == static_cast<std::size_t>(size) && buffer[length - 1] != '\n' && !std::feof(state.file)) {
        noteProblem(state, "the line is longer than " + std::to_string(size - 2) + " characters");
        for (int ch = 0; ch != '\n' && ch != EOF;) ch = std::fgetc(state.file);
        buffer[0] = '\0';
    }
    return buffer;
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
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "re"), std::fclose);
    if (!file) {
        if (errno != ENOENT) read.problem = path + ": cannot be read: " + std::strerror(errno);
        return read;
    }
    read.settings.found = true;
    ParseState state{read.settings, home, file.get()};
    const int syntaxLine = ini_parse_stream(readLine, &state, takeLine, &state);
    if (std::ferror(file.get())) {
        read.problem = path + ": cannot be read: " + std::strerror(errno);
    } else if (syntaxLine > 0 && (state.problem.empty() || syntaxLine < state.problemLine)) {
        read.problem = path + ":" + std::to_string(syntaxLine) + ": not a 'key = value' line";
    } else if (!state.problem.empty()) {
        read.problem = path + ":" + std::to_string(state.problemLine) + ": " + state.problem;
    }
    return read;
}

}  // namespace bm
