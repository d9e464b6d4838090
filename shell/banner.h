#pragma once
// Block letters five lines high, drawn with the double-line box characters of code page 437.

#include <array>
#include <string>
#include <string_view>

namespace bm {

inline constexpr int kBannerHeight = 5;
inline constexpr int kSmallBannerWidth = 30;
inline constexpr int kLargeBannerWidth = 62;

using BannerLines = std::array<std::string, kBannerHeight>;

// `word` (capitals of D E S K C A L N R) as CP437 lines of exactly `width` characters, the
// letters centred with a blank at each end. A word too wide for `width` is cut on the right.
BannerLines bannerLines(std::string_view word, int width);

}  // namespace bm
