#include "shell/compress_on_exit.h"

#include <string>

#include "platform/errors/run_error.h"

namespace bm {

namespace {

void showStatus(Console& console) {
    console.setColor(30, 1);
    console.locate(20, 25);
    console.printLine("Checking/Compressing data file");
}

void clearStatus(Console& console) {
    console.locate(20, 1);
    console.print(std::string(80, '\0'));
}

bool isDriveError(int number) {
    return number == err::DeviceIoError || number == err::BadFileName || number == err::DeviceUnavailable ||
           number == err::DiskNotReady;
}

// The step's own error handler; false when it told the error and the program ends. The
// store has already put the files back as they were.
bool reportFailure(Program& program, const RunError& error) {
    if (isDriveError(error.number())) {
        program.console.tone(100, 1);
        program.toolkit.takeBackdrop();
        program.toolkit.messageBox("Error accessing Drive " + program.fs.currentDrive(), 0, "Error!");
        return false;
    }
    if (error.number() == err::DiskFull) {
        // No backdrop here: the box stands over the one taken last.
        program.console.tone(100, 1);
        program.toolkit.messageBox("Not enough space on Drive " + program.fs.currentDrive(), 0, "Error!");
        return false;
    }
    return true;
}

}  // namespace

bool compressMessageFile(Program& program) {
    try {
        if (!program.fs.exists(kMessageFileName)) return false;
        showStatus(program.console);
        compactMessageFile(program.store, program.fs);
        clearStatus(program.console);
    } catch (const RunError& error) {
        return reportFailure(program, error);
    }
    return true;
}

}  // namespace bm
