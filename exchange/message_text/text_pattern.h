#pragma once
// A pattern as search and the calendar's find take it: an extended regular expression,
// matched in any case on a message's UTF-8 text whatever the user's locale, ^ and $ at the
// start and end of each line.

#include <locale.h>
#include <regex.h>

#include <string>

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
    locale_t utf8_;
    regex_t regex_{};
    bool compiled_ = false;
};

}  // namespace bm
