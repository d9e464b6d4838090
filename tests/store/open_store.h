#pragma once
// A store opened on a message file written by the test, in a directory of its own.

#include <gtest/gtest.h>

#include "platform/errors/run_error.h"
#include "store/message_store.h"
#include "support/temp_directory.h"

namespace bm::test {

class OpenStoreTest : public testing::Test {
protected:
    void start(std::string_view fileBytes) {
        dir.write(kMessageFileName, fileBytes);
        openMessageFile(store, fs);
    }
    std::string fileBytes() const { return dir.read(kMessageFileName); }

    TempDirectory dir;
    PosixFileSystem fs{dir.path()};
    MessageStore store;
};

// The number of the RunError the action raises, 0 when it raises none.
template <class Action>
int runErrorOf(Action&& action) {
    try {
        action();
    } catch (const RunError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace bm::test
