#pragma once
// A command's answer written as it is made, in blocks of 64 KiB, so it never sits whole in
// memory. A block the stream refuses (a full disk, a closed pipe) raises the run-time error
// of the system's error at once, and nothing more is made.

#include <iosfwd>
#include <string>
#include <string_view>

namespace bm {

inline constexpr std::size_t kOutputBlock = 65536;
// What an error of the output names: a command's answer goes to stdout.
inline constexpr const char* kStandardOutput = "standard output";

class BlockOutput {
public:
    explicit BlockOutput(std::ostream& out);

    void append(std::string_view bytes) {
        buffer_ += bytes;
        appended();
    }
    void append(char byte) {
        buffer_ += byte;
        appended();
    }
    // The block being filled, for a writer that appends to it in place and then calls
    // appended().
    std::string& block() { return buffer_; }
    void appended() {
        if (buffer_.size() >= kOutputBlock) writeBlock();
    }
    // Writes what is left and flushes the stream.
    void finish();

private:
    void writeBlock();

    std::ostream& out_;
    std::string buffer_;
};

}  // namespace bm
