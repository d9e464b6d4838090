// Every run-time error number the store can raise has a text of its own in the table, which
// the error it travels in carries.
#include <gtest/gtest.h>

#include <string>

#include "support/store_errors.h"

namespace bm {
namespace {

TEST(StoreErrors, EveryNumberTheStoreRaisesHasItsText) {
    for (const int number : test::storeErrorNumbers()) {
        const std::string text(errorText(number));
        EXPECT_NE(text, "Unprintable error") << number;
        const RunError error(number);
        EXPECT_EQ(error.number(), number);
        EXPECT_EQ(std::string(error.what()), "Error " + std::to_string(number) + ": " + text);
    }
}

}  // namespace
}  // namespace bm
