/*
 * Gathers an answer's bytes in a buffer, passes them to the stream, and throws when the stream has
 * failed.
 */
#include "commands/block_output.h"

#include <cerrno>
#include <ostream>

#include "store/system_error.h"

namespace bm {

BlockOutput::BlockOutput(std::ostream& out) : out_(out) { buffer_.reserve(kOutputBlock + kOutputBlock / 4); }

void BlockOutput::writeBlock() {
    // Cleared so that an older errno is not reported; EIO stands in when the stream fails without
    // setting one.
    errno = 0;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    if (!out_) throwSystemError(errno != 0 ? errno : EIO, kStandardOutput);
}

void BlockOutput::finish() {
    if (!buffer_.empty()) writeBlock();
    errno = 0;
    out_.flush();
    if (!out_) throwSystemError(errno != 0 ? errno : EIO, kStandardOutput);
}

}  // namespace bm
