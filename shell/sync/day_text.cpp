/*
 * Gives a sync the forms it compares and stores: a text cut and trimmed, its hash, and a day as a
 * ten-character name that can be parsed back.
 */
#include "shell/sync/day_text.h"

#include <charconv>
#include <cstdio>

#include "store/message_record.h"

namespace bm::sync {

std::string storedForm(std::string_view text) {
    return std::string(trimBlanks(text.substr(0, std::min(text.size(), kTextLength))));
}

// FNV-1a, its multiplication wrapping at 64 bits. The sync state keeps these hashes between syncs,
// so another formula would make unchanged days look changed.
std::uint64_t textHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A day without text has no hash, which stays distinct from the hash of an empty text.
std::optional<std::uint64_t> dayHash(const DayText& text) {
    if (!text) return std::nullopt;
    return textHash(*text);
}

std::string dayName(Day day) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return name;
}

std::optional<Day> parseDayName(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int year = 0;
    unsigned month = 0, day = 0;
    const auto number = [&](std::size_t at, std::size_t length, auto& out) {
        const char* end = text.data() + at + length;
        const auto [stop, error] = std::from_chars(text.data() + at, end, out);
        return error == std::errc{} && stop == end;
    };
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
    const Day parsed{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // Three readable numbers are not enough: 2023-02-30 gets this far and is refused here.
    if (!parsed.ok()) return std::nullopt;
    return parsed;
}

}  // namespace bm::sync
