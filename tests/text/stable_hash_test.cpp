#include "platform/text/stable_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace bm {
namespace {

// The published FNV-1a values: the hashes kept on disk stay the same in every build.
TEST(StableHash, GivesTheFnv1aValues) {
    EXPECT_EQ(stableHash(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(stableHash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(stableHash("foobar"), 0x85944171f73967e8ull);
}

// A text hashed in pieces has the hash of the whole, wherever it is cut.
TEST(StableHash, PiecesInOrderHashAsTheWhole) {
    const std::string text = "synced 1899-01-01 5f0592559f692ed0\nsynced 2026-12-24 000000000000000a\n";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        const std::string_view whole = text;
        EXPECT_EQ(stableHashOn(stableHash(whole.substr(0, cut)), whole.substr(cut)), stableHash(text)) << cut;
    }
    EXPECT_EQ(stableHashOn(kStableHashStart, text), stableHash(text));
    EXPECT_NE(stableHashOn(stableHash("b"), "a"), stableHash("ab"));
}

}  // namespace
}  // namespace bm
