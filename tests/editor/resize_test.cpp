// The resize handler: the text box follows the window's size, as the user changes it with
// the keyboard, and a client area without width or height leaves the boxes alone.

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/message_window_commands.h"
#include "message_window_fixture.h"

namespace bm::test {
namespace {

// The scan codes of Ctrl+F1 to Ctrl+F10 are consecutive, so F8 is seven past F1.
constexpr std::uint8_t kSizeKey = scan::CtrlF1 + 7;  // Ctrl+F8

class ResizeTest : public MessageWindowTest {
protected:
    void SetUp() override {
        useMessageFile("");
        selectDay(kEmptyDay);
    }
};

TEST_F(ResizeTest, ShrinkingTheWindowRefitsTheTextBoxAndItsWrapping) {
    pressExtended(kSizeKey);
    // 25 steps left and 2 up take the client area from 73 x 9 to 48 x 7; ENTER then ends the
    // sizing, so that the typed words go into the text box.
    for (int i = 0; i < 25; ++i) pressExtended(scan::Left);
    for (int i = 0; i < 2; ++i) pressExtended(scan::Up);
    press(13);
    std::string words;
    for (int i = 0; i < 10; ++i) words += "word ";  // 50 characters: 9 words fit in 46 columns
    type(words);
    check([&] {
        // 50 x 10 from column 3, row 13: client 48 x 7, text box border on its edges.
        EXPECT_EQ(window().clientWidth(), 48);
        EXPECT_EQ(window().clientHeight(), 7);
        const Page& page = screen();
        EXPECT_EQ(cellAt(page, 13, 52), (Cell{0xBF, 0, 7}));
        // Row 22 is the last of ten rows from 13, column 52 the last of fifty from 3.
        EXPECT_EQ(cellAt(page, 22, 52).ch, 254);
        // The frame takes row 13 and the menu bar row 14, so the client area covers rows 15-21 and
        // columns 4-51. The box's border uses its outer cells and leaves 46 columns of text on
        // rows 16-20.
        EXPECT_EQ(textAt(page, 15, 4, 48), "\xDA" + std::string(46, '\xC4') + "\xBF");
        EXPECT_EQ(textAt(page, 21, 4, 48), "\xC0" + std::string(46, '\xC4') + "\xD9");
        // The scroll arrows stand on the right border, at the first and last text row.
        EXPECT_EQ(cellAt(page, 16, 51), (Cell{24, 0, 15}));
        EXPECT_EQ(cellAt(page, 20, 51), (Cell{25, 0, 15}));
        // Nine words with their blanks take 45 columns and the 46th stays blank. The tenth would
        // end in column 49, so it wraps whole to the next row.
        EXPECT_EQ(textAt(page, 16, 5, 46), words.substr(0, 45) + " ");
        EXPECT_EQ(textAt(page, 17, 5, 5), "word ");
        // The calendar's backdrop shows where the window was.
        EXPECT_EQ(cellAt(page, 23, 60), (Cell{' ', 7, 0}));
    });
    press(27);
    runWindow();
}

// A window that only reports a client size and records where its text boxes are moved.
class FakeTextBox final : public TextBox {
public:
    const std::string& text() const override { return text_; }
    void setText(std::string text) override { text_ = std::move(text); }
    int selStart() const override { return 0; }
    void setSelStart(int) override {}
    int selLength() const override { return 0; }
    void setSelLength(int) override {}
    std::string selText() const override { return {}; }
    void setSelText(std::string) override {}
    bool visible() const override { return true; }
    void setVisible(bool) override {}
    // Each call adds one entry, so a repeated move shows up as well as a wrong one.
    void move(int left, int top, int width, int height) override { moves.push_back({left, top, width, height}); }

    std::vector<std::vector<int>> moves;

private:
    std::string text_;
};

// Asking for a list box or a menu item throws, which fails the test if the resize handler reaches
// for more than text boxes and the client size.
class SizedWindow final : public Window {
public:
    SizedWindow(int width, int height) : width_(width), height_(height) {}
    const std::string& name() const override { return name_; }
    // The name is ignored; at() throws for an index other than 0 or 1.
    TextBox& textBox(std::string_view, int index) override { return boxes.at(static_cast<std::size_t>(index)); }
    ListBox& listBox(std::string_view) override { throw std::logic_error("no list box"); }
    MenuItem& menuItem(std::string_view, int) override { throw std::logic_error("no menu"); }
    int clientWidth() const override { return width_; }
    int clientHeight() const override { return height_; }
    void resize(int, int) override {}

    std::array<FakeTextBox, 2> boxes;

private:
    // name() returns a reference, so the name needs a string that lives as long as the window.
    std::string name_ = kMessageWindow;
    int width_, height_;
};

struct ClientCase {
    int width, height;
    bool moved;
};

class ResizeHandlerTest : public ::testing::TestWithParam<ClientCase> {};

TEST_P(ResizeHandlerTest, BothElementsFillTheClientAreaUnlessItIsEmpty) {
    const ClientCase& c = GetParam();
    SizedWindow window(c.width, c.height);
    resizeMessageWindow(window);
    // The outer list holds the calls and the inner one a call's arguments: exactly one move to the
    // whole client area, or no call at all.
    const std::vector<std::vector<int>> expected =
        c.moved ? std::vector<std::vector<int>>{{0, 0, c.width, c.height}} : std::vector<std::vector<int>>{};
    EXPECT_EQ(window.boxes[0].moves, expected);
    EXPECT_EQ(window.boxes[1].moves, expected);
}

// 1 x 1 is the smallest area that still moves the boxes; a zero width and a zero height are tried
// apart and together.
INSTANTIATE_TEST_SUITE_P(ClientSizes, ResizeHandlerTest,
                         ::testing::Values(ClientCase{73, 9, true}, ClientCase{1, 1, true}, ClientCase{0, 9, false},
                                           ClientCase{73, 0, false}, ClientCase{0, 0, false}));

}  // namespace
}  // namespace bm::test
