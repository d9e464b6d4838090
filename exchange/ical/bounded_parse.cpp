#include "exchange/ical/bounded_parse.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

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

// Whether the changes of the zone's parts stay within `budget`, which keeps what is left.
bool zonePartsBounded(icalcomponent* zone, WorkUnits& budget) {
    for (icalcomponent* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part != nullptr;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(part);
        for (icalproperty* rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); rule != nullptr;
             rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            RuleWalk walk(icalproperty_get_rrule(rule), start, budget);
            while (const std::optional<icaltimetype> change = walk.next()) {
                if (change->year > kZoneLastYear) break;
            }
            if (walk.budgetEnded()) return false;
        }
    }
    return true;
}

// The changes of a zone's rules as libical expands them, from each part's DTSTART to
// kZoneLastYear, within what is left of `budget` and kMaxZoneWork; false past either.
bool zoneBounded(icalcomponent* zone, WorkUnits& budget) {
    WorkUnits share = std::min(budget, kMaxZoneWork);
    const WorkUnits given = share;
    const bool bounded = zonePartsBounded(zone, share);
    budget -= given - share;
    return bounded;
}

// Whether every zone in or under the component, at any depth (which the nesting bound keeps
// small), is bounded. libical finds an event's zone among the zones directly under each of
// the event's parents, whatever they are, so a zone counts wherever it stands: inside
// another zone or one of its parts as well.
bool zonesBounded(icalcomponent* component, WorkUnits& budget) {
    if (icalcomponent_isa(component) == ICAL_VTIMEZONE_COMPONENT && !zoneBounded(component, budget)) return false;
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner != nullptr;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (!zonesBounded(inner, budget)) return false;
    }
    return true;
}

// Whether a TZID names a path out of the system's zone folder: libical opens the folder's
// path joined with a TZID it finds no zone for, and would read any file (or wait on a FIFO
// for ever) that a name with a ".." part leads it to.
bool leavesZoneFolder(std::string_view tzid) {
    for (std::size_t at = 0; at <= tzid.size();) {
        std::size_t end = tzid.find('/', at);
        if (end == std::string_view::npos) end = tzid.size();
        if (tzid.substr(at, end - at) == "..") return true;
        at = end + 1;
    }
    return false;
}

// Whether every TZID of the properties in or under the component stays inside the zone folder.
bool zoneNamesInFolder(icalcomponent* component) {
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property != nullptr;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        for (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER); tzid != nullptr;
             tzid = icalproperty_get_next_parameter(property, ICAL_TZID_PARAMETER)) {
            const char* name = icalparameter_get_tzid(tzid);
            if (name != nullptr && leavesZoneFolder(name)) return false;
        }
    }
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner != nullptr;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (!zoneNamesInFolder(inner)) return false;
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

ParsedIcs parseIcs(std::string_view text, WorkUnits& zoneBudget) {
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
    if (parsed.root && !zoneNamesInFolder(parsed.root.get())) {
        parsed.root.reset();
        parsed.refused = kZoneNameRefusal;
    } else if (parsed.root && !zonesBounded(parsed.root.get(), zoneBudget)) {
        parsed.root.reset();
        parsed.refused = kZoneRefusal;
    }
    return parsed;
}

}  // namespace bm
