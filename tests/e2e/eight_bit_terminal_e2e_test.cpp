// The real program under a locale whose character set is not UTF-8 (LANG=C, and Latin-1),
// on libvterm with its UTF-8 mode off, as an 8-bit terminal reads bytes: the lines, corners
// and scroll bar show as lines (DEC line drawing), letters the set has are written as its
// bytes, and never a byte the terminal reads as a C1 control; a Latin-1 é typed is the
// message's é.

#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"

namespace bm::test {
namespace {

// A Latin-1 locale made for the tests alone, read through LOCPATH.
class LocaleDirectory {
public:
    LocaleDirectory() {
        const std::string command = "localedef -i en_US -f ISO-8859-1 '" + directory_.file("en_US.ISO-8859-1") +
                                    "' >/dev/null 2>&1";
        made_ = std::system(command.c_str()) == 0 && directory_.exists("en_US.ISO-8859-1");
    }
    bool made() const { return made_; }
    std::string path() const { return directory_.path(); }

private:
    TempDirectory directory_;
    bool made_ = false;
};

const LocaleDirectory& latin1() {
    static const LocaleDirectory locales;
    return locales;
}

struct LocaleCase {
    const char* name;
    bool latin1;  // else LANG=C
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class EightBitTerminal : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override {
        if (GetParam().latin1 && !latin1().made()) GTEST_SKIP() << "localedef cannot make a Latin-1 locale";
        const CalendarMonth now = CalendarMonth::today();
        // The CP437 of "Caf\xe9 \xb0 20" (é 130, ° 248).
        directory.write(kMessageFileName, messageRecordBytes(now.dateKey(1), "Caf\x82 \xf8 20"));
    }

    PtySession start() const {
        PtySession::Options options;
        options.workingDirectory = directory.path();
        options.emulation.utf8 = false;
        options.environment = {"LC_ALL", "LC_CTYPE", "LANGUAGE"};
        if (GetParam().latin1) {
            options.environment.push_back("LOCPATH=" + latin1().path());
            options.environment.push_back("LANG=en_US.ISO-8859-1");
        } else {
            options.environment.push_back("LANG=C");
        }
        return PtySession({brindlemarkBinary()}, options);
    }

    TempDirectory directory;
};

// No cell shows what UTF-8 read as 8-bit bytes shows: â (its lead byte) or the replacement.
::testing::AssertionResult noUtf8Debris(const TerminalScreen& screen) {
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            const char32_t glyph = screen.cell(row, column).glyph;
            if (glyph == U'â' || glyph == U'\uFFFD' || glyph == U'Â') {
                return ::testing::AssertionFailure() << "row " << row << " column " << column << "\n" << screen.text();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult noC1Byte(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 && byte <= 0x9f) {
            return ::testing::AssertionFailure() << "byte " << int(byte) << " at " << i << " of " << bytes.size();
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_P(EightBitTerminal, ShowsLinesAndItsOwnLettersAndWritesNoC1Control) {
    PtySession session = start();
    ASSERT_TRUE(reachMonthView(session));
    EXPECT_TRUE(noUtf8Debris(session.screen()));
    EXPECT_EQ(textAt(session.screen(), 6, 1, 3), "───") << session.screen().text();
    EXPECT_EQ(textAt(session.screen(), 7, 38, 1), "│") << session.screen().text();
    ASSERT_TRUE(openMessageWindow(session));
    EXPECT_TRUE(noUtf8Debris(session.screen()));
    EXPECT_EQ(textAt(session.screen(), 13, 3, 2), "┌─") << session.screen().text();
    // The set's é and ° (libvterm shows only ASCII of the upper half: é as i, ° as 0, so
    // the bytes are read), or in plain ASCII the letter without its accent and ° in line
    // drawing.
    if (GetParam().latin1) {
        EXPECT_NE(session.output().find("Caf\xe9 \xb0 20"), std::string::npos);
        session.send("\xe9");  // é in Latin-1
        EXPECT_TRUE(session.waitForText(16, 5, "iCafi")) << session.screen().text();
    } else {
        EXPECT_EQ(textAt(session.screen(), 16, 5, 8), "Cafe ° 2") << session.screen().text();
    }
    ASSERT_TRUE(saveAndQuit(session));
    EXPECT_TRUE(noC1Byte(session.output()));
    if (GetParam().latin1) {
        EXPECT_EQ(directory.read(kMessageFileName).substr(20, 5), "\x82" "Caf\x82");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, EightBitTerminal,
                         ::testing::Values(LocaleCase{"PlainC", false}, LocaleCase{"Latin1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
