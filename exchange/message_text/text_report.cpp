/*
 * Puts into words what a text's conversion dropped or transliterated and what a cut took off. The
 * reports share counted() for their numbers, and characters from the text pass through visibleText
 * before they are quoted.
 */
#include "exchange/message_text/text_report.h"

#include "platform/text/utf8_writer.h"
#include "platform/text/visible_text.h"
#include "exchange/message_text/concat.h"
#include "store/message_record.h"

namespace bm {

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    // Only exactly 1 takes the singular; 0 gives the plural word.
    return concat({std::to_string(count), " ", count == 1 ? one : many});
}

std::string droppedReport(const Cp437Text& text) {
    if (text.dropped.empty()) return {};
    std::string report = concat(
        {counted(text.dropped.size(), "character", "characters"), " without a form in code page 437 dropped ("});
    for (std::size_t i = 0; i < text.dropped.size(); ++i) report += concat({i ? " " : "", visibleText(utf8Of(text.dropped[i]))});
    return report + ")";
}

std::string transliteratedReport(const Cp437Text& text) {
    if (text.transliterated.empty()) return {};
    std::string report = "written in Latin:";
    for (const Transliteration& run : text.transliterated) {
        // The first run is told by its address, so `run` must stay a reference: a copy would put a
        // comma before the first one too.
        report += concat({&run == &text.transliterated.front() ? " \"" : ", \"", visibleText(run.from), "\" as \"",
                          visibleText(run.to), "\""});
    }
    return report;
}

std::string cutReport(std::size_t cut) {
    if (cut == 0) return {};
    return concat({counted(cut, "character", "characters"), " beyond ", std::to_string(kTextLength), " cut"});
}

}  // namespace bm
