// RENAME and REN: new names, wildcards, and never over an existing file.
#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;

// Runs cmd::cmd_rename through DosFixture::run, with arguments already split, and checks both its
// messages and the host files it leaves. SetUp gives each test three one-letter files in QUINTREL,
// so the letter read back tells which original now sits under a name. The commands give no
// directory and so rely on QUINTREL being current on C:. RenameLongNames reuses the same files for
// its table of long new names.
class RenameTest : public DosFixture {
protected:
    void SetUp() override {
        // Lower case on the host, so REN REPORT.TXT has to find it without regard to case.
        make_file(q("report.txt"), "r");
        make_file(q("NOTES.TXT"), "n");
        make_file(q("KEEP.OLD"), "k");
    }
    std::string q(const std::string& name) { return host('C', "QUINTREL/" + name); }
};

TEST_F(RenameTest, RenamesToUpperCaseDosNames) {
    EXPECT_EQ(run(cmd::cmd_rename, "REN", {"REPORT.TXT", "final.doc"}).rc, 0);
    EXPECT_EQ(read(q("FINAL.DOC")), "r");
    EXPECT_FALSE(exists(q("report.txt")));
    // The first rename has taken report.txt out of *.TXT, so only NOTES.TXT matches; the star in
    // the new name keeps NOTES.
    EXPECT_EQ(run(cmd::cmd_rename, "RENAME", {"*.TXT", "*.BAK"}).rc, 0);
    EXPECT_EQ(read(q("NOTES.BAK")), "n");
}

TEST_F(RenameTest, ExistingNamesAreNeverReplaced) {
    auto r = run(cmd::cmd_rename, "REN", {"NOTES.TXT", "keep.old"});
    EXPECT_EQ(r.err, "Duplicate file name or File not found\r\n");
    EXPECT_EQ(read(q("NOTES.TXT")), "n");
    EXPECT_EQ(read(q("KEEP.OLD")), "k");
    r = run(cmd::cmd_rename, "REN", {"MISSING.TXT", "X.TXT"});
    EXPECT_EQ(r.err, "Duplicate file name or File not found\r\n");
    // Two files onto one name: the first is renamed, the second stays.
    make_file(q("A1.LOG"), "1");
    make_file(q("A2.LOG"), "2");
    r = run(cmd::cmd_rename, "REN", {"A?.LOG", "ONE.LOG"});
    EXPECT_EQ(r.err, "Duplicate file name or File not found\r\n");
    EXPECT_EQ(read(q("ONE.LOG")), "1");
    EXPECT_EQ(read(q("A2.LOG")), "2");
}

TEST_F(RenameTest, ParameterErrors) {
    EXPECT_EQ(run(cmd::cmd_rename, "REN", {"NOTES.TXT"}).err, "Invalid number of parameters\r\n");
    // A drive or path in the new name has its own message; a character no name can hold gets the
    // general one below.
    EXPECT_EQ(run(cmd::cmd_rename, "REN", {"NOTES.TXT", "A:\\X.TXT"}).err, "Invalid parameter\r\n");
    EXPECT_EQ(run(cmd::cmd_rename, "REN", {"NOTES.TXT", "BAD;NAME"}).err, "Duplicate file name or File not found\r\n");
    EXPECT_EQ(read(q("NOTES.TXT")), "n");
}

}  // namespace

namespace {

// A long new name is cut to 8.3 as COPY cuts its targets; a name DOS
// cannot hold at all is still refused.
struct LongNameCase {
    const char* typed;
    const char* stored;
};

class RenameLongNames : public RenameTest, public ::testing::WithParamInterface<LongNameCase> {};

TEST_P(RenameLongNames, AreCutToEightDotThree) {
    const auto r = run(cmd::cmd_rename, "REN", {"NOTES.TXT", GetParam().typed});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(q(GetParam().stored)), "n");
    EXPECT_FALSE(exists(q("NOTES.TXT")));
}

// The part before the first dot is cut to eight characters and the next part to three:
// my.report.txt gives MY and REP, and the rest is dropped. Without a dot there is no extension.
// The star takes NOTES from the old name before document is cut to DOC.
INSTANTIATE_TEST_SUITE_P(Names, RenameLongNames,
                         ::testing::Values(LongNameCase{"longfilename.txt", "LONGFILE.TXT"},
                                           LongNameCase{"summary.text", "SUMMARY.TEX"},
                                           LongNameCase{"averyverylongname", "AVERYVER"},
                                           LongNameCase{"*.document", "NOTES.DOC"},
                                           LongNameCase{"my.report.txt", "MY.REP"}));

}  // namespace
