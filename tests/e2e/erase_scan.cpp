/*
 * Walks the bytes from one CSI sequence to the next, remembering only whether the last SGR reset
 * the colours, and collects the erasures met while it had not.
 */
#include "e2e/erase_scan.h"

namespace bm::test {

std::vector<std::string> erasuresInColour(std::string_view bytes) {
    std::vector<std::string> found;
    bool defaultColours = true;  // what a terminal starts with
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
        // A sequence cut off by the end of the bytes is not reported.
        if (end >= bytes.size()) break;
        const std::string_view parameters = bytes.substr(at + 2, end - at - 2);
        const char final = bytes[end];
        if (final == 'm') {
            // Only ESC[m and ESC[0m count as a reset; ESC[0;44m does not.
            defaultColours = parameters.empty() || parameters == "0";
        } else if ((final == 'X' || final == 'K' || final == 'J') && !defaultColours &&
                   parameters.find_first_of("?>") == std::string_view::npos) {
            found.emplace_back(bytes.substr(at, end - at + 1));
        }
    }
    return found;
}

}  // namespace bm::test
