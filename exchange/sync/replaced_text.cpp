/*
 * Wraps a day's text as a calendar event and gets back the replaced text such an event carries.
 * Going out, the text passes through shownText and messageEvent, then the event takes the caller's
 * UID and, if given, the replaced text in escaped form. Coming back, the calendar is parsed and
 * the property's value decoded, so encoded and decoded have to stay inverses.
 */
#include "exchange/sync/replaced_text.h"

#include <cstring>

#include "exchange/ical/bounded_parse.h"
#include "exchange/ical/event_form.h"
#include "exchange/message_text/message_text.h"

namespace bm::sync {

namespace {

// The percent sign has to be escaped too: kept as it is, a text "%41" would come back as "A".
bool keptAsIs(unsigned char c) {
    return c >= 0x20 && c < 0x7f && std::strchr("%,;\\\"", c) == nullptr;
}

std::string encoded(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative and its shift would index before
        // kDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            out += c;
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xf];
        }
    }
    return out;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// None when the value is not of the encoded form.
std::optional<std::string> decoded(std::string_view value) {
    std::string out;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] != '%') {
            out += value[at];
            continue;
        }
        // "%4" has size 2, which 0 + 2 reaches, so it is refused; "%41" has size 3 and passes.
        if (at + 2 >= value.size()) return std::nullopt;
        const int high = digitValue(value[at + 1]);
        const int low = digitValue(value[at + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // "%3B" gives 3 and 11, and 3 << 4 | 11 is 59, the semicolon.
        out += static_cast<char>(high << 4 | low);
        at += 2;
    }
    return out;
}

}  // namespace

std::string ownEventCalendar(const Day& day, const std::string& text, const std::string& uid,
                             const std::optional<std::string>& replaced, std::time_t stamp) {
    IcalComponentPtr event = messageEvent({day, shownText(text)}, UidRule::DateOnly, stamp);
    // Overwrites the UID property already in the event, so the event doesn't end up with two.
    icalproperty_set_uid(icalcomponent_get_first_property(event.get(), ICAL_UID_PROPERTY), uid.c_str());
    if (replaced) {
        icalproperty* carried = icalproperty_new_x(encoded(*replaced).c_str());
        icalproperty_set_x_name(carried, kReplacedProperty);
        // From here the event owns the property and frees it.
        icalcomponent_add_property(event.get(), carried);
    }
    return calendarOpening() + icalText(event.get()) + std::string(kCalendarClosing);
}

std::optional<std::string> replacedTextOf(std::string_view ics) {
    if (ics.find(kReplacedProperty) == std::string_view::npos) return std::nullopt;
    WorkUnits zoneBudget = kZoneBudget;
    const ParsedIcs parsed = parseIcs(ics, zoneBudget);
    if (!parsed.root) return std::nullopt;
    icalcomponent* event = icalcomponent_isa(parsed.root.get()) == ICAL_VEVENT_COMPONENT
                               ? parsed.root.get()
                               : icalcomponent_get_first_component(parsed.root.get(), ICAL_VEVENT_COMPONENT);
    if (event == nullptr) return std::nullopt;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        // The first property of this name decides: if its value can't be decoded, the result is
        // none and later ones aren't tried.
        if (name != nullptr && value != nullptr && std::string_view(name) == kReplacedProperty) return decoded(value);
    }
    return std::nullopt;
}

}  // namespace bm::sync
