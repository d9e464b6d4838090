// The preview of the selected day: which rows of a text it shows and where the cut falls,
// and that its rows are the message window's rows of the same text, cell for cell.
#include "shell/day_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_rig.h"
#include "shell/run.h"

namespace bm::test {
namespace {

std::string lines(int count, const std::string& word = "line") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += (i > 1 ? "\r\n" : "") + word + std::to_string(i);
    return text;
}

struct PreviewCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> rows;
};

TEST(PreviewRows, ShowWhatFitsAndCutTheLastWithThreeDots) {
    const PreviewCase cases[] = {
        {"empty", "", 70, {}},
        {"one line", "Taxes", 70, {"Taxes"}},
        {"wrapped", "aaa bbb ccc", 8, {"aaa bbb ", "ccc"}},
        {"eleven rows fit", lines(11), 70,
         {"line1", "line2", "line3", "line4", "line5", "line6", "line7", "line8", "line9", "line10", "line11"}},
        {"twelve rows: dots after the eleventh", lines(12), 70,
         {"line1", "line2", "line3", "line4", "line5", "line6", "line7", "line8", "line9", "line10", "line11..."}},
        {"a full last row gives way to the dots", lines(10) + "\r\n" + std::string(12, 'x') + " y", 12,
         {"line1", "line2", "line3", "line4", "line5", "line6", "line7", "line8", "line9", "line10",
          "xxxxxxxxx..."}},
        {"the blank before the dots goes", lines(10) + "\r\nabcd efg hij", 8,
         {"line1", "line2", "line3", "line4", "line5", "line6", "line7", "line8", "line9", "line10", "abcd..."}},
        {"empty lines count", "a\r\n\r\nb", 70, {"a", "", "b"}},
    };
    for (const PreviewCase& c : cases) EXPECT_EQ(previewRows(c.text, c.width), c.rows) << c.name;
}

std::string rowText(const Page& page, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(cellAt(page, row, c).ch);
    return text;
}

TEST(DayPreview, ShowsTheRowsTheMessageWindowShowsOfTheSameText) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "a sentence of words that runs on past the edge of the window, ";
    CalendarRig rig;
    rig.program.view.preview = true;
    rig.directory.write(kMessageFileName, messageFile({{"March 1, 1995", text.substr(0, 380)}}));
    Page preview{}, window{};
    rig.backend.pushText("n");
    rig.backend.pushCheckpoint([&] { preview = rig.shown(); });
    rig.backend.pushKey(13);
    rig.backend.pushCheckpoint([&] { window = rig.shown(); });
    runCalendar(rig.program);
    // The window's text box shows seven rows from row 16 on, columns 5 to 75, its scroll bar
    // on its right edge.
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(rowText(preview, kPreviewTop + row, kPreviewColumn, 71), rowText(window, 16 + row, 5, 71)) << row;
    }
    EXPECT_EQ(cellAt(window, 16, 76).ch, 0x18) << "the scroll bar stands right after the text's 71 columns";
    EXPECT_NE(rowText(preview, kPreviewTop, kPreviewColumn, 71), std::string(71, ' '));
}

}  // namespace
}  // namespace bm::test
