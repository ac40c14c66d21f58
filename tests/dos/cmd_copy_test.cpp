// COPY: single files, wildcards, templates and concatenation; the file
// names it keeps and the files it must leave alone.
#include <sys/stat.h>

#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;
using dostest::local_time;

// Runs the COPY command against a small directory on drive C and checks three things after it: the
// printed count, the error text and the files on the host. The fixture fills the directory before
// every test, and the later fixtures build on it to add a file-size limit or a table of command
// lines. Most tests hand over ready-split arguments and switches through run; where the position
// of a switch matters, run_line takes the whole typed line. Steps within a test share the
// directory, so later expectations rest on what earlier copies wrote.
class CopyTest : public DosFixture {
protected:
    // The host names differ in case on purpose, so a test can tell a kept name from one turned to
    // upper case. Only a.txt gets a fixed, old date, which the date checks compare against.
    void SetUp() override {
        make_file(host('C', "QUINTREL/a.txt"), "aaa", local_time(1991, 2, 3, 4, 5));
        make_file(host('C', "QUINTREL/B.TXT"), "bbb");
        make_file(host('C', "QUINTREL/prog.exe"), "MZ");
    }
    // The name is the host's spelling, not the DOS one: a file COPY creates from a typed name is
    // looked up in upper case, a.txt in lower case.
    std::string q(const std::string& name) { return host('C', "QUINTREL/" + name); }
    static std::time_t mtime(const std::string& path) {
        // Zeroed first, so that a stat that fails yields 0 instead of stack contents.
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mtime;
    }
};

TEST_F(CopyTest, OneFileKeepsItsDateAndATypedNameIsUpperCase) {
    const auto r = run(cmd::cmd_copy, "COPY", {"a.txt", "new.txt"});
    EXPECT_EQ(r.out, "        1 File(s) copied\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(q("NEW.TXT")), "aaa");
    EXPECT_EQ(mtime(q("NEW.TXT")), local_time(1991, 2, 3, 4, 5));
    // A name taken from the source is its host name.
    EXPECT_EQ(run(cmd::cmd_copy, "COPY", {"A.TXT", "A:"}).rc, 0);
    EXPECT_EQ(host_names(host('A')), (std::vector<std::string>{"a.txt"}));
    // The directory is typed as SUB but is Sub on the host, so the target must be matched without
    // regard to case and the file put inside it.
    make_dir(host('C', "QUINTREL/Sub"));
    run(cmd::cmd_copy, "COPY", {"B.TXT", "SUB"});
    EXPECT_EQ(read(host('C', "QUINTREL/Sub/B.TXT")), "bbb");
}

TEST_F(CopyTest, OverwrittenFileKeepsItsHostName) {
    // The target already exists in lower case and gets a mode of its own, so that replacing its
    // contents can be told from making a new file under the typed name.
    make_file(host('A', "b.txt"), "old");
    ::chmod(host('A', "b.txt").c_str(), 0640);
    run(cmd::cmd_copy, "COPY", {"B.TXT", "A:\\B.TXT"});
    EXPECT_EQ(host_names(host('A')), (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(read(host('A', "b.txt")), "bbb");
    struct stat st {};
    ::stat(host('A', "b.txt").c_str(), &st);
    // The mask drops the file type bits, leaving only the permissions set above.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(CopyTest, WildcardsShowEachNameAndApplyTemplates) {
    // The drive typed before the pattern comes back before each listed name; the bare pattern in
    // the next copy lists bare names.
    auto r = run(cmd::cmd_copy, "COPY", {"C:*.TXT", "A:"});
    EXPECT_EQ(r.out, "C:A.TXT\r\nC:B.TXT\r\n        2 File(s) copied\r\n");
    // The star in the target takes the base name of each source, so A.TXT goes to A.BAK and B.TXT
    // to B.BAK.
    r = run(cmd::cmd_copy, "COPY", {"*.TXT", "*.BAK"});
    EXPECT_EQ(r.out, "A.TXT\r\nB.TXT\r\n        2 File(s) copied\r\n");
    EXPECT_EQ(read(q("A.BAK")), "aaa");
    EXPECT_EQ(read(q("B.BAK")), "bbb");
}

TEST_F(CopyTest, ConcatenationIsTextWithAnEndMark) {
    auto r = run(cmd::cmd_copy, "COPY", {"A.TXT+B.TXT", "BOTH.TXT"});
    // Both sources are listed, yet the count is 1, because it counts files written and not files
    // read.
    EXPECT_EQ(r.out, "A.TXT\r\nB.TXT\r\n        1 File(s) copied\r\n");
    EXPECT_EQ(read(q("BOTH.TXT")), "aaabbb\x1a");
    // Joined with blanks, and appending to the first source.
    run(cmd::cmd_copy, "COPY", {"A.TXT", "+", "B.TXT"});
    // Without a target the first source receives the result, and it keeps its host name.
    EXPECT_EQ(read(q("a.txt")), "aaabbb\x1a");
    // The target named as a later source still gives all of its content.
    make_file(q("B.TXT"), "bbb");
    // The append above changed a.txt, so it is put back before the next case.
    make_file(q("a.txt"), "aaa");
    run(cmd::cmd_copy, "COPY", {"A.TXT+B.TXT", "B.TXT"});
    EXPECT_EQ(read(q("B.TXT")), "aaabbb\x1a");
    // Binary concatenation, and a wildcard source into one file that
    // does not take the old target in again.
    make_file(q("B.TXT"), "b\x1a" "b");
    // With /B ahead of both names the 0x1a inside B.TXT is copied like any other byte and no mark
    // is added: aaa, then b, 0x1a, b.
    run_line("COPY /B A.TXT+B.TXT BIN.DAT");
    EXPECT_EQ(read(q("BIN.DAT")), "aaab\x1a" "b");
    make_file(q("ALL.TXT"), "old");
    r = run(cmd::cmd_copy, "COPY", {"*.TXT", "ALL.TXT"});
    // Text reading stops each source at its mark: aaa from A.TXT, b from B.TXT and aaabbb from
    // BOTH.TXT, followed by one new mark. The word old from the former ALL.TXT must not appear.
    EXPECT_EQ(read(q("ALL.TXT")), "aaab" "aaabbb\x1a");  // A.TXT, B.TXT, BOTH.TXT
    // The old target's place in the list says that its contents are gone.
    EXPECT_EQ(r.out, "A.TXT\r\nALL.TXT\r\nB.TXT\r\nBOTH.TXT\r\n        1 File(s) copied\r\n");
    EXPECT_EQ(r.err, "Content of destination lost before copy\r\n");
}

TEST_F(CopyTest, RefusalsLeaveFilesAlone) {
    // With no target the copy would go to the current directory under the same name, which is the
    // source itself.
    auto r = run(cmd::cmd_copy, "COPY", {"a.txt"});
    EXPECT_EQ(r.err, "File cannot be copied onto itself\r\n");
    EXPECT_EQ(r.out, "        0 File(s) copied\r\n");
    // The same file spelled with its full path must be recognised too, or it would be overwritten
    // while being read.
    r = run(cmd::cmd_copy, "COPY", {"A.TXT", "C:\\QUINTREL\\A.TXT"});
    EXPECT_EQ(r.err, "File cannot be copied onto itself\r\n");
    EXPECT_EQ(read(q("a.txt")), "aaa");

    r = run(cmd::cmd_copy, "COPY", {"none.txt", "X.TXT"});
    EXPECT_EQ(r.err, "File not found\r\n");
    EXPECT_EQ(r.out, "        0 File(s) copied\r\n");
    EXPECT_FALSE(exists(q("X.TXT")));

    r = run(cmd::cmd_copy, "COPY", {"A.TXT", "\\NOPE\\X.TXT"});
    EXPECT_EQ(r.err, "Invalid directory\r\n");

    // Mode 0444 stands for a read-only file: the copy is refused and the old contents stay.
    make_file(q("LOCKED.TXT"), "keep");
    ::chmod(q("LOCKED.TXT").c_str(), 0444);
    r = run(cmd::cmd_copy, "COPY", {"A.TXT", "LOCKED.TXT"});
    EXPECT_EQ(r.err, "Access denied\r\n");
    EXPECT_EQ(read(q("LOCKED.TXT")), "keep");

    r = run(cmd::cmd_copy, "COPY", {"A.TXT", "E:"});
    EXPECT_EQ(r.err, "Invalid drive specification\r\n");
    r = run(cmd::cmd_copy, "COPY", {});
    EXPECT_EQ(r.err, "Invalid number of parameters\r\n");
    // No staging file is left behind by any of it.
    for (const auto& n : host_names(host('C', "QUINTREL"))) EXPECT_EQ(n.find(".qtcopy"), std::string::npos) << n;
}

TEST_F(CopyTest, VerifiedCopy) {
    // The last list holds the switches without their slash, so this is COPY with /V.
    const auto r = run(cmd::cmd_copy, "COPY", {"PROG.EXE", "A:"}, {"V"});
    EXPECT_EQ(r.out, "        1 File(s) copied\r\n");
    EXPECT_EQ(read(host('A', "prog.exe")), "MZ");
}

}  // namespace

#include <signal.h>
#include <sys/resource.h>

namespace {

// A file-size limit makes writes fail as on a full disk.
class FullDiskCopyTest : public CopyTest {
protected:
    // The files must exist before the limit is lowered, as BIG.DAT with its 3 MiB is itself over
    // the 1 MiB limit.
    void SetUp() override {
        CopyTest::SetUp();
        make_file(q("BIG.DAT"), std::string(3 << 20, 'x'));
        make_file(q("OLD.DAT"), "previous");
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. With the signal ignored, the write that passes the
        // limit returns an error that COPY can report.
        m_saved_handler = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, so TearDown can raise
        // the soft one again without privileges.
        rlimit small = m_saved;
        small.rlim_cur = 1 << 20;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Limit and signal handler belong to the whole process, so leaving them changed would affect
    // the tests that run after this one.
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        ::signal(SIGXFSZ, m_saved_handler);
    }
    rlimit m_saved {};
    sighandler_t m_saved_handler = nullptr;
};

TEST_F(FullDiskCopyTest, AFailedCopyLeavesTheTargetAsItWas) {
    // The source fails only after part of it could be written, so the old contents survive only if
    // the target is not touched until the copy is complete.
    const auto r = run(cmd::cmd_copy, "COPY", {"BIG.DAT", "OLD.DAT"});
    EXPECT_EQ(r.err, "Insufficient disk space\r\n");
    EXPECT_EQ(r.out, "        0 File(s) copied\r\n");
    EXPECT_EQ(read(q("OLD.DAT")), "previous");
    for (const auto& n : host_names(host('C', "QUINTREL"))) EXPECT_EQ(n.find(".qtcopy"), std::string::npos) << n;
}

}  // namespace

namespace {

TEST_F(CopyTest, DevicesTakeTheTextInsteadOfAFile) {
    // The text after 0x1a must reach no device; the printer and console expectations below end at
    // regards.
    make_file(q("LETTER.TXT"), "Dear all\r\nregards\r\n\x1ajunk");
    auto r = run(cmd::cmd_copy, "COPY", {"LETTER.TXT", "PRN"});
    EXPECT_EQ(r.out, "        1 File(s) copied\r\n");
    EXPECT_EQ(hm.printer().lines, (std::vector<std::string>{"Dear all", "regards"}));
    r = run(cmd::cmd_copy, "COPY", {"*.TXT", "NUL:"});
    // The names come first in the output, so only its last 26 characters are compared: 24 of count
    // text and the line end. The three files are a.txt, B.TXT and LETTER.TXT.
    EXPECT_EQ(r.out.substr(r.out.size() - 26), "        3 File(s) copied\r\n");
    EXPECT_FALSE(exists(q("NUL")));
    EXPECT_FALSE(exists(q("PRN")));
    // Every device name, with a colon or a path before it, is the device
    // and never a file of that name.
    const struct {
        const char* target;
        const char* out;
    } devices[] = {
        {"CON", "Dear all\r\nregards\r\n        1 File(s) copied\r\n"},
        {"con:", "Dear all\r\nregards\r\n        1 File(s) copied\r\n"},
        {"AUX", "        1 File(s) copied\r\n"},
        {"COM1:", "        1 File(s) copied\r\n"},
        {"LPT1:", "        1 File(s) copied\r\n"},
        {"C:\\QUINTREL\\NUL", "        1 File(s) copied\r\n"},
    };
    for (const auto& d : devices) {
        r = run(cmd::cmd_copy, "COPY", {"LETTER.TXT", d.target});
        EXPECT_EQ(r.out, d.out) << d.target;
        EXPECT_EQ(r.err, "") << d.target;
    }
    // Two lines from PRN and two from LPT1: make four, so nothing sent to the other devices ended
    // up on the printer.
    EXPECT_EQ(hm.printer().lines.size(), 4u);
    for (const char* name : {"CON", "AUX", "COM1", "LPT1"}) EXPECT_FALSE(exists(q(name))) << name;
}

TEST_F(CopyTest, ATargetNameDosRefusesIsACreationError) {
    const auto r = run(cmd::cmd_copy, "COPY", {"A.TXT", "A[B"});
    EXPECT_EQ(r.err, "File creation error\r\n");
    EXPECT_EQ(r.out, "        0 File(s) copied\r\n");
}

}  // namespace

namespace {

TEST_F(CopyTest, FromTheConsoleUntilCtrlZ) {
    // The last argument is the typed input, with \r for Enter. Each line is stored with CR LF, and
    // the line holding Ctrl-Z ends the input and leaves one end mark in the file.
    auto r = run(cmd::cmd_copy, "COPY", {"CON", "NOTE.TXT"}, {}, "first line\rsecond\r\x1a\r");
    EXPECT_EQ(r.out, "        1 File(s) copied\r\n");
    EXPECT_EQ(read(q("NOTE.TXT")), "first line\r\nsecond\r\n\x1a");
    r = run(cmd::cmd_copy, "COPY", {"CON", "PRN"}, {}, "to paper\r\x1a\r");
    EXPECT_EQ(hm.printer().lines, (std::vector<std::string>{"to paper"}));
    // With no target the console would be both source and target, so no input is needed here.
    r = run(cmd::cmd_copy, "COPY", {"CON"});
    EXPECT_EQ(r.err, "File cannot be copied onto itself\r\n");
    // A target in a directory that does not exist.
    r = run(cmd::cmd_copy, "COPY", {"CON", "\\NOPE\\X.TXT"}, {}, "x\r\x1a\r");
    EXPECT_EQ(r.err, "Invalid directory\r\n");
    EXPECT_EQ(r.out, "        0 File(s) copied\r\n");
}

}  // namespace

namespace {

// /A and /B stand where they are typed: one after the target is the
// target's, one before applies to every name after it.
struct SwitchCase {
    const char* line;
    // What OUT.TXT must hold afterwards, end mark included where one is due.
    const char* written;
};

class CopySwitches : public CopyTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CopySwitches, ApplyToTheFileTheyFollowAndThoseAfter) {
    // The mark in the middle shows how the file was read: ab as text, all five bytes as binary.
    make_file(q("MIXED.TXT"), "ab\x1a" "cd");
    run_line(GetParam().line);
    EXPECT_EQ(read(q("OUT.TXT")), GetParam().written) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Positions, CopySwitches,
                         ::testing::Values(SwitchCase{"COPY MIXED.TXT OUT.TXT", "ab\x1a" "cd"},
                                           SwitchCase{"COPY MIXED.TXT OUT.TXT /A", "ab\x1a" "cd\x1a"},
                                           SwitchCase{"COPY /A MIXED.TXT OUT.TXT", "ab\x1a"},
                                           SwitchCase{"COPY MIXED.TXT /A OUT.TXT /B", "ab"},
                                           SwitchCase{"COPY MIXED.TXT+B.TXT OUT.TXT", "abbbb\x1a"},
                                           SwitchCase{"COPY MIXED.TXT+B.TXT OUT.TXT /B", "abbbb"},
                                           SwitchCase{"COPY /B MIXED.TXT+B.TXT OUT.TXT /A", "ab\x1a" "cdbbb\x1a"},
                                           // A later switch leaves the names before it as they were.
                                           SwitchCase{"COPY MIXED.TXT /A + B.TXT /B OUT.TXT", "abbbb"},
                                           SwitchCase{"COPY /B MIXED.TXT + B.TXT /A OUT.TXT", "ab\x1a" "cdbbb\x1a"},
                                           SwitchCase{"COPY B.TXT /B + MIXED.TXT /A OUT.TXT /B", "bbbab"},
                                           // Written right after the names they follow.
                                           SwitchCase{"COPY MIXED.TXT/A+B.TXT/B OUT.TXT", "abbbb"},
                                           SwitchCase{"COPY B.TXT/B+MIXED.TXT/A OUT.TXT/B", "bbbab"}));

TEST_F(CopyTest, PlusCommaCommaGivesTheFileTheHostsTime) {
    const std::time_t before = mtime(q("a.txt"));
    // A lone source ending in a plus sign, with no target, has its date renewed and its contents
    // left alone.
    const auto r = run(cmd::cmd_copy, "COPY", {"A.TXT+"}, {"B"});
    EXPECT_EQ(r.out, "        1 File(s) copied\r\n");
    EXPECT_EQ(read(q("a.txt")), "aaa");
    EXPECT_GT(mtime(q("a.txt")), before);
    // A few seconds are allowed between the copy and this check.
    EXPECT_LE(std::abs(mtime(q("a.txt")) - std::time(nullptr)), 5);
    run_line("COPY /B *.TXT+,,");
    // The commas must not be taken for a file name, so the directory holds just the three files it
    // began with.
    EXPECT_EQ(host_names(host('C', "QUINTREL")), (std::vector<std::string>{"B.TXT", "a.txt", "prog.exe"}));
}

TEST_F(CopyTest, PlusCommaCommaLeavesReadOnlyFilesAndLinksOutOfTheDrive) {
    ::chmod(q("B.TXT").c_str(), 0444);
    const std::time_t before = mtime(q("B.TXT"));
    auto r = run(cmd::cmd_copy, "COPY", {"B.TXT+"}, {"B"});
    EXPECT_EQ(r.err, "Access denied\r\n");
    EXPECT_EQ(r.out, "        0 File(s) copied\r\n");
    EXPECT_EQ(mtime(q("B.TXT")), before);
    // This path lies beside the directory that serves as drive C, so the link made below leads out
    // of the drive.
    const std::string outside = host('C', "../outside.txt");
    make_file(outside, "o", local_time(1990, 1, 1, 0, 0));
    const std::time_t outside_before = mtime(outside);
    ::symlink(outside.c_str(), q("LINK.TXT").c_str());
    r = run(cmd::cmd_copy, "COPY", {"LINK.TXT+"}, {"B"});
    EXPECT_EQ(r.err, "Access denied\r\n");
    // mtime follows links, but the outside file is checked by its own path, since its date is the
    // one that must not move.
    EXPECT_EQ(mtime(outside), outside_before);
}

}  // namespace
