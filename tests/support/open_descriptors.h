#pragma once
// What this process holds open, for tests that an operation failing over and over leaves no
// descriptor behind.

#include <cstddef>

namespace bm::test {

// The entries of /proc/self/fd (the listing's own descriptor among them, every time).
std::size_t openDescriptorCount();

// Lowers the soft limit of open descriptors while it lives so that exactly one more can be
// opened: the next open succeeds, the one after fails with EMFILE.
class OneDescriptorLeft {
public:
    OneDescriptorLeft();
    ~OneDescriptorLeft();
    OneDescriptorLeft(const OneDescriptorLeft&) = delete;
    OneDescriptorLeft& operator=(const OneDescriptorLeft&) = delete;

private:
    unsigned long long savedLimit_;
};

}  // namespace bm::test
