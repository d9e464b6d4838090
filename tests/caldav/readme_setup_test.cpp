// The set-up as README.md gives it, its configurations and its commands taken from there: a
// Radicale of the user's own, started by the README's steps in a home folder of its own, and
// vdirsyncer and the sync on two machines (two home folders) against it. Only the server's
// port is put in place of the example's, so that tests running at once do not share one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "program_run.h"
#include "radicale_server.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

struct DocumentedSetUp {
    std::string serverUsers;    // the first sh block of the Radicale set-up
    std::string serverConfiguration;  // the ini block after it
    std::string serverStart;    // the second sh block
    std::string configuration;  // vdirsyncer's ini block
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
    const std::size_t server = text.find("Radicale (the Debian package");
    const std::size_t section = text.find("A vdirsyncer configuration");
    if (server == std::string::npos || section == std::string::npos || server > section) return {};
    const std::vector<std::string> serverIni = blocks(text, server, "ini");
    const std::vector<std::string> serverSh = blocks(text, server, "sh");
    const std::vector<std::string> ini = blocks(text, section, "ini");
    const std::vector<std::string> sh = blocks(text, section, "sh");
    if (serverIni.empty() || serverSh.size() < 2 || ini.empty() || sh.size() < 2) return {};
    return {serverSh[0], serverIni[0], serverSh[1], ini[0], sh[0], sh[1]};
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The environment of a shell run in the folder `home` as the user's home.
std::map<std::string, std::string> homeEnvironment(const std::string& home) {
    const char* path = std::getenv("PATH");
    return {{"HOME", home},
            {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_DATA_HOME", home + "/.local/share"},
            {"PATH", home + "/bin:" + (path ? path : "/usr/bin:/bin")}};
}

// The quoted value of `key = "..."` in the configuration.
std::string value(const std::string& configuration, const std::string& key) {
    std::smatch match;
    const std::regex line("(^|\n)" + key + " = \"([^\"]*)\"");
    return std::regex_search(configuration, match, line) ? match[2].str() : std::string();
}

// A fresh home folder with nothing in it but the program on its PATH.
class Home {
public:
    Home(const TempDirectory& dir, const std::string& name) : home_(dir.file(name)) {
        std::filesystem::create_directories(home_ + "/bin");
        const char* binary = std::getenv("BRINDLEMARK_BINARY");
        std::filesystem::create_symlink(binary ? binary : "/usr/bin/brindlemark", home_ + "/bin/brindlemark");
    }
    const std::string& path() const { return home_; }
    ProgramRun sh(const std::string& commands) const {
        return runProgram({"sh", "-c", commands}, "", homeEnvironment(home_));
    }
    std::string listed() const { return sh("brindlemark -f ~/notes/CAL.MSG list").out; }

private:
    std::string home_;
};

// A machine of the sync: the folder of the message file made (as the settings' step makes it)
// and vdirsyncer's configuration in its place.
Home machine(const TempDirectory& dir, const std::string& name, const std::string& configuration) {
    Home home(dir, name);
    std::filesystem::create_directories(home.path() + "/.config/vdirsyncer");
    std::filesystem::create_directories(home.path() + "/notes");
    std::ofstream(home.path() + "/.config/vdirsyncer/config") << configuration;
    return home;
}

// The port of Radicale's `hosts = HOST:PORT` line, empty when there is none.
std::string serverPort(const std::string& serverConfiguration) {
    std::smatch match;
    static const std::regex hosts("(^|\n)hosts = [^:\n]+:([0-9]+)\n");
    return std::regex_search(serverConfiguration, match, hosts) ? match[2].str() : std::string();
}

// Radicale as the README sets it up, in the home folder `home`: its users written by the first
// steps, its configuration where they say, on `port` in place of the README's.
RadicaleSetUp documentedServer(const DocumentedSetUp& documented, const std::string& home) {
    RadicaleSetUp setUp;
    setUp.command = [&documented, home](int port) {
        const ProgramRun users = runProgram({"sh", "-c", documented.serverUsers}, "", homeEnvironment(home));
        EXPECT_EQ(users.status, 0) << users.describe();
        const std::string portText = std::to_string(port);
        std::ofstream(home + "/.config/radicale/config")
            << replaced(documented.serverConfiguration, ":" + serverPort(documented.serverConfiguration), ":" + portText);
        const std::string start = documented.serverStart.substr(0, documented.serverStart.find_last_not_of('\n') + 1);
        EXPECT_EQ(start.find('\n'), std::string::npos) << "the server's start is more than one command: " << start;
        return "export HOME='" + home + "'; exec " + start;
    };
    return setUp;
}

TEST(ReadmeSetUp, TheDocumentedServerAndVdirsyncerStepsCarryMessagesBetweenTwoMachines) {
    const DocumentedSetUp documented = documentedSetUp();
    ASSERT_NE(documented.configuration, "")
        << "README.md: no Radicale set-up (sh, ini, sh blocks) before a vdirsyncer configuration with two sh blocks after it";
    const std::string port = serverPort(documented.serverConfiguration);
    ASSERT_NE(port, "") << "Radicale's configuration in the README names no port: " << documented.serverConfiguration;
    std::string configuration = documented.configuration;
    const std::string url = value(configuration, "url");
    ASSERT_NE(url.find(":" + port + "/"), std::string::npos) << "vdirsyncer's url " << url << " is not the README's Radicale";
    TempDirectory dir;
    const std::string serverHome = dir.file("server");
    std::filesystem::create_directories(serverHome);
    RadicaleServer server(dir.file("radicale"), documentedServer(documented, serverHome));
    ASSERT_EQ(server.failure(), "");
    configuration = replaced(configuration, ":" + port + "/", ":" + std::to_string(server.port()) + "/");

    const Home a = machine(dir, "a", configuration), b = machine(dir, "b", configuration);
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

// The Settings section's steps and example in a fresh home, then commands from another folder:
// they work on the file the example names.
TEST(ReadmeSetUp, TheSettingsExampleWorksInAFreshHome) {
    const std::string text = readmeText();
    const std::size_t section = text.find("\n## Settings\n");
    ASSERT_NE(section, std::string::npos) << "README.md has no Settings section";
    const std::size_t end = text.find("\n## ", section + 1);
    ASSERT_LT(text.find("```sh\n", section), text.find("```ini\n", section)) << "no steps before the example";
    ASSERT_LT(text.find("```ini\n", section), end) << "no example in the Settings section";
    const std::string steps = blocks(text, section, "sh").front();
    const std::string example = blocks(text, section, "ini").front();

    TempDirectory dir;
    const Home home(dir, "fresh");
    const ProgramRun made = home.sh(steps);
    ASSERT_EQ(made.status, 0) << made.describe();
    std::ofstream(home.path() + "/.config/brindlemark/config") << example;
    const ProgramRun read = home.sh("cd / && brindlemark config");
    EXPECT_EQ(read.status, 0) << read.describe();
    const ProgramRun added = home.sh("cd / && brindlemark add 2027-01-05 'Dentist at four'");
    ASSERT_EQ(added.status, 0) << added.describe();
    EXPECT_EQ(home.sh("cd / && brindlemark list").out, "2027-01-05  Dentist at four\n");
    EXPECT_EQ(home.listed(), "2027-01-05  Dentist at four\n") << "the example names another file than ~/notes/CAL.MSG";
}

}  // namespace
}  // namespace bm::test
