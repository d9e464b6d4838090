// brindlemark-latin: the text on standard input with its runs of scripts code page 437 does
// not hold written in Latin, for add and edit of the calendar's binary, which does not load
// ICU (commands/latin_helper.h). Status 2 for input larger than it takes.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "exchange/latin/latin_text.h"
#include "store/whole_file.h"

int main() {
    try {
        const std::string text = bm::readAll(STDIN_FILENO, bm::kMaxLatinInput + 1);
        if (text.size() > bm::kMaxLatinInput || text.find('\0') != std::string::npos) return 2;
        const std::string reply = bm::latinReplyOf(bm::inLatinWhereCp437Lacks(text));
        return std::fwrite(reply.data(), 1, reply.size(), stdout) == reply.size() && std::fflush(stdout) == 0 ? 0 : 3;
    } catch (...) {
        return 3;
    }
}
