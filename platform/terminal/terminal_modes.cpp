#include "platform/terminal/terminal_modes.h"

namespace bm {

termios rawModeOf(const termios& original) {
    termios raw = original;
    // IXON/IXOFF: no flow control, so Ctrl+S and Ctrl+Q are keys. ICRNL/INLCR/IGNCR: ENTER
    // stays 13. BRKINT: a break sends no SIGINT. INPCK/ISTRIP: all eight bits pass unchecked.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | INPCK | ISTRIP);
    // OPOST: bytes go out as written; the renderer sends its own CR LF.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // Eight-bit characters, for UTF-8.
    raw.c_cflag |= CS8;
    // ECHO: the program draws everything. ICANON: bytes arrive at once, not by lines.
    // ISIG: Ctrl+C, Ctrl+Z and Ctrl+\ are keys, not signals. IEXTEN: Ctrl+V and Ctrl+O are keys.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    // A read returns as soon as one byte is there; the program only reads after poll().
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace bm
