#pragma once
// Two machines, A and B, each with its message file and its vdir, and one Radicale
// collection between them through vdirsyncer; configurations generated in the test's folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "program_run.h"
#include "radicale_server.h"
#include "support/temp_directory.h"

namespace bm::test {

struct Machine {
    std::string name;         // "a" or "b": the vdirsyncer pair of its vdir and the server
    std::string messageFile;  // its CAL.MSG
    std::string vdir;
};

class CaldavRig : public testing::Test {
protected:
    void SetUp() override;

    // brindlemark -f FILE ARGUMENTS...
    ProgramRun brindlemark(const Machine& machine, std::vector<std::string> arguments, const std::string& input = {});
    ProgramRun syncMessages(const Machine& machine) { return brindlemark(machine, {"sync", machine.vdir}); }
    ProgramRun vdirsyncer(const Machine& machine);
    // brindlemark -f FROM sync; vdirsyncer for FROM's vdir, then TO's; brindlemark -f TO sync.
    void cycle(const Machine& from, const Machine& to);
    // `list` of the machine's message file: one line per day.
    std::string listed(const Machine& machine);

    TempDirectory dir;
    std::unique_ptr<RadicaleServer> server;
    Machine a, b;

private:
    std::string vdirsyncerConfig_;
};

}  // namespace bm::test
