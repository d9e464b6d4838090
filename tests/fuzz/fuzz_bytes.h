#pragma once
// A fuzzer's input read as a stream of small choices, and a loud stop on a broken rule
// (libFuzzer keeps the input of every abort as a crash).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bm::fuzz {

class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return position_ >= bytes_.size(); }
    // The next byte; 0 once the input is used up.
    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes_[position_++]); }
    // One byte mapped onto lowest..highest.
    int number(int lowest, int highest) { return lowest + byte() % (highest - lowest + 1); }
    bool flag() { return (byte() & 1) != 0; }
    // Up to `count` bytes, fewer at the end of the input.
    std::string_view take(std::size_t count) {
        const std::string_view part = bytes_.substr(std::min(position_, bytes_.size()), count);
        position_ += part.size();
        return part;
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

[[noreturn]] inline void fail(const char* rule) {
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

inline void require(bool holds, const char* rule) {
    if (!holds) fail(rule);
}

}  // namespace bm::fuzz
