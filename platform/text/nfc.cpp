#include "platform/text/nfc.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "platform/errors/run_error.h"

namespace bm {

std::string nfc(std::string_view wellFormedUtf8) {
    if (wellFormedUtf8.empty()) return {};
    utf8proc_uint8_t* mapped = nullptr;
    // COMPOSE without COMPAT is NFC; STABLE keeps unassigned code points as they are.
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(wellFormedUtf8.data()),
                     static_cast<utf8proc_ssize_t>(wellFormedUtf8.size()), &mapped,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    // Well-formed input leaves only the failures of memory (no memory, or a length past it).
    if (length < 0) throw RunError(err::OutOfMemory);
    return {reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length)};
}

bool isLetter(char32_t codePoint) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO: return true;
        default: return false;
    }
}

}  // namespace bm
