#pragma once
// The whole calendar put together over a backend, a clock and a file system: the console,
// the toolkit with both windows defined, and the program-wide state. The real program, the
// test rigs, the soak and the benchmarks all start from this one assembly.

#include "platform/console/clock.h"
#include "platform/console/console.h"
#include "platform/console/console_backend.h"
#include "platform/toolkit/toolkit.h"
#include "shell/program.h"
#include "store/file_system.h"

namespace bm {

struct WiredProgram {
    WiredProgram(ConsoleBackend& backend, const Clock& clock, FileSystem& fs);
    WiredProgram(const WiredProgram&) = delete;
    WiredProgram& operator=(const WiredProgram&) = delete;

    Console console;
    Toolkit toolkit;
    Program program;
};

}  // namespace bm
