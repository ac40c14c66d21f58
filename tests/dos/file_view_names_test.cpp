// 8.3 names, short aliases, wildcards and name templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos/dos_names.h"
#include "platform/dos/file_view.h"

namespace {

// An alias depends on the other names in the directory, so the whole list is converted and the
// answer picked by position: assign_dos_names returns its names in the order it was given them.
// The host name must be in the list, or the index would run past the end.
std::string alias_of(const std::vector<std::string>& names, const std::string& host) {
    const auto dos = dos::assign_dos_names(names);
    const auto it = std::find(names.begin(), names.end(), host);
    return dos[static_cast<std::size_t>(it - names.begin())];
}

// Blanks and characters outside ASCII are dropped, and the base ends at the first dot that follows
// a letter while the extension is taken from the last one: my.file.txt gives MY and TXT. A name
// that had to change gets a number even when its base is short, as with index.html. When nothing
// of the base is left, FILE takes its place.
TEST(DosNames, AliasesFollowDosboxShapes) {
    const std::vector<std::string> names = {"Program Files", "index.html", "my.file.txt", ".bashrc",
                                            "a b.txt", "REPORT.TXT", "café.txt", "\xff\xfe.doc"};
    const struct {
        const char* host;
        const char* dos;
    } cases[] = {{"Program Files", "PROGRA~1"}, {"index.html", "INDEX~1.HTM"}, {"my.file.txt", "MY~1.TXT"},
                 {".bashrc", "BASHRC~1"},       {"a b.txt", "AB~1.TXT"},       {"REPORT.TXT", "REPORT.TXT"},
                 {"café.txt", "CAF~1.TXT"},     {"\xff\xfe.doc", "FILE~1.DOC"}};
    for (const auto& c : cases) EXPECT_EQ(alias_of(names, c.host), c.dos) << c.host;
}

TEST(DosNames, CaseTwinsAndNumberingAreStableInAnyReadOrder) {
    std::vector<std::string> names = {"readme.txt", "README.TXT", "longfilename2.txt", "longfilename1.txt",
                                      "LONGFI~1.TXT"};
    for (int round = 0; round < 3; ++round) {
        // Moves the first name to the end, so each round presents the same directory in another
        // order; the aliases must not change.
        std::rotate(names.begin(), names.begin() + 1, names.end());
        EXPECT_EQ(alias_of(names, "README.TXT"), "README.TXT");
        // Upper case letters sort before lower case ones in byte order, so README.TXT keeps the
        // plain name and its twin is numbered.
        EXPECT_EQ(alias_of(names, "readme.txt"), "README~1.TXT");
        // A host file that is literally LONGFI~1.TXT keeps that name.
        EXPECT_EQ(alias_of(names, "LONGFI~1.TXT"), "LONGFI~1.TXT");
        // Number 1 is taken by the real file, so counting starts at 2, and it follows the sorted
        // names: longfilename1 comes before longfilename2 although the list has them the other way
        // round.
        EXPECT_EQ(alias_of(names, "longfilename1.txt"), "LONGFI~2.TXT");
        EXPECT_EQ(alias_of(names, "longfilename2.txt"), "LONGFI~3.TXT");
    }
    // Of three twins the first in byte order keeps the name, whichever
    // came first.
    std::vector<std::string> three = {"readme.txt", "ReadMe.txt", "README.TXT", "other.txt"};
    // Four rounds over four names put each of them first once.
    for (int round = 0; round < 4; ++round) {
        std::rotate(three.begin(), three.begin() + 1, three.end());
        EXPECT_EQ(alias_of(three, "README.TXT"), "README.TXT");
        EXPECT_EQ(alias_of(three, "ReadMe.txt"), "README~1.TXT");
        EXPECT_EQ(alias_of(three, "readme.txt"), "README~2.TXT");
        EXPECT_EQ(alias_of(three, "other.txt"), "OTHER.TXT");
    }
}

// A two-digit number takes one more place, so the prefix gives up a letter: LONGFI~9 is followed
// by LONGF~10, both eight characters long.
TEST(DosNames, TenthAliasShortensThePrefix) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("longfilename" + std::to_string(i) + ".txt");
    EXPECT_EQ(alias_of(names, "longfilename9.txt"), "LONGF~10.TXT");
    const auto dos = dos::assign_dos_names(names);
    std::vector<std::string> sorted = dos;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, equal names would be neighbours; unique returns the end just when there are
    // none, so no two files share an alias.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

TEST(DosNames, ValidityAndNormalizing) {
    EXPECT_TRUE(dos::is_valid_83_name("QTL.21"));
    EXPECT_TRUE(dos::is_valid_83_name("qtl.21"));
    EXPECT_TRUE(dos::is_valid_83_name("$A~B_(1)"));
    EXPECT_FALSE(dos::is_valid_83_name("TOOLONGNAME"));
    EXPECT_FALSE(dos::is_valid_83_name("A.TEXT"));
    EXPECT_FALSE(dos::is_valid_83_name("A B"));
    EXPECT_FALSE(dos::is_valid_83_name("A.B.C"));
    EXPECT_FALSE(dos::is_valid_83_name("A[1]"));
    // Too long a name is cut to eight and three characters here, where is_valid_83_name would
    // refuse it. A character that is not allowed gives an empty string instead, and a wildcard
    // counts as one unless the caller allows it.
    EXPECT_EQ(dos::normalize_dos_name("longfilename.text"), "LONGFILE.TEX");
    EXPECT_EQ(dos::normalize_dos_name("a;b"), "");
    EXPECT_EQ(dos::normalize_dos_name("*.exe"), "");
    EXPECT_EQ(dos::normalize_dos_name("*.exe", dos::Wildcards::Allow), "*.EXE");
}

// "*.*" also matches a name without an extension, while "*." matches just those. The dot entries
// count as having no extension, and a question mark is held to the length: "?" matches "." but not
// "..".
TEST(DosNames, PatternsMatchAsDos) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"QTL.2", "QTL.?", true},     {"QTL.21", "QTL.?", false},  {"QTL.21", "QTL.??", true},
        {"REPORT.TXT", "*.*", true},  {"REPORT", "*.*", true},     {"REPORT", "REPORT", true},
        {"REPORT.TXT", "REPORT", false}, {"A.EXE", "*.EXE", true}, {"A.EXE", "*.BAT*", false},
        {"A.BAT", "*.BAT*", true},    {"ABC.TXT", "A*.TXT", true}, {"XABC.TXT", "A*.TXT", false},
        {".", "*.*", true},           {"..", "*.EXE", false},      {"AB", "A?", true},
        {".", "*.", true},            {"..", "*.", true},          {"..", "?", false},
        {".", "?", true},             {"REPORT.TXT", "*.", false}, {"..", "A*.*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::matches_pattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// A question mark keeps the character at its place and a star keeps the rest of its part. With
// "?X*.*", REPORT keeps its R, has its E replaced by X and keeps PORT, which gives RXPORT. A
// template without an extension drops the old one.
TEST(DosNames, TemplatesKeepWhatWildcardsStandFor) {
    EXPECT_EQ(dos::apply_template("REPORT.TXT", "*.BAK"), "REPORT.BAK");
    EXPECT_EQ(dos::apply_template("REPORT.TXT", "NEW.*"), "NEW.TXT");
    EXPECT_EQ(dos::apply_template("REPORT.TXT", "?X*.*"), "RXPORT.TXT");
    EXPECT_EQ(dos::apply_template("QTL.21", "*.*"), "QTL.21");
    EXPECT_EQ(dos::apply_template("QTL.21", "A"), "A");
}

}  // namespace
