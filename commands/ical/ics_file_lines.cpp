#include "commands/ical/ics_file_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/system_error.h"
#include "store/whole_file.h"

namespace bm {

namespace {

constexpr std::size_t kBlock = 65536;

}  // namespace

IcsFileLines::IcsFileLines(const std::string& path, std::size_t limit)
    : file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), limit_(limit) {
    if (!file_.isOpen()) throwSystemError(errno, path);
    struct stat status {};
    if (::fstat(file_.get(), &status) != 0) throwSystemError(errno, path);
    if (S_ISDIR(status.st_mode)) throwSystemError(EISDIR, path);
    if (!S_ISREG(status.st_mode)) {
        held_ = readAll(file_.get(), limit + 1);
        tooLarge_ = held_->size() > limit;
        heldLines_.emplace(*held_);
        return;
    }
    size_ = status.st_size;
    changedAt_ = status.st_mtim;
    buffer_.resize(kBlock);
}

IcsFileLines::IcsFileLines(std::istream& in, std::size_t limit) : limit_(limit), held_(std::string()) {
    // In blocks, so that a small input takes no more memory than it needs.
    while (in && held_->size() <= limit) {
        const std::size_t had = held_->size();
        held_->resize(had + std::min(kBlock, limit + 1 - had));
        in.read(held_->data() + had, static_cast<std::streamsize>(held_->size() - had));
        held_->resize(had + static_cast<std::size_t>(in.gcount()));
    }
    tooLarge_ = held_->size() > limit;
    heldLines_.emplace(*held_);
}

bool IcsFileLines::changed() const {
    if (held_) return false;
    struct stat status {};
    if (::fstat(file_.get(), &status) != 0) throwSystemError(errno);
    return status.st_size != size_ || status.st_mtim.tv_sec != changedAt_.tv_sec ||
           status.st_mtim.tv_nsec != changedAt_.tv_nsec;
}

// Reads one more block after what the buffer holds, moving the line begun to the front
// first and growing the buffer when that line fills it; false at the end of the file.
bool IcsFileLines::fill() {
    if (atEnd_) return false;
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    // Doubling, so that a line of many blocks is not copied once a block.
    if (buffer_.size() - end_ < kBlock) buffer_.resize(std::max(2 * buffer_.size(), end_ + kBlock));
    for (;;) {
        const ssize_t got = ::read(file_.get(), buffer_.data() + end_, kBlock);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwSystemError(errno);
        read_ += static_cast<std::size_t>(got);
        end_ += static_cast<std::size_t>(got);
        if (read_ > limit_) tooLarge_ = true;
        atEnd_ = got == 0 || tooLarge_;
        return got > 0 && !tooLarge_;
    }
}

std::optional<std::string_view> IcsFileLines::next() {
    if (heldLines_) return tooLarge_ ? std::nullopt : heldLines_->next();
    std::size_t searched = start_;
    for (;;) {
        if (const void* found = std::memchr(buffer_.data() + searched, '\n', end_ - searched)) {
            const std::size_t size = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data()) + 1 - start_;
            const std::string_view line(buffer_.data() + start_, size);
            start_ += size;
            return line;
        }
        searched = end_ - start_;  // where the search goes on once fill has moved the line
        if (!fill()) break;
    }
    if (tooLarge_ || start_ == end_) return std::nullopt;
    const std::string_view last(buffer_.data() + start_, end_ - start_);
    start_ = end_;
    return last;
}

void IcsFileLines::rewind() {
    if (heldLines_) return heldLines_->rewind();
    if (::lseek(file_.get(), 0, SEEK_SET) < 0) throwSystemError(errno);
    start_ = end_ = read_ = 0;
    atEnd_ = false;
}

}  // namespace bm
