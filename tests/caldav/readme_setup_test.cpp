// The vdirsyncer set-up as README.md gives it, its configuration and its commands taken from
// there, on two machines (two home folders) against a fresh Radicale without any calendar:
// only the server's address is put in place of the example's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "program_run.h"
#include "radicale_server.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

struct DocumentedSetUp {
    std::string configuration;  // the ini block
    std::string discover;       // the first sh block after it
    std::string loop;           // the second
};

std::string readmeText() {
    std::ifstream in(BRINDLEMARK_README);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fenced blocks of `lang` after `from`, in order.
std::vector<std::string> blocks(const std::string& text, std::size_t from, const std::string& lang) {
    std::vector<std::string> found;
    const std::string opening = "```" + lang + "\n";
    for (std::size_t at = text.find(opening, from); at != std::string::npos; at = text.find(opening, at)) {
        const std::size_t body = at + opening.size();
        const std::size_t end = text.find("```\n", body);
        if (end == std::string::npos) break;
        found.push_back(text.substr(body, end - body));
        at = end;
    }
    return found;
}

DocumentedSetUp documentedSetUp() {
    const std::string text = readmeText();
    const std::size_t section = text.find("A vdirsyncer configuration");
    if (section == std::string::npos) return {};
    const std::vector<std::string> ini = blocks(text, section, "ini");
    const std::vector<std::string> sh = blocks(text, section, "sh");
    if (ini.empty() || sh.size() < 2) return {};
    return {ini[0], sh[0], sh[1]};
}

// The quoted value of `key = "..."` in the configuration.
std::string value(const std::string& configuration, const std::string& key) {
    std::smatch match;
    const std::regex line("(^|\n)" + key + " = \"([^\"]*)\"");
    return std::regex_search(configuration, match, line) ? match[2].str() : std::string();
}

// A machine: a home folder with the configuration in its place, the program on its PATH.
class Home {
public:
    Home(const TempDirectory& dir, const std::string& name, const std::string& configuration)
        : home_(dir.file(name)) {
        std::filesystem::create_directories(home_ + "/.config/vdirsyncer");
        std::filesystem::create_directories(home_ + "/notes");
        std::filesystem::create_directories(home_ + "/bin");
        std::ofstream(home_ + "/.config/vdirsyncer/config") << configuration;
        const char* binary = std::getenv("BRINDLEMARK_BINARY");
        std::filesystem::create_symlink(binary ? binary : "/usr/bin/brindlemark", home_ + "/bin/brindlemark");
    }
    ProgramRun sh(const std::string& commands) const {
        const char* path = std::getenv("PATH");
        return runProgram({"sh", "-c", commands}, "",
                          {{"HOME", home_},
                           {"XDG_CONFIG_HOME", home_ + "/.config"},
                           {"XDG_DATA_HOME", home_ + "/.local/share"},
                           {"PATH", home_ + "/bin:" + (path ? path : "/usr/bin:/bin")}});
    }
    std::string listed() const { return sh("brindlemark -f ~/notes/CAL.MSG list").out; }

private:
    std::string home_;
};

TEST(ReadmeSetUp, TheDocumentedVdirsyncerStepsCarryMessagesBetweenTwoMachinesThroughAFreshServer) {
    const DocumentedSetUp documented = documentedSetUp();
    ASSERT_NE(documented.configuration, "") << "README.md: no vdirsyncer configuration with two sh blocks after it";
    const std::string user = value(documented.configuration, "username");
    const std::string password = value(documented.configuration, "password");
    ASSERT_NE(password, "") << "the configuration shows no plain password line";
    TempDirectory dir;
    RadicaleServer server(dir.file("radicale"), {false, user + ":" + password + "\n"});
    ASSERT_EQ(server.failure(), "");
    std::string configuration = documented.configuration;
    const std::string exampleUrl = value(configuration, "url");
    ASSERT_NE(exampleUrl, "");
    configuration.replace(configuration.find(exampleUrl), exampleUrl.size(), server.rootUrl());

    const Home a(dir, "a", configuration), b(dir, "b", configuration);
    ASSERT_EQ(a.sh("brindlemark -f ~/notes/CAL.MSG add 2027-01-05 'Dentist at four'").status, 0);
    for (const Home* machine : {&a, &b}) {
        const ProgramRun discovered = machine->sh(documented.discover);
        ASSERT_EQ(discovered.status, 0) << discovered.describe();
        const ProgramRun looped = machine->sh(documented.loop);
        ASSERT_EQ(looped.status, 0) << looped.describe();
    }
    EXPECT_EQ(b.listed(), "2027-01-05  Dentist at four\n");

    ASSERT_EQ(b.sh("brindlemark -f ~/notes/CAL.MSG add 2027-01-06 'Call Ann'").status, 0);
    for (const Home* machine : {&b, &a}) {
        const ProgramRun looped = machine->sh(documented.loop);
        ASSERT_EQ(looped.status, 0) << looped.describe();
    }
    EXPECT_EQ(a.listed(), "2027-01-05  Dentist at four\n2027-01-06  Call Ann\n");
}

}  // namespace
}  // namespace bm::test
