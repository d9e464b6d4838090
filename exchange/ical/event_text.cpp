#include "exchange/ical/event_text.h"

#include <string_view>

namespace bm {

namespace {

struct TitleAndBody {
    std::string title;
    std::optional<std::string> body;  // the lines after the title
};

TitleAndBody titleAndBody(const EventWords& words) {
    if (!words.description) return {words.summary, std::nullopt};
    const std::string& description = *words.description;
    const std::size_t lineBreak = description.find('\n');
    std::string_view firstLine = std::string_view(description).substr(0, lineBreak);
    // libical drops the blanks around a whole value, so the SUMMARY may have lost blanks
    // that end the DESCRIPTION's first line.
    const std::string_view unblanked = firstLine.substr(0, firstLine.find_last_not_of(' ') + 1);
    if (!words.summary.empty() && unblanked != words.summary) return {words.summary, description};
    std::optional<std::string> body;
    if (lineBreak != std::string::npos) body = description.substr(lineBreak + 1);
    return {std::string(firstLine), body};
}

}  // namespace

std::string continuedText(const std::string& text) { return "(continued) " + text; }

std::string eventText(const EventWords& words, const std::optional<ClockTimes>& clock) {
    const TitleAndBody parts = titleAndBody(words);
    std::string text;
    if (clock) {
        text = clock->start;
        if (clock->end) text += "-" + *clock->end;
        if (!parts.title.empty()) text += " ";
    }
    text += parts.title;
    if (!words.location.empty()) text += (text.empty() ? "@ " : " @ ") + words.location;
    if (parts.body) text += "\n" + *parts.body;
    return text;
}

}  // namespace bm
