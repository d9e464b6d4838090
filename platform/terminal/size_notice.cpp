#include "platform/terminal/size_notice.h"

#include "platform/terminal/screen_placement.h"

namespace bm {

std::string sizeNotice(int rows, int columns) {
    // Short lines, so that even a narrow window shows most of the request.
    return std::string("\x1b[?25l\x1b[0m\x1b[2J\x1b[H") +
           "Please make this window\r\n"
           "at least 80 x " + std::to_string(kFewestRows) + ".\r\n"
           "It is now " + std::to_string(columns) + " x " + std::to_string(rows) + ".";
}

}  // namespace bm
