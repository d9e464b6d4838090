/*
 * Builds the two-machine setup and runs the programs on it: one server, one vdirsyncer
 * configuration with a pair for each machine, and wrappers that start brindlemark or vdirsyncer
 * and hand back the finished run. The wrappers rely on the paths SetUp fills in, so it has to come
 * first. A change travels from one message file into its vdir, to the server, into the other vdir
 * and from there into the other message file.
 */
#include "caldav_rig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bm::test {

namespace {

std::string binary() {
    const char* path = std::getenv("BRINDLEMARK_BINARY");
    return path == nullptr ? std::string("brindlemark") : std::string(path);
}

// Machine "a" gets the pair "a" between the storages "a_vdir" and "a_server"; with collections =
// null the two are synced directly as one collection.
std::string storages(const Machine& machine, const std::string& url) {
    return "[pair " + machine.name + "]\na = \"" + machine.name + "_vdir\"\nb = \"" + machine.name +
           "_server\"\ncollections = null\n\n[storage " + machine.name +
           "_vdir]\ntype = \"filesystem\"\npath = \"" + machine.vdir + "\"\nfileext = \".ics\"\n\n[storage " +
           machine.name + "_server]\ntype = \"caldav\"\nurl = \"" + url +
           "\"\nusername = \"brindlemark\"\npassword = \"unused\"\n\n";
}

}  // namespace

void CaldavRig::SetUp() {
    server = std::make_unique<RadicaleServer>(dir.file("radicale"));
    ASSERT_EQ(server->failure(), "");
    a = {"a", dir.file("a/CAL.MSG"), dir.file("a/vdir")};
    b = {"b", dir.file("b/CAL.MSG"), dir.file("b/vdir")};
    for (const Machine* machine : {&a, &b}) std::filesystem::create_directories(machine->vdir);
    vdirsyncerConfig_ = dir.file("vdirsyncer.conf");
    std::ofstream(vdirsyncerConfig_) << "[general]\nstatus_path = \"" << dir.file("vdirsyncer-status") << "/\"\n\n"
                                     << storages(a, server->calendarUrl()) << storages(b, server->calendarUrl());
    // vdirsyncer refuses to sync a pair it has not discovered, so this comes before the first
    // cycle.
    const ProgramRun discovered = runProgram({"vdirsyncer", "-c", vdirsyncerConfig_, "discover"});
    ASSERT_EQ(discovered.status, 0) << discovered.describe();
}

ProgramRun CaldavRig::brindlemark(const Machine& machine, std::vector<std::string> arguments,
                                  const std::string& input) {
    arguments.insert(arguments.begin(), {binary(), "-f", machine.messageFile});
    return runProgram(arguments, input);
}

ProgramRun CaldavRig::vdirsyncer(const Machine& machine) {
    return runProgram({"vdirsyncer", "-c", vdirsyncerConfig_, "sync", machine.name});
}

void CaldavRig::cycle(const Machine& from, const Machine& to) {
    // The braces run the four steps from left to right before the first status is checked, so a
    // failed step does not stop the later ones. Status 1 passes because a sync that reports a
    // conflict ends with it.
    for (const ProgramRun& run : {syncMessages(from), vdirsyncer(from), vdirsyncer(to), syncMessages(to)}) {
        EXPECT_TRUE(run.status == 0 || run.status == 1) << run.describe();
    }
}

std::string CaldavRig::listed(const Machine& machine) {
    const ProgramRun run = brindlemark(machine, {"list"});
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.describe();
    return run.out;
}

}  // namespace bm::test
