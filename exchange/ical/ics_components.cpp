#include "exchange/ical/ics_components.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace bm {

namespace {

// The name after `word` when the line begins with it (in any case), in capitals, without
// its line end.
std::optional<std::string> nameAfter(std::string_view line, std::string_view word) {
    if (line.size() < word.size()) return std::nullopt;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return std::nullopt;
    }
    std::string name(line.substr(word.size()));
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool equalsWord(std::string_view name, std::string_view word) {
    return name.size() == word.size() && nameAfter(name, word).has_value();
}

// The name a property's first line begins with: its letters, digits and hyphens, at most 64.
std::string_view propertyNameIn(std::string_view line) {
    std::size_t size = 0;
    while (size < line.size() && size < 64 &&
           (std::isalnum(static_cast<unsigned char>(line[size])) != 0 || line[size] == '-')) {
        ++size;
    }
    return line.substr(0, size);
}

struct Splitter {
    explicit Splitter(const std::function<void(ComponentText&&)>& hand) : take(hand) {}

    const std::function<void(ComponentText&&)>& take;
    int depth = 0;         // of BEGIN and END lines, never below none
    int counted = 0;       // as parseIcs counts it: an END too many counts below none
    int deepest = 0;
    std::size_t calendars = 0;
    bool inCalendar = false;  // the component at depth 1 is a VCALENDAR
    std::optional<ComponentText> open;
    int openedAt = 0;  // the depth the open component began at

    void begin(std::string name) {
        deepest = std::max(deepest, ++counted);
        ++depth;
        if (open) return;
        if (depth == 1 && name == "VCALENDAR") {
            inCalendar = true;
            ++calendars;
            return;
        }
        if (depth == 1 || (depth == 2 && inCalendar)) {
            open = ComponentText{std::move(name), {}, depth == 1 ? 0 : calendars, {}};
            openedAt = depth;
        }
    }

    // After the END line is taken: the component it closes is handed on.
    void end() {
        --counted;
        if (depth == 0) return;
        if (open && depth == openedAt) {
            take(std::move(*open));
            open.reset();
        }
        if (--depth == 0) inCalendar = false;
    }

    std::size_t propertyBytes = 0;  // of the property being read, so far
    std::string propertyName;       // in capitals
    bool propertyKeptWhole = true;
    bool propertyCut = false;

    // Adds the line to the open component, but not beyond kMaxPropertyBytes of a property.
    void append(std::string_view text) {
        if (!text.starts_with(' ') && !text.starts_with('\t')) {
            const std::string_view name = propertyNameIn(text);
            propertyKeptWhole = equalsWord(name, "RDATE") || equalsWord(name, "EXDATE");
            propertyBytes = 0;
            propertyName = name;
            for (char& c : propertyName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            propertyCut = false;
        }
        propertyBytes += text.size();
        if (propertyKeptWhole || propertyBytes <= kMaxPropertyBytes) {
            open->text += text;
            return;
        }
        const std::size_t over = std::min(propertyBytes - kMaxPropertyBytes, text.size());
        if (!propertyCut) {
            propertyCut = true;
            open->cut.push_back({propertyName, 0});
            if (over < text.size()) {
                open->text += text.substr(0, text.size() - over);
                open->text += "\r\n";
            }
        }
        open->cut.back().bytesLeftOut += over;
    }

    void line(std::string_view text) {
        std::optional<std::string> begun = nameAfter(text, "BEGIN:");
        if (begun) begin(std::move(*begun));
        if (open) append(text);
        if (!begun && nameAfter(text, "END:")) end();
    }
};

}  // namespace

int splitComponents(IcsLines& lines, const std::function<void(ComponentText&&)>& take) {
    Splitter splitter(take);
    while (const std::optional<std::string_view> line = lines.next()) splitter.line(*line);
    if (splitter.open) take(std::move(*splitter.open));
    return splitter.deepest;
}

}  // namespace bm
