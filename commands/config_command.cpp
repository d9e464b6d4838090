// config: the settings file this run read and the value of every setting, with where it came from.
#include <ostream>

#include "commands/commands.h"
#include "platform/text/visible_text.h"

namespace bm {

namespace {

// The line number matters only for a setting from the file; the other sources ignore it.
std::string sourceText(SettingSource source, int line) {
    switch (source) {
        case SettingSource::Default: return "default";
        case SettingSource::File: return "settings file, line " + std::to_string(line);
        case SettingSource::Variable: return std::string(kMessageFileVariable);
        case SettingSource::Option: return "option -f";
    }
    return {};
}

// The caller passes the value as text and the setting only supplies its origin, so one template
// serves settings of different types.
template <typename T>
void printSetting(std::ostream& out, std::string_view key, std::string_view value, const Setting<T>& setting) {
    std::string shown = std::string(key) + " = " + visibleText(value);
    // Pads to column 32, or by two blanks when the text is longer: "preview = on" has 12
    // characters and gets 20 blanks, while a text of 40 gets 2.
    shown.resize(std::max<std::size_t>(shown.size() + 2, 32), ' ');
    out << shown << '(' << sourceText(setting.source, setting.line) << ")\n";
}

std::string_view onOff(const Setting<bool>& setting) { return setting.value ? "on" : "off"; }

}  // namespace

// Only reports what run.settings already holds, so it succeeds without a settings file too. The
// list is written out by hand: a new setting needs its own line here.
int runConfig(CommandRun& run, const Command&) {
    const Settings& settings = run.settings;
    if (settings.path.empty()) {
        run.out << "settings file: none (neither XDG_CONFIG_HOME nor HOME is set)\n";
    } else {
        // The path is shown even when no file was found there, so the user sees which place was
        // meant.
        run.out << "settings file: " << visibleText(settings.path) << (settings.found ? "" : " (not found)") << "\n";
    }
    printSetting(run.out, "file", settings.file.value, settings.file);
    printSetting(run.out, "preview", onOff(settings.preview), settings.preview);
    printSetting(run.out, "start", settings.startToday.value ? "today" : "first", settings.startToday);
    printSetting(run.out, "month-keys", onOff(settings.monthKeys), settings.monthKeys);
    printSetting(run.out, "intro", onOff(settings.intro), settings.intro);
    printSetting(run.out, "dates-jump", onOff(settings.datesJump), settings.datesJump);
    printSetting(run.out, "find", onOff(settings.find), settings.find);
    printSetting(run.out, "clock", settings.liveClock.value ? "live" : "still", settings.liveClock);
    return status::kDone;
}

}  // namespace bm
