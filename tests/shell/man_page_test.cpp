// The installed manual page: it renders without a warning, and it names the keys,
// options and files the program really has.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/toolkit/caption_text.h"
#include "shell/calendar_rig.h"
#include "commands/command_line.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

const char* const kManPage = BRINDLEMARK_MAN_PAGE;

struct Rendered {
    int status = -1;
    std::string text;      // plain text, runs of blanks and line breaks made one blank
    std::string warnings;  // what groff wrote on its standard error
};

class ManPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
        const std::string command = "groff -ww -man -Tutf8 -P-cbou '" + std::string(kManPage) + "' >'" +
                                    output.file("page.txt") + "' 2>'" + output.file("warnings.txt") + "'";
        rendered.status = std::system(command.c_str());
        rendered.warnings = output.read("warnings.txt");
        // Hyphenation at a line's end is undone before blanks are joined.
        const std::string page = std::regex_replace(output.read("page.txt"), std::regex("\u2010\n *"), "");
        rendered.text = std::regex_replace(page, std::regex("\\s+"), " ");
    }
    bool mentions(const std::string& words) const { return rendered.text.find(words) != std::string::npos; }

    TempDirectory output;
    Rendered rendered;
};

TEST_F(ManPageTest, RendersWithoutWarnings) {
    ASSERT_TRUE(WIFEXITED(rendered.status));
    EXPECT_EQ(WEXITSTATUS(rendered.status), 0);
    EXPECT_EQ(rendered.warnings, "");
    EXPECT_TRUE(mentions("brindlemark - a desk calendar")) << rendered.text;
}

TEST_F(ManPageTest, HasTheSectionsOfAManualPage) {
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "SCREENS", "KEYS", "OPTIONS", "EXIT STATUS", "FILES",
                                "CAL.MSG", "CAL.OLD"}) {
        EXPECT_TRUE(mentions(section)) << section << "\n" << rendered.text;
    }
}

TEST_F(ManPageTest, NamesEveryShortcutAndMenuOfTheMessageWindow) {
    CalendarRig rig;
    const WindowDefinition window = messageWindowDefinition(rig.program.store, rig.program.editor, rig.toolkit);
    for (const MenuItemDefinition& menu : window.menuBar) {
        const char letter = parseCaption(menu.caption).accessLetter();
        ASSERT_NE(letter, 0) << menu.name;
        EXPECT_TRUE(mentions(std::string("Alt+") + letter)) << menu.name;
        for (const MenuItemDefinition& item : menu.items) {
            if (item.shortcut != 0) {
                EXPECT_TRUE(mentions(std::string("Ctrl+") + item.shortcut)) << item.name;
            }
        }
    }
}

TEST_F(ManPageTest, NamesEveryOptionOfTheHelpText) {
    const CommandLine help = readCommandLine(std::vector<std::string_view>{"--help"});
    const std::regex option("--[a-z]+");
    std::vector<std::string> options;
    for (auto it = std::sregex_iterator(help.text.begin(), help.text.end(), option); it != std::sregex_iterator();
         ++it) {
        options.push_back(it->str());
    }
    ASSERT_FALSE(options.empty()) << help.text;
    for (const std::string& name : options) EXPECT_TRUE(mentions(name)) << name << "\n" << rendered.text;
}

}  // namespace
}  // namespace bm::test
