#pragma once
// The user's settings: the file $XDG_CONFIG_HOME/brindlemark/config (~/.config/brindlemark/config
// when the variable is unset or not absolute), INI lines `key = value` read by libinih. Every
// setting has a value and says where it came from; a setting the file leaves out keeps the
// calendar as it always was.

#include <optional>
#include <string>
#include <string_view>

namespace bm {

enum class SettingSource { Default, File, Variable, Option };

template <typename T>
struct Setting {
    T value{};
    SettingSource source = SettingSource::Default;
    int line = 0;  // its line in the settings file when it came from there
};

struct Settings {
    std::string path;            // the settings file looked for; empty when neither variable leads to one
    bool found = false;          // it existed and was read
    Setting<std::string> file;   // the message file the file names (after ~ expansion)
    Setting<bool> preview;       // the selected day's message below the grid
    Setting<bool> startToday;    // the first month view selects today, not day 1
    Setting<bool> monthKeys;     // PgUp, PgDn, Home and the wheel move by month
    Setting<bool> intro{true};   // the title screen and the instructions question at start
    Setting<bool> datesJump;     // ENTER in the dates window shows that date's month
    Setting<bool> find;          // / finds a day by its message, F3 and Shift+F3 again
    Setting<bool> liveClock;     // the clock panel's time drawn again every second
};

struct SettingsRead {
    Settings settings;
    std::string problem;  // one line naming the file, the line and the key; empty when all was read
};

// The settings file's path from XDG_CONFIG_HOME and HOME as the environment gives them.
std::string settingsPath(std::optional<std::string_view> configHome, std::optional<std::string_view> home);

// Reads the file at `path`; a missing file (or an empty path) is no problem and leaves every
// setting at its default. `home` stands for a leading ~ of `file`.
SettingsRead readSettings(const std::string& path, std::optional<std::string_view> home);

}  // namespace bm
