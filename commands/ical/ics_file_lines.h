#pragma once
// The lines of a .ics file read in 64 KiB blocks, at most `limit` bytes of it in one pass.
// What cannot be read again from its start (a pipe, a terminal) is read once, whole, and
// its passes are over that text.

#include <sys/types.h>

#include <ctime>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ical/ics_lines.h"
#include "platform/system/file_descriptor.h"

namespace bm {

class IcsFileLines final : public IcsLines {
public:
    // Opens the file; a failure names the path, a directory among them.
    IcsFileLines(const std::string& path, std::size_t limit);
    // Standard input: read once, whole, up to `limit` bytes and one more.
    IcsFileLines(std::istream& in, std::size_t limit);
    IcsFileLines(const IcsFileLines&) = delete;
    IcsFileLines& operator=(const IcsFileLines&) = delete;
    std::optional<std::string_view> next() override;
    void rewind() override;
    // True once a pass found the file holding more than `limit` bytes; it stops there.
    bool tooLarge() const { return tooLarge_; }
    // True when the file's length or time of change is no longer what it was when opened:
    // a later pass may read other events than an earlier one.
    bool changed() const;

private:
    bool fill();

    FileDescriptor file_;
    std::size_t limit_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;  // the first byte of the buffer not handed out yet
    std::size_t end_ = 0;    // one past the last byte read into the buffer
    std::size_t read_ = 0;   // bytes read in this pass
    bool atEnd_ = false;
    bool tooLarge_ = false;
    off_t size_ = 0;         // the file's length when opened
    timespec changedAt_{};   // its time of change then
    std::optional<std::string> held_;  // the whole text of what cannot be read again
    std::optional<TextLines> heldLines_;
};

}  // namespace bm
