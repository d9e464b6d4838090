#pragma once
// Runs of whole lines in a message text (CP437, CR LF breaks): what an import finds of the
// texts it wrote before, and takes out or puts in their place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

// What is kept of a text to find it again: the hash of its bytes and how many lines it has.
struct LineBlock {
    std::uint64_t hash = 0;
    std::size_t lines = 0;
    bool operator==(const LineBlock&) const = default;
};

LineBlock lineBlockOf(std::string_view text);

// The bytes [begin, end) of a run of whole lines.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The last run of whole lines of `message` whose bytes have the block's hash.
std::optional<LineSpan> findBlock(std::string_view message, const LineBlock& block);

// True when `message` holds `lines` as a run of whole lines; also when the message ends, at
// the field's length, in the start of `lines` (they were cut there) or in `lines` without
// their trailing blanks (which the record does not keep).
bool holdsLines(std::string_view message, std::string_view lines);

// The run of lines replaced by `lines`; an empty `lines` takes the run out with its line break.
void replaceLines(std::string& message, const LineSpan& span, std::string_view lines);

}  // namespace bm
