/*
 * Writes a reply as one NUL-separated string and reads it back; the two functions must keep the
 * same order of parts.
 */
#include "exchange/message_text/latin_reply.h"

namespace bm {

std::string latinReplyOf(const LatinReply& reply) {
    std::string output = reply.utf8;
    for (const Transliteration& run : reply.runs) {
        output += '\0';
        output += run.from;
        output += '\0';
        output += run.to;
    }
    return output;
}

std::optional<LatinReply> readLatinReply(std::string_view output) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = output.find('\0', at);
        parts.push_back(output.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    // One text plus two parts a run makes an odd count: 3 parts are one run, 4 are refused. Empty
    // output is one empty part, so it reads as an empty text without runs.
    if (parts.size() % 2 != 1) return std::nullopt;
    LatinReply reply{std::string(parts[0]), {}};
    for (std::size_t i = 1; i < parts.size(); i += 2) reply.runs.push_back({std::string(parts[i]), std::string(parts[i + 1])});
    return reply;
}

}  // namespace bm
