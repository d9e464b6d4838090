#include "support/open_descriptors.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "platform/errors/run_error.h"

namespace bm::test {

std::size_t openDescriptorCount() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

namespace {

// Under UndefinedBehaviorSanitizer the first check of an object's dynamic type opens a pipe,
// which cannot be had once the limit is down. A RunError, what the operations under the
// limit end in, is thrown and looked at once beforehand, so its type is known by then.
void checkRunErrorTypeOnce() {
    try {
        throw RunError(err::TooManyFiles);
    } catch (const RunError& error) {
        if (error.number() != err::TooManyFiles) throw std::logic_error("a RunError lost its number");
    }
}

}  // namespace

OneDescriptorLeft::OneDescriptorLeft() {
    checkRunErrorTypeOnce();
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("getrlimit failed");
    savedLimit_ = limit.rlim_cur;
    // The lowest free number is the one the next open takes; none above it is allowed.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowestFree < 0) throw std::runtime_error("no descriptor to probe with");
    ::close(lowestFree);
    limit.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

OneDescriptorLeft::~OneDescriptorLeft() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(savedLimit_);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace bm::test
