#pragma once
// The lines of a .ics text written out by a test, each ended by CR LF.

#include <initializer_list>
#include <string>
#include <string_view>

namespace bm::test {

inline std::string icsLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) text += std::string(line) + "\r\n";
    return text;
}

}  // namespace bm::test
