#pragma once
// Message texts between the file and the shell: code page 437 with CR LF line breaks in the
// file, UTF-8 with LF line breaks on the command line and in iCalendar.

#include <string>
#include <string_view>

#include "platform/text/cp437_text.h"

namespace bm {

// UTF-8 with LF, CR LF or CR line breaks as a message text (CR LF breaks), through the same
// mapping typed text takes; `dropped` names what has no form in CP437, and a blank it leaves
// doubled or at a line's start or end goes with it (`droppedAt` then no longer applies).
Cp437Text storedText(std::string_view utf8);
// A message text as UTF-8; every line break (CR LF, or a lone CR or LF) becomes one LF, or
// `lineBreak` where given.
std::string shownText(std::string_view cp437, std::string_view lineBreak = "\n");
// The same, appended to `utf8`.
void appendShownText(std::string& utf8, std::string_view cp437, std::string_view lineBreak);
// The characters `text` loses when it is cut at the text field's length (0 when it fits);
// cuts it.
std::size_t cutToTextField(std::string& text);

}  // namespace bm
