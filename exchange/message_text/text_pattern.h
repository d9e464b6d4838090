#pragma once
// A pattern as search and the calendar's find take it: an extended regular expression,
// matched in any case on a message's UTF-8 text by RE2, in time linear in the text whatever
// the pattern. As POSIX's REG_NEWLINE has it, ^ and $ match at each line's ends and no match
// reaches across a line break; \w, \s, \d and \b are taken too. A backreference is refused:
// no linear matcher can follow one.

#include <memory>
#include <string>

namespace re2 {
class RE2;
}

namespace bm {

class TextPattern {
public:
    TextPattern();
    ~TextPattern();
    TextPattern(const TextPattern&) = delete;
    TextPattern& operator=(const TextPattern&) = delete;

    // The problem with the pattern, empty when it compiled.
    std::string compile(const std::string& pattern);
    bool matches(const std::string& text) const;

private:
    std::unique_ptr<re2::RE2> regex_;
};

}  // namespace bm
