#pragma once
// Numbered run-time errors. Every failure the program reports to the user travels as a
// RunError carrying its number; the text shown for it comes from the runtime error table.

#include <exception>
#include <string>
#include <string_view>

namespace bm {

namespace err {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int OutOfStringSpace = 14;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int HeldByAnotherProgram = 56;  // the write hold was not had in time
inline constexpr int DeviceIoError = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int BadRecordLength = 59;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int BadRecordNumber = 63;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int DiskMediaError = 72;
inline constexpr int RenameAcrossDisks = 74;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace err

// The text of a run-time error number; "Unprintable error" for a number without one.
std::string_view errorText(int number);

class RunError : public std::exception {
public:
    explicit RunError(int number);
    // An error of the file at `file` (its name as the user gave it), which a report names.
    RunError(int number, std::string file);
    int number() const noexcept { return number_; }
    // The file the error is about; empty when the one at hand goes without saying.
    const std::string& file() const noexcept { return file_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    std::string file_;
    std::string what_;
};

// Why a run of the program ended.
enum class EndReason {
    Quit,             // ESC in the month view, through the check and compression of the file
    ErrorExit,        // a run-time error, shown by the error exit
    Uncompressed,     // ESC, but the compression of the file failed (a drive error, a full disk)
    Break,            // Ctrl+C at a line input
    HangUp,           // the terminal went away
    ScriptExhausted,  // a scripted stream of input ran dry (tests, benchmarks)
};

// Thrown from inside a wait for input when the run cannot go on there (Ctrl+C at the line
// input, a hang-up, a dry script). It is not an error and no error trap takes it; the ends
// the program chooses itself are returned instead.
struct ProgramEnd {
    EndReason reason;
};

}  // namespace bm
