#include "shell/compress_on_exit.h"

#include <string>

#include "platform/errors/run_error.h"

namespace bm {

namespace {

// Shown before the work begins: copying and syncing a large file takes longer than a frame.
void showStatus(Console& console) {
    console.setColor(30, 1);
    console.locate(20, 25);
    console.printLine("Checking/Compressing data file");
    console.flush();
}

void clearStatus(Console& console) {
    console.locate(20, 1);
    console.print(std::string(80, '\0'));
}

bool isDriveError(int number) {
    return number == err::DeviceIoError || number == err::BadFileName || number == err::DeviceUnavailable ||
           number == err::DiskNotReady;
}

// The step's own error handler: Failed when it told the error and the program ends. The
// store has already put the files back as they were.
CompressionEnd reportFailure(Program& program, const RunError& error) {
    if (isDriveError(error.number())) {
        program.console.tone(100, 1);
        program.toolkit.takeBackdrop();
        program.toolkit.messageBox("Error accessing Drive " + program.fs.currentDrive(), 0, "Error!");
        return CompressionEnd::Failed;
    }
    if (error.number() == err::DiskFull) {
        // No backdrop here: the box stands over the one taken last.
        program.console.tone(100, 1);
        program.toolkit.messageBox("Not enough space on Drive " + program.fs.currentDrive(), 0, "Error!");
        return CompressionEnd::Failed;
    }
    return CompressionEnd::Done;
}

// The file was not compressed, and why: the user may want to look at the files.
void tellFilesLeftAlone(Program& program, Compaction result) {
    const MessageFileNames& names = program.store.names;
    const std::string text =
        result == Compaction::FileReplaced
            ? names.message + " was replaced while Brindlemark ran; it was left as it is."
            : names.old + " holds messages that " + names.message + " lacks; " + names.message +
                  " was not compressed and both files were left as they are.";
    program.toolkit.takeBackdrop();
    program.toolkit.messageBox(text, 0, "Brindlemark");
}

}  // namespace

CompressionEnd compressMessageFile(Program& program) {
    try {
        if (!program.fs.exists(program.store.names.message)) return CompressionEnd::NoFile;
        showStatus(program.console);
        const Compaction result = compactMessageFile(program.store, program.fs);
        clearStatus(program.console);
        // Another file under the backup's name was told of at start-up.
        if (result != Compaction::Done && result != Compaction::BackupNameTaken) tellFilesLeftAlone(program, result);
    } catch (const RunError& error) {
        return reportFailure(program, error);
    }
    return CompressionEnd::Done;
}

}  // namespace bm
