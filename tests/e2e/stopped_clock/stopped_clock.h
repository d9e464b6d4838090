#pragma once
// The date and time the stopped-clock calendar always shows.

namespace bm::test {

inline constexpr const char* kStoppedDate = "12-31-2026";  // a Thursday; December 1 is a Tuesday
inline constexpr const char* kStoppedTime = "10:20:30";

}  // namespace bm::test
