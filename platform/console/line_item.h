#pragma once
// How a typed line becomes the one text item that line input returns.

#include <optional>
#include <string>
#include <string_view>

namespace bm {

// Leading blanks and tabs are skipped. A line beginning with a double quote gives the
// characters up to the closing quote; any other line gives all its characters with
// trailing blanks removed. Nothing when the line holds several items: a comma outside
// quotes, or anything but blanks after the closing quote.
std::optional<std::string> singleLineItem(std::string_view line);

}  // namespace bm
