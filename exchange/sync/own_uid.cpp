/*
 * Builds a day's own UIDs and recognises them again, accepting just the spellings ownUid gives for
 * numbers up to the maximum.
 */
#include "exchange/sync/own_uid.h"

#include <charconv>

#include "exchange/ical/event_form.h"

namespace bm::sync {

namespace {

// Must be the ending eventUid gives, since its length alone decides where the date stops.
constexpr std::string_view kDomain = "@brindlemark";
// Numbers beyond this are no own UID: they would come of a vdir no user keeps.
constexpr int kMaxNumber = 999;

}  // namespace

std::string ownUid(const Day& day, int number) {
    const std::string uid = eventUid({day, ""}, UidRule::DateOnly);
    if (number <= 1) return uid;
    const std::size_t date = uid.size() - kDomain.size();
    return uid.substr(0, date) + "-" + std::to_string(number) + uid.substr(date);
}

bool isOwnUid(const Day& day, std::string_view uid) {
    const std::string plain = ownUid(day);
    if (uid == plain) return true;
    const std::string_view date = std::string_view(plain).substr(0, plain.size() - kDomain.size());
    if (!uid.starts_with(date) || !uid.ends_with(kDomain)) return false;
    // Leaves at least two characters between date and domain, so the length taken below cannot
    // wrap.
    if (uid.size() <= date.size() + 1 + kDomain.size()) return false;
    const std::string_view middle = uid.substr(date.size(), uid.size() - date.size() - kDomain.size());
    // A leading zero is refused so that each number has one spelling: "-2" is accepted, "-02" is
    // not.
    if (middle[0] != '-' || middle.size() < 2 || middle[1] == '0') return false;
    int number = 0;
    const auto [end, error] = std::from_chars(middle.data() + 1, middle.data() + middle.size(), number);
    // Parsing stops at the first non-digit, so "-2x" fails on the end check; "-1" fails because
    // number 1 is the plain UID.
    return error == std::errc{} && end == middle.data() + middle.size() && number >= 2 && number <= kMaxNumber;
}

}  // namespace bm::sync
