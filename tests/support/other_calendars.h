#pragma once
// Files as other programs write them (tests/commands/other_calendars), and the local zone
// the tests that read their times set for as long as they run.

#include <optional>
#include <string>

namespace bm::test {

// The bytes of the named file of other programs' calendars.
std::string otherCalendar(const std::string& name);

// Sets TZ for its scope, and puts back what was there.
class LocalZone {
public:
    explicit LocalZone(const char* zone);
    ~LocalZone();
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace bm::test
