#include "support/other_calendars.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace bm::test {

std::string otherCalendar(const std::string& name) {
    std::ifstream in(std::string(BRINDLEMARK_OTHER_CALENDARS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LocalZone::LocalZone(const char* zone) {
    if (const char* was = std::getenv("TZ")) saved_ = was;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

LocalZone::~LocalZone() {
    if (saved_) {
        ::setenv("TZ", saved_->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace bm::test
