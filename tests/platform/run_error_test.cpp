// The error that carries a run-time error number. That every number the store can raise has
// its text, and that the error traps show it, is tested with the store and with each trap.

#include <gtest/gtest.h>

#include <string>

#include "platform/errors/run_error.h"

namespace bm {
namespace {

TEST(RunError, ANumberWithoutATextIsUnprintable) {
    for (const int number : {0, 8, 99, -1}) {
        EXPECT_EQ(errorText(number), "Unprintable error") << number;
        EXPECT_STREQ(RunError(number).what(), ("Error " + std::to_string(number) + ": Unprintable error").c_str());
    }
}

TEST(RunError, CarriesItsNumberAndTheFileItIsAbout) {
    const RunError error(err::DiskFull, "notes/CAL.MSG");
    EXPECT_EQ(error.number(), err::DiskFull);
    EXPECT_EQ(error.file(), "notes/CAL.MSG");
    EXPECT_STREQ(error.what(), "Error 61: Disk full: notes/CAL.MSG");
    EXPECT_EQ(RunError(err::DiskFull).file(), "");
}

}  // namespace
}  // namespace bm
