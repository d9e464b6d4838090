// The runtime error table and the error that carries its number.

#include <gtest/gtest.h>

#include <string>

#include "platform/errors/run_error.h"

namespace bm {
namespace {

struct ErrorCase {
    int number;
    const char* text;
};

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, GivesTheTextOfEachNumber) {
    const auto [number, text] = GetParam();
    EXPECT_EQ(errorText(number), text);
    const RunError error(number);
    EXPECT_EQ(error.number(), number);
    EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
}

INSTANTIATE_TEST_SUITE_P(
    RunError, ErrorTable,
    ::testing::Values(ErrorCase{5, "Illegal function call"}, ErrorCase{6, "Overflow"}, ErrorCase{7, "Out of memory"},
                      ErrorCase{14, "Out of string space"}, ErrorCase{52, "Bad file name or number"},
                      ErrorCase{53, "File not found"}, ErrorCase{57, "Device I/O error"},
                      ErrorCase{61, "Disk full"}, ErrorCase{62, "Input past end of file"},
                      ErrorCase{70, "Permission denied"}, ErrorCase{72, "Disk-media error"},
                      ErrorCase{75, "Path/File access error"}, ErrorCase{76, "Path not found"},
                      ErrorCase{0, "Unprintable error"}, ErrorCase{8, "Unprintable error"},
                      ErrorCase{99, "Unprintable error"}, ErrorCase{-1, "Unprintable error"}));

}  // namespace
}  // namespace bm
