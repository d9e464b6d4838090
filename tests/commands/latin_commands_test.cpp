// add and edit through the real calendar binary, which does not load ICU: text of a script
// code page 437 does not hold goes to the helper beside it and comes back in Latin; without
// the helper the text is stored as before and stderr says why it is not in Latin.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_directory.h"

namespace bm::test {
namespace {

struct BinaryRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `words` after the binary's name, through the shell (single-quoted by the caller).
BinaryRun runBinary(const TempDirectory& dir, const std::string& binary, const std::string& words,
                    const std::string& environment = "") {
    const std::string command = environment + " " + binary + " -f " + dir.file("CAL.MSG") + " " + words + " >" +
                                dir.file("out") + " 2>" + dir.file("err");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("out"), dir.read("err")};
}

std::string calendarBinary() {
    const char* binary = std::getenv("BRINDLEMARK_BINARY");
    return binary ? binary : "brindlemark";
}

TEST(LatinCommands, AddAndEditWriteOtherScriptsInLatin) {
    TempDirectory dir;
    const BinaryRun added = runBinary(dir, calendarBinary(), "add 2027-01-05 'Γιορτή της Μαρίας mit Brot'");
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err, "brindlemark: warning: written in Latin: \"Γιορτή της Μαρίας\" as \"Giorte tes Marias\"\n");
    EXPECT_EQ(runBinary(dir, calendarBinary(), "show 2027-01-05").out, "Giorte tes Marias mit Brot\n");
    // Code page 437's own Greek symbols in a Latin sentence stay.
    const BinaryRun symbols = runBinary(dir, calendarBinary(), "add 2027-01-06 'α und π, 5 µm'");
    EXPECT_EQ(symbols.err, "");
    EXPECT_EQ(runBinary(dir, calendarBinary(), "show 2027-01-06").out, "α und π, 5 µm\n");
    const BinaryRun edited =
        runBinary(dir, calendarBinary(), "edit 2027-01-07", "VISUAL='printf \"Привет %s\\n\" 你好 >'");
    EXPECT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(edited.err,
              "brindlemark: warning: written in Latin: \"Привет\" as \"Privet\", \"你好\" as \"ni hao\"\n");
    EXPECT_EQ(runBinary(dir, calendarBinary(), "show 2027-01-07").out, "Privet ni hao\n");
}

TEST(LatinCommands, WithoutTheHelperTheTextIsStoredAsBeforeAndStderrSaysWhy) {
    TempDirectory dir;
    const std::string alone = dir.file("brindlemark");
    std::filesystem::copy_file(calendarBinary(), alone);
    const BinaryRun added = runBinary(dir, alone, "add 2027-01-05 'Καλημέρα κόσμε'");
    EXPECT_EQ(added.status, 0);
    EXPECT_NE(added.err.find("brindlemark: warning: not written in Latin: "), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("without a form in code page 437 dropped"), std::string::npos) << added.err;
    EXPECT_EQ(runBinary(dir, alone, "show 2027-01-05").out, "αα σε\n");
}

// A helper that hangs is stopped at its bound, one that answers nonsense is not believed:
// the text is stored as without the helper, and the warning says which it was.
TEST(LatinCommands, AHelperThatHangsOrAnswersNonsenseIsNotWaitedForOrBelieved) {
    const struct {
        const char* what;
        const char* script;
        const char* warning;
    } helpers[] = {
        {"hangs", "exec sleep 60", "it did not answer within 5 s"},
        {"answers nonsense", "printf 'a\\0b'", "its answer did not read"},
        {"fails", "exit 4", "it failed"},
    };
    for (const auto& helper : helpers) {
        SCOPED_TRACE(helper.what);
        TempDirectory dir;
        std::filesystem::create_directories(dir.file("bin"));
        std::filesystem::create_directories(dir.file("libexec/brindlemark"));
        const std::string alone = dir.file("bin/brindlemark");
        std::filesystem::copy_file(calendarBinary(), alone);
        dir.write("libexec/brindlemark/brindlemark-latin", std::string("#!/bin/sh\n") + helper.script + "\n");
        ASSERT_EQ(::chmod(dir.file("libexec/brindlemark/brindlemark-latin").c_str(), 0755), 0);
        const BinaryRun added = runBinary(dir, alone, "add 2027-01-05 'Καλημέρα κόσμε'");
        EXPECT_EQ(added.status, 0);
        EXPECT_NE(added.err.find("brindlemark: warning: not written in Latin: " +
                                 dir.file("bin/../libexec/brindlemark/brindlemark-latin") + ": " + helper.warning + "\n"),
                  std::string::npos)
            << added.err;
        EXPECT_EQ(runBinary(dir, alone, "show 2027-01-05").out, "αα σε\n");
    }
}

}  // namespace
}  // namespace bm::test
