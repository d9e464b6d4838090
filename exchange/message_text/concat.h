#pragma once
// Texts joined into one, sized once. (GCC 12 at -O2 takes a literal + std::string for an
// overlapping copy and warns; appending to one string is plain.)

#include <initializer_list>
#include <string>
#include <string_view>

namespace bm {

inline std::string concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) text += part;
    return text;
}

}  // namespace bm
