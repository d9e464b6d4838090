#pragma once
// Finds the erasures (ECH, EL, ED) in a program's bytes that a terminal without background
// colour erase would fill with its default background while a colour is set: any of them
// not right after the colours were reset to the defaults.

#include <string>
#include <string_view>
#include <vector>

namespace bm::test {

// Each such erasure as its bytes, in the order written.
std::vector<std::string> erasuresInColour(std::string_view bytes);

}  // namespace bm::test
