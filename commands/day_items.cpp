#include "commands/day_items.h"

#include "commands/command_run.h"
#include "exchange/message_text/message_text.h"

namespace bm {

namespace {

// A line break and the width of "YYYY-MM-DD  ": further lines start at the text's column.
constexpr std::string_view kIndentedLineBreak = "\n            ";

}  // namespace

void writeDayItem(BlockOutput& out, const DatedMessage& day, bool nullItems, bool marked) {
    std::string& block = out.block();
    if (marked) block += kReverseVideo;
    block += isoDateText(day.date);
    if (marked) block += kReverseVideoOff;
    block += "  ";
    appendShownText(block, day.text, nullItems ? "\n" : kIndentedLineBreak);
    block += nullItems ? '\0' : '\n';
    out.appended();
}

}  // namespace bm
