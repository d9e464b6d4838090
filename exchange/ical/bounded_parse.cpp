#include "exchange/ical/bounded_parse.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace bm {

namespace {

bool startsWithWord(std::string_view line, std::string_view word) {
    if (line.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = line[i] >= 'a' && line[i] <= 'z' ? static_cast<char>(line[i] - 'a' + 'A') : line[i];
        if (c != word[i]) return false;
    }
    return true;
}

// The deepest nesting of BEGIN and END lines; a folded line goes on after a blank or a
// tab, so it never begins with either.
int nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        if (startsWithWord(line, "BEGIN:")) {
            deepest = std::max(deepest, ++depth);
        } else if (startsWithWord(line, "END:")) {
            --depth;
        }
        at = end + 1;
    }
    return deepest;
}

// Hands libical the text a piece at a time. libical's own reader of a string looks for
// the end of the line again for every piece of it, which costs the square of a long line.
struct TextPieces {
    const char* at;
    const char* end;
};

char* nextPiece(char* out, std::size_t size, void* data) {
    auto& text = *static_cast<TextPieces*>(data);
    if (text.at >= text.end || size < 2) return nullptr;
    std::size_t take = std::min(static_cast<std::size_t>(text.end - text.at), size - 1);
    if (const void* lineEnd = std::memchr(text.at, '\n', take)) {
        take = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - text.at) + 1;
    }
    std::memcpy(out, text.at, take);
    out[take] = '\0';
    text.at += take;
    return out;
}

// Real zones change twice a year at most, on a day of a month at a set time: a rule that
// repeats more often, or at more than one time of its day, is no zone's.
bool zoneRuleBounded(const icalrecurrencetype& rule) {
    return rule.freq == ICAL_YEARLY_RECURRENCE && rule.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX &&
           rule.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX && rule.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// A zone's rules; true for any other component. libical finds an event's zone by looking
// up through the event's parents, so a zone counts wherever it stands.
bool zoneBounded(icalcomponent* component) {
    if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT) return true;
    for (icalcomponent* part = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); part != nullptr;
         part = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        for (icalproperty* rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); rule != nullptr;
             rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            if (!zoneRuleBounded(icalproperty_get_rrule(rule))) return false;
        }
    }
    return true;
}

bool unset(const short* part) { return part[0] == ICAL_RECURRENCE_ARRAY_MAX; }

// libical steps a rule by its frequency until a step matches every part of it: a rule by
// the second or the minute limited to days that never come (BYMONTH=2;BYMONTHDAY=30) takes
// billions of steps to find nothing. Such a rule limited to some days is no calendar's.
bool eventRuleBounded(const icalrecurrencetype& rule) {
    if (rule.freq != ICAL_SECONDLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE) return true;
    return unset(rule.by_day) && unset(rule.by_month_day) && unset(rule.by_year_day) && unset(rule.by_week_no) &&
           unset(rule.by_month) && unset(rule.by_set_pos);
}

// The component's own rules, unless it is a part of a zone (which zoneBounded holds).
bool eventRulesBounded(icalcomponent* component) {
    const icalcomponent_kind kind = icalcomponent_isa(component);
    if (kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT) return true;
    for (icalproperty* rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule != nullptr;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        if (!eventRuleBounded(icalproperty_get_rrule(rule))) return false;
    }
    return true;
}

// Whether `holds` holds for the component and every one under it, at any depth (which the
// nesting bound keeps small).
bool everyComponent(icalcomponent* component, bool (*holds)(icalcomponent*)) {
    if (!holds(component)) return false;
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner != nullptr;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (!everyComponent(inner, holds)) return false;
    }
    return true;
}

}  // namespace

LibicalQuiet::LibicalQuiet() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
}

LibicalQuiet::~LibicalQuiet() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

std::string nestingRefusal() { return "components nested more than " + std::to_string(kMaxNesting) + " deep"; }

ParsedIcs parseIcs(std::string_view text) {
    ParsedIcs parsed;
    if (nestingDepth(text) > kMaxNesting) {
        parsed.refused = nestingRefusal();
        return parsed;
    }
    icalerror_set_errors_are_fatal(0);
    TextPieces pieces{text.data(), text.data() + text.size()};
    icalparser* parser = icalparser_new();
    if (parser == nullptr) throw std::bad_alloc();
    icalparser_set_gen_data(parser, &pieces);
    parsed.root.reset(icalparser_parse(parser, nextPiece));
    icalparser_free(parser);
    if (parsed.root && !everyComponent(parsed.root.get(), zoneBounded)) {
        parsed.root.reset();
        parsed.refused = "a time zone (VTIMEZONE) whose rule repeats more often than once a year";
    } else if (parsed.root && !everyComponent(parsed.root.get(), eventRulesBounded)) {
        parsed.root.reset();
        parsed.refused = "a rule (RRULE) by the second or minute limited to certain days";
    }
    return parsed;
}

}  // namespace bm
