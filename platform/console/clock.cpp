/*
 * Formats the system's local time, read afresh on each call, for the console's date and time.
 */
#include "platform/console/clock.h"

#include <ctime>

namespace bm {

namespace {

std::string localTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The longest form, mm-dd-yyyy, needs 11 bytes with its terminator.
    char text[16]{};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

std::string SystemClock::dateText() const { return localTimeText("%m-%d-%Y"); }
std::string SystemClock::timeText() const { return localTimeText("%H:%M:%S"); }

}  // namespace bm
