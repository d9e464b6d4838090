// Scripts code page 437 does not hold, written in Latin as text arrives whole: a table of
// scripts, of their mixing with Latin, and of code page 437's own Greek symbols, which stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/latin/latin_text.h"

namespace bm::test {
namespace {

struct LatinCase {
    const char* name;
    std::string utf8;
    std::string stored;                  // the message text, shown as UTF-8
    std::vector<Transliteration> runs;  // what was written in Latin
};

std::ostream& operator<<(std::ostream& os, const LatinCase& c) { return os << c.name; }

class InLatin : public ::testing::TestWithParam<LatinCase> {};

TEST_P(InLatin, WhereCodePage437LacksALetterOfTheRun) {
    const LatinCase& c = GetParam();
    const Cp437Text text = storedTextInLatin(c.utf8);
    EXPECT_EQ(shownText(text.bytes), c.stored);
    EXPECT_EQ(text.transliterated, c.runs);
    EXPECT_TRUE(text.dropped.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, InLatin,
    ::testing::Values(
        // Every letter of the run, also those code page 437 has (α, σ, ε), goes into Latin.
        LatinCase{"greek", "Γιορτή της Μαρίας", "Giorte tes Marias", {{"Γιορτή της Μαρίας", "Giorte tes Marias"}}},
        LatinCase{"greekOfSymbolsAndLetters", "Καλημέρα κόσμε", "Kalemera kosme",
                  {{"Καλημέρα κόσμε", "Kalemera kosme"}}},
        LatinCase{"cyrillic", "Привет, мир!", "Privet, mir!", {{"Привет, мир", "Privet, mir"}}},
        LatinCase{"hebrew", "שלום עולם", "slwm 'wlm", {{"שלום עולם", "slwm 'wlm"}}},
        LatinCase{"chinese", "你好世界", "ni hao shi jie", {{"你好世界", "ni hao shi jie"}}},
        // Latin words end a run: each run of another script on its own, the Latin as typed.
        LatinCase{"mixedWithLatin", "Café mit Ελένη und Дмитрий 2027",
                  "Café mit Elene und Dmitrij 2027", {{"Ελένη", "Elene"}, {"Дмитрий", "Dmitrij"}}},
        LatinCase{"eachLineOnItsOwn", "Αθήνα\nπ σ", "Athena\nπ σ", {{"Αθήνα", "Athena"}}},
        // Runs whose every letter code page 437 holds stay the symbols they were typed as.
        LatinCase{"cp437GreekSymbolsInALatinSentence", "α and ß, π r², 5 µm, Σ n, Ω", "α and ß, π r², 5 µm, Σ n, Ω", {}},
        LatinCase{"symbolsBesideGreekWords", "π = 3.14 in Ελλάδα", "π = 3.14 in Ellada", {{"Ελλάδα", "Ellada"}}},
        // Blanks, digits and signs between letters of one script keep them one run.
        LatinCase{"symbolsWithinAGreekRun", "σε 2 Ελλάδα", "se 2 Ellada", {{"σε 2 Ελλάδα", "se 2 Ellada"}}},
        LatinCase{"accentsCodePage437Has", "Crème brûlée für Åsa", "Crème brûlée für Åsa", {}},
        LatinCase{"plainAscii", "16:00 Dentist", "16:00 Dentist", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What has no letter stays for the conversion to drop and name, as before.
TEST(InLatin, SymbolsOfNoScriptAreLeftToTheConversion) {
    const Cp437Text text = storedTextInLatin("Snow \u2603 day");
    EXPECT_EQ(text.bytes, "Snow day");
    EXPECT_EQ(text.dropped, U"\u2603");
    EXPECT_TRUE(text.transliterated.empty());
}

}  // namespace
}  // namespace bm::test
