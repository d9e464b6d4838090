#include "support/golden_screen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/text/cp437.h"

namespace bm::test {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kUpdateVariable = "BRINDLEMARK_UPDATE_GOLDEN";

std::string ruler() {
    std::string tens = "  |", units = "  |";
    for (int column = 1; column <= kColumns; ++column) {
        tens += column % 10 == 0 ? static_cast<char>('0' + column / 10 % 10) : ' ';
        units += static_cast<char>('0' + column % 10);
    }
    return tens + "|\n" + units + "|\n";
}

std::string rowLabel(int row) {
    std::string label = std::to_string(row);
    label.insert(0, 2 - label.size(), ' ');
    return label + '|';
}

// One section: its heading, the ruler, then a line per row with a character per cell.
template <typename CellText>
std::string grid(std::string_view heading, const Page& page, CellText cellText) {
    std::string text = std::string(heading) + "\n" + ruler();
    for (int row = 1; row <= kRows; ++row) {
        text += rowLabel(row);
        for (const Cell& cell : page[static_cast<std::size_t>(row - 1)]) text += cellText(cell);
        text += "|\n";
    }
    return text;
}

bool anyBlinks(const Page& page) {
    for (const PageRow& row : page) {
        for (const Cell& cell : row) {
            if (cell.blink) return true;
        }
    }
    return false;
}

std::string hexDigit(int value) { return std::string(1, kHexDigits.at(static_cast<std::size_t>(value))); }

std::filesystem::path goldenPath(std::string_view name) {
    return std::filesystem::path(BRINDLEMARK_GOLDEN_DIR) / (std::string(name) + ".txt");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "line 12 (text row 9), line 39 (foreground row 9)": where two screens part ways.
std::string differingLines(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = linesOf(expected), b = linesOf(actual);
    std::string where;
    std::string section;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string& line = i < b.size() ? b[i] : a[i];
        if (line.find('|') == std::string::npos) section = line;
        if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
        where += (where.empty() ? "" : ", ") + std::string("line ") + std::to_string(i + 1);
        if (line.size() > 2 && line[2] == '|' && line[1] != ' ') where += " (" + section + " row " + line.substr(0, 2) + ")";
    }
    return where;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool updating() {
    const char* value = std::getenv(kUpdateVariable.data());
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

std::string screenText(std::string_view title, const Page& page, const CursorState& cursor) {
    std::string text = "# " + std::string(title) + "\n";
    text += grid("text", page, [](const Cell& cell) { return std::string(cp437GlyphUtf8(cell.ch)); });
    text += grid("foreground", page, [](const Cell& cell) { return hexDigit(cell.fg); });
    text += grid("background", page, [](const Cell& cell) { return hexDigit(cell.bg); });
    if (anyBlinks(page)) text += grid("blink", page, [](const Cell& cell) { return cell.blink ? "*" : "."; });
    if (cursor.visible) {
        text += "cursor row " + std::to_string(cursor.row) + " column " + std::to_string(cursor.column) + "\n";
    } else {
        text += "cursor hidden\n";
    }
    return text;
}

::testing::AssertionResult matchesGolden(std::string_view name, const std::string& screen) {
    const std::filesystem::path path = goldenPath(name);
    if (updating()) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << screen;
        return ::testing::AssertionSuccess() << "wrote " << path.string();
    }
    if (!std::filesystem::exists(path)) {
        return ::testing::AssertionFailure() << "no golden screen " << path.string() << "; this run shows:\n"
                                             << screen << "write it with " << kUpdateVariable
                                             << "=1 and review it before committing";
    }
    const std::string expected = readFile(path);
    if (expected == screen) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the screen differs from " << path.string() << " at " << differingLines(expected, screen)
           << "\n--- expected\n" << expected << "--- actual\n" << screen
           << "If the new screen is the intended behaviour, regenerate with " << kUpdateVariable
           << "=1 ctest -R GoldenScreens and review the change of the golden file.";
}

}  // namespace bm::test
