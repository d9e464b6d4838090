#include "platform/terminal/size_notice.h"

namespace bm {

std::string sizeNotice(int rows, int columns) {
    // Short lines, so that even a narrow window shows most of the request.
    return "\x1b[?25l\x1b[0m\x1b[2J\x1b[H"
           "Please make this window\r\n"
           "at least 80 x 24.\r\n"
           "It is now " + std::to_string(columns) + " x " + std::to_string(rows) + ".";
}

}  // namespace bm
