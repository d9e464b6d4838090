// The nearest ASCII form of CP437 glyphs, for terminals whose character set lacks them.

#include "platform/text/cp437_ascii.h"

#include <gtest/gtest.h>

#include <utility>

namespace bm {
namespace {

TEST(Cp437NearestAsciiTest, KeepsAsciiAndFindsTheNearestForTheRest) {
    const std::pair<std::uint8_t, char> cases[] = {
        {'A', 'A'},  {'~', '~'},  {' ', ' '},  {0, ' '},    {255, ' '},  {0x82, 'e'}, {0x80, 'C'}, {0xa4, 'n'},
        {0x8f, 'A'}, {24, '^'},   {25, 'v'},   {26, '>'},   {27, '<'},   {30, '^'},   {31, 'v'},   {16, '>'},
        {17, '<'},   {254, '#'},  {219, '#'},  {236, '?'},  {0xe0, '?'}, {0x7f, '?'},
    };
    for (const auto& [byte, ascii] : cases) EXPECT_EQ(cp437NearestAscii(byte), ascii) << int(byte);
}

}  // namespace
}  // namespace bm
