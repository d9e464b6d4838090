#include "exchange/latin/latin_text.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

#include "platform/errors/run_error.h"
#include "platform/text/cp437.h"

namespace bm {

namespace {

// Any-Latin, then Latin-ASCII; made once, on first use (ICU loads its rules then).
icu::Transliterator& toLatin() {
    static const std::unique_ptr<icu::Transliterator> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !t) throw RunError(err::OutOfMemory);
        return t;
    }();
    return *made;
}

std::string inLatin(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    toLatin().transliterate(text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A run being read: where its first and last letters are, and whether a letter of it has no
// form in code page 437.
struct Run {
    UScriptCode script = USCRIPT_INVALID_CODE;
    std::size_t begin = 0;
    std::size_t end = 0;  // one past its last letter
    bool lacking = false;
};

bool isMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

}  // namespace

LatinReply inLatinWhereCp437Lacks(std::string_view utf8) {
    LatinReply result;
    if (std::ranges::all_of(utf8, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        result.utf8 = utf8;
        return result;
    }
    std::size_t copied = 0;  // the bytes of `utf8` before this are in the result
    Run run;
    const auto close = [&] {
        if (run.script != USCRIPT_INVALID_CODE && run.lacking) {
            const std::string_view from = utf8.substr(run.begin, run.end - run.begin);
            result.utf8.append(utf8.substr(copied, run.begin - copied));
            result.runs.push_back({std::string(from), inLatin(from)});
            result.utf8 += result.runs.back().to;
            copied = run.end;
        }
        run = Run{};
    };
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t at = 0; at < length;) {
        const auto begin = static_cast<std::size_t>(at);
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, length, c);
        const auto end = static_cast<std::size_t>(at);
        if (c == '\n' || c == '\r') {
            close();
            continue;
        }
        if (c < 0) continue;  // ill-formed: left for the conversion to name
        if (run.script != USCRIPT_INVALID_CODE && isMark(c)) {
            // A mark that stayed apart from its letter has no form in code page 437.
            run.end = end;
            run.lacking = true;
            continue;
        }
        if (!u_isalpha(c)) continue;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        const bool foreign = U_SUCCESS(status) && script != USCRIPT_LATIN && script != USCRIPT_COMMON &&
                             script != USCRIPT_INHERITED;
        if (!foreign || script != run.script) close();
        if (!foreign) continue;
        if (run.script == USCRIPT_INVALID_CODE) run = Run{script, begin, end, false};
        run.end = end;
        run.lacking = run.lacking || !cp437FromCodePoint(static_cast<char32_t>(c));
    }
    close();
    result.utf8.append(utf8.substr(copied));
    return result;
}

Cp437Text storedTextInLatin(std::string_view utf8) {
    LatinReply latin = inLatinWhereCp437Lacks(utf8);
    Cp437Text text = storedText(latin.utf8);
    text.transliterated = std::move(latin.runs);
    return text;
}

}  // namespace bm
