/*
 * Turns an error number into its text by a linear search of a constant table, and composes the
 * whole message while the RunError is being constructed. what() then only hands out a pointer into
 * the stored string, valid as long as that object is unchanged.
 */
#include "platform/errors/run_error.h"

#include <array>
#include <string>
#include <utility>

namespace bm {

std::string_view errorText(int number) {
    // The size must match the entries: a larger one would leave zeroed pairs at the end, and
    // number 0 would then find an empty text. The texts are literals, so the returned view stays
    // valid.
    static constexpr std::array<std::pair<int, std::string_view>, 24> table{{
        {err::IllegalFunctionCall, "Illegal function call"},
        {err::Overflow, "Overflow"},
        {err::OutOfMemory, "Out of memory"},
        {err::OutOfStringSpace, "Out of string space"},
        {err::BadFileNameOrNumber, "Bad file name or number"},
        {err::FileNotFound, "File not found"},
        {err::BadFileMode, "Bad file mode"},
        {err::FileAlreadyOpen, "File already open"},
        {err::HeldByAnotherProgram, "Another program holds the file"},
        {err::DeviceIoError, "Device I/O error"},
        {err::FileAlreadyExists, "File already exists"},
        {err::BadRecordLength, "Bad record length"},
        {err::DiskFull, "Disk full"},
        {err::InputPastEndOfFile, "Input past end of file"},
        {err::BadRecordNumber, "Bad record number"},
        {err::BadFileName, "Bad file name"},
        {err::TooManyFiles, "Too many files"},
        {err::DeviceUnavailable, "Device unavailable"},
        {err::PermissionDenied, "Permission denied"},
        {err::DiskNotReady, "Disk not ready"},
        {err::DiskMediaError, "Disk-media error"},
        {err::RenameAcrossDisks, "Rename across disks"},
        {err::PathFileAccessError, "Path/File access error"},
        {err::PathNotFound, "Path not found"},
    }};
    for (const auto& [n, text] : table) {
        if (n == number) return text;
    }
    return "Unprintable error";
}

RunError::RunError(int number)
    : number_(number), what_("Error " + std::to_string(number) + ": " + std::string(errorText(number))) {}

// The delegated constructor has already built what_, so the file name is appended to it: 53 with
// A.DAT reads "Error 53: File not found: A.DAT".
RunError::RunError(int number, std::string file) : RunError(number) {
    file_ = std::move(file);
    what_ += ": " + file_;
}

}  // namespace bm
