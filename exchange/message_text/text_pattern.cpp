#include "exchange/message_text/text_pattern.h"

namespace bm {

namespace {

// The UTF-8 locale in force for the lifetime of the scope, on this thread alone.
struct LocaleScope {
    explicit LocaleScope(locale_t locale) : previous(locale ? uselocale(locale) : nullptr) {}
    ~LocaleScope() {
        if (previous != nullptr) uselocale(previous);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    locale_t previous;
};

}  // namespace

TextPattern::TextPattern() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {}

TextPattern::~TextPattern() {
    if (compiled_) regfree(&regex_);
    if (utf8_ != nullptr) freelocale(utf8_);
}

std::string TextPattern::compile(const std::string& pattern) {
    const LocaleScope scope(utf8_);
    if (compiled_) regfree(&regex_);
    const int error = regcomp(&regex_, pattern.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB | REG_NEWLINE);
    compiled_ = error == 0;
    if (compiled_) return {};
    char text[256];
    regerror(error, &regex_, text, sizeof text);
    return text;
}

bool TextPattern::matches(const std::string& text) const {
    const LocaleScope scope(utf8_);
    return compiled_ && regexec(&regex_, text.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace bm
