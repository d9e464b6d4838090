#pragma once
// Message texts between the file and the shell: code page 437 with CR LF line breaks in the
// file, UTF-8 with LF line breaks on the command line and in iCalendar.

#include <string>
#include <string_view>

namespace bm {

struct StoredText {
    std::string bytes;       // CP437, CR LF line breaks
    std::u32string dropped;  // characters CP437 has no form for, in the order met
    std::size_t invalidBytes = 0;  // bytes that were no UTF-8 at all, dropped too
    bool lostSomething() const { return !dropped.empty() || invalidBytes > 0; }
};

// UTF-8 with LF, CR LF or CR line breaks, as a message text.
StoredText storedText(std::string_view utf8);
// A message text as UTF-8; every line break (CR LF, or a lone CR or LF) becomes one LF.
std::string shownText(std::string_view cp437);
// The characters `text` loses when it is cut at the text field's length (0 when it fits);
// cuts it.
std::size_t cutToTextField(std::string& text);
// A character as UTF-8, to name it in a report.
std::string utf8Of(char32_t character);

}  // namespace bm
