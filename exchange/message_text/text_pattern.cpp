#include "exchange/message_text/text_pattern.h"

#include <re2/re2.h>

#include <string_view>

namespace bm {

namespace {

// What of POSIX's and GNU's syntax the pattern holds that RE2 would read otherwise (as
// literal characters) instead of refusing: the word anchors \< and \>, collating elements
// and equivalence classes. Empty when it holds none.
std::string unsupportedForm(std::string_view pattern) {
    for (std::size_t at = 0; at + 1 < pattern.size(); ++at) {
        if (pattern[at] == '\\') {
            if (pattern[at + 1] == '<' || pattern[at + 1] == '>') return std::string(pattern.substr(at, 2));
            ++at;
        } else if (pattern[at] == '[' && pattern[at + 1] == '[' && at + 2 < pattern.size() &&
                   (pattern[at + 2] == '.' || pattern[at + 2] == '=')) {
            return std::string(pattern.substr(at + 1, 2));
        }
    }
    return {};
}

}  // namespace

TextPattern::TextPattern() = default;
TextPattern::~TextPattern() = default;

std::string TextPattern::compile(const std::string& pattern) {
    regex_.reset();
    if (const std::string form = unsupportedForm(pattern); !form.empty()) return "'" + form + "' is not supported";
    RE2::Options options;
    options.set_posix_syntax(true);
    options.set_case_sensitive(false);
    options.set_never_nl(true);
    options.set_perl_classes(true);
    options.set_word_boundary(true);
    options.set_log_errors(false);
    auto regex = std::make_unique<RE2>(pattern, options);
    if (regex->ok()) {
        regex_ = std::move(regex);
        return {};
    }
    if (regex->error_code() == RE2::ErrorBadEscape && regex->error_arg().size() == 2 && regex->error_arg()[1] >= '1' &&
        regex->error_arg()[1] <= '9') {
        return "backreferences (" + regex->error_arg() + ") are not supported";
    }
    return regex->error();
}

bool TextPattern::matches(const std::string& text) const { return regex_ && RE2::PartialMatch(text, *regex_); }

}  // namespace bm
