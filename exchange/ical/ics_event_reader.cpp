// The events of an iCalendar text read in passes, one top-level component at a time.
#include <vector>

#include "exchange/ical/bounded_parse.h"
#include "exchange/ical/ics_components.h"
#include "exchange/ical/ics_events.h"
#include "exchange/ical/ics_items.h"

namespace bm {

namespace {

// Components parsed under one holding back of libical's messages before their events are
// handed on (and with them what the caller writes meanwhile).
constexpr std::size_t kComponentsAtOnce = 32;

// Calls `each` for every VEVENT and VTODO in or under the component, in the order of the text.
template <class Each>
void forEachItem(icalcomponent* component, const Each& each) {
    const icalcomponent_kind kind = icalcomponent_isa(component);
    if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT) {
        each(component);
        return;
    }
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner != nullptr;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        forEachItem(inner, each);
    }
}

// Whether the text may hold an RRULE, RDATE or RECURRENCE-ID, the properties the first pass
// looks for: the others need no parsing there. Line ends and blanks are left out before
// looking, since a folded line may break a name anywhere.
bool mayRepeatOrOverride(std::string_view text) {
    std::string letters;
    letters.reserve(text.size());
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
        letters += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;  // ASCII only, as the names are
    }
    return letters.find("RRULE") != std::string::npos || letters.find("RDATE") != std::string::npos ||
           letters.find("RECURRENCE-ID") != std::string::npos;
}

// The TZID a zone's text gives itself: the value of its first TZID line.
std::string tzidOf(std::string_view zone) {
    for (std::size_t at = 0; at < zone.size();) {
        std::size_t end = zone.find('\n', at);
        if (end == std::string_view::npos) end = zone.size();
        std::string_view line = zone.substr(at, end - at);
        if (line.size() > 5 && (line[0] == 'T' || line[0] == 't') && (line[1] == 'Z' || line[1] == 'z') &&
            (line[2] == 'I' || line[2] == 'i') && (line[3] == 'D' || line[3] == 'd') && line[4] == ':') {
            line.remove_prefix(5);
            while (line.ends_with('\r')) line.remove_suffix(1);
            return std::string(line);
        }
        at = end + 1;
    }
    return {};
}

std::string cutReport(const CutProperty& cut) {
    return "its " + cut.name + " beyond its first " + std::to_string(kMaxPropertyBytes) + " bytes not read (" +
           std::to_string(cut.bytesLeftOut) + " bytes more)";
}

// Puts a parsed component under its calendar for as long as its items are read.
class Attached {
public:
    Attached(icalcomponent* calendar, icalcomponent* component) : calendar_(calendar), component_(component) {
        icalcomponent_add_component(calendar_, component_);
    }
    ~Attached() { icalcomponent_remove_component(calendar_, component_); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    icalcomponent* calendar_;
    icalcomponent* component_;
};

}  // namespace

struct IcsEventReader::State {
    State(IcsLines& text, const Expansion& expanding) : lines(text), expansion(expanding) {}

    IcsLines& lines;
    Expansion expansion;
    ItemsSeen found;
    std::vector<IcalComponentPtr> calendars;  // by calendar number: a VCALENDAR of its zones, or none
    IcalComponentPtr bare{icalcomponent_new(ICAL_VCALENDAR_COMPONENT)};  // for those without zones
    std::string refused;
    // What is left for the zones of the text (those of the first pass, then any inside a
    // component) and for the expansion of its repeating events. Each pass starts again with
    // what the zones of the first pass left, so that each takes the same decisions.
    WorkUnits zonesLeft = kZoneBudget;
    WorkUnits zoneBudget = kZoneBudget;
    WorkUnits expansionBudget = kExpansionBudget;

    void startPass() {
        lines.rewind();
        zoneBudget = zonesLeft;
        expansionBudget = kExpansionBudget;
    }

    icalcomponent* calendarOf(std::size_t number) const {
        return number < calendars.size() && calendars[number] ? calendars[number].get() : bare.get();
    }

    // Parses the component alone in a VCALENDAR, so that every bound of parseIcs holds for
    // it as for a whole text, and calls `each` for each of its items under its own calendar.
    // A refused component refuses the whole text.
    template <class Each>
    void readItems(const ComponentText& component, const Each& each) {
        const char* lineEnd = component.text.ends_with('\n') ? "" : "\r\n";
        const ParsedIcs parsed =
            parseIcs("BEGIN:VCALENDAR\r\n" + component.text + lineEnd + "END:VCALENDAR\r\n", zoneBudget);
        if (!parsed.refused.empty() && refused.empty()) refused = parsed.refused;
        if (!parsed.root || !refused.empty()) return;
        icalcomponent* item = icalcomponent_get_first_component(parsed.root.get(), ICAL_ANY_COMPONENT);
        if (item == nullptr) return;
        icalcomponent_remove_component(parsed.root.get(), item);
        const IcalComponentPtr owned(item);
        const Attached attached(calendarOf(component.calendar), item);
        forEachItem(item, each);
    }

    // The zones of each calendar, each zone parsed on its own and held to the budget of
    // their expansion; one past it is left out, and the events in it are skipped.
    void readZones() {
        std::vector<std::vector<std::string>> zones;  // by calendar number, each zone's text
        const int deepest = splitComponents(lines, [&](ComponentText&& component) {
            if (component.calendar >= zones.size()) zones.resize(component.calendar + 1);
            if (component.name == "VTIMEZONE") zones[component.calendar].push_back(std::move(component.text));
        });
        if (deepest > kMaxNesting) {
            refused = nestingRefusal();
            return;
        }
        for (const std::vector<std::string>& texts : zones) {
            if (texts.empty()) {
                calendars.emplace_back();
                continue;
            }
            IcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
            for (const std::string& text : texts) {
                const ParsedIcs parsed = parseIcs("BEGIN:VCALENDAR\r\n" + text + "END:VCALENDAR\r\n", zonesLeft);
                if (!parsed.refused.empty()) {
                    found.refusedZones.insert(tzidOf(text));
                    continue;
                }
                while (icalcomponent* zone = icalcomponent_get_first_component(parsed.root.get(), ICAL_ANY_COMPONENT)) {
                    icalcomponent_remove_component(parsed.root.get(), zone);
                    icalcomponent_add_component(calendar.get(), zone);
                }
            }
            calendars.push_back(std::move(calendar));
        }
    }

    void noteItems() {
        startPass();
        splitComponents(lines, [&](ComponentText&& component) {
            if (component.name == "VTIMEZONE" || !refused.empty() || !mayRepeatOrOverride(component.text)) return;
            readItems(component, [&](icalcomponent* item) { noteItem(item, found); });
        });
    }
};

IcsEventReader::IcsEventReader(IcsLines& lines, const Expansion& expansion)
    : state_(std::make_unique<State>(lines, expansion)) {
    const LibicalQuiet quiet;
    state_->readZones();
    if (state_->refused.empty()) state_->noteItems();
}

IcsEventReader::~IcsEventReader() = default;

const std::string& IcsEventReader::refused() const { return state_->refused; }

bool IcsEventReader::zonesLeftOut() const { return !state_->found.refusedZones.empty(); }

void IcsEventReader::forEach(const std::function<void(IcsEvent&&)>& take) {
    State& state = *state_;
    if (!state.refused.empty()) return;
    state.startPass();
    std::vector<ComponentText> waiting;
    std::vector<IcsEvent> ready;
    const auto handOn = [&] {
        {
            const LibicalQuiet quiet;
            for (const ComponentText& component : waiting) {
                if (!state.refused.empty()) break;
                state.readItems(component, [&](icalcomponent* item) {
                    IcsEvent event = readComponent(item, state.expansion, state.found, state.expansionBudget);
                    for (const CutProperty& cut : component.cut) event.notKept.push_back(cutReport(cut));
                    ready.push_back(std::move(event));
                });
            }
        }
        waiting.clear();
        if (!state.refused.empty()) ready.clear();
        for (IcsEvent& event : ready) take(std::move(event));
        ready.clear();
    };
    splitComponents(state.lines, [&](ComponentText&& component) {
        if (component.name == "VTIMEZONE" || !state.refused.empty()) return;
        waiting.push_back(std::move(component));
        if (waiting.size() == kComponentsAtOnce) handOn();
    });
    handOn();
}

IcsEvents readIcsEvents(std::string_view icsText, const Expansion& expansion) {
    TextLines lines(icsText);
    IcsEventReader reader(lines, expansion);
    IcsEvents read{{}, reader.refused(), reader.zonesLeftOut() ? kZoneRefusal : ""};
    reader.forEach([&](IcsEvent&& event) { read.events.push_back(std::move(event)); });
    if (!reader.refused().empty()) return {{}, reader.refused(), {}};
    return read;
}

}  // namespace bm
