#pragma once
// Runs another program to its end, as a shell would: arguments, standard input, and what
// it wrote on standard output and standard error, with its exit status.

#include <map>
#include <string>
#include <vector>

namespace bm::test {

struct ProgramRun {
    int status = -1;      // the exit status; -1 when it was ended by a signal
    int signal = 0;       // the signal that ended it, 0 for none
    std::string out;
    std::string err;
    std::string describe() const;  // status and both outputs, for failure messages
};

// `arguments[0]` is looked up on the PATH. `environment` adds to or replaces the test's own.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input = {},
                      const std::map<std::string, std::string>& environment = {});

}  // namespace bm::test
