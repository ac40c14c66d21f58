// ERASE and DEL: what they remove, the question before a whole directory,
// and the files they must leave.
#include <sys/stat.h>

#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;

// Each test starts with four files and the directory SUB in C:\QUINTREL, built on the host in
// mixed case, and judges ERASE mainly by what is left there. Most tests call the command with its
// arguments already split; the pipe test sends whole lines through run_line, so that redirection
// and pipes supply the answer.
class EraseTest : public DosFixture {
protected:
    void SetUp() override {
        for (const char* n : {"a.txt", "B.TXT", "C.DAT", ".profile"}) make_file(q(n), n);
        make_dir(q("SUB"));
        make_file(q("SUB/IN.TXT"), "in");
    }
    std::string q(const std::string& name) { return host('C', "QUINTREL/" + name); }
};

TEST_F(EraseTest, RemovesMatchingFilesOnly) {
    auto r = run(cmd::cmd_erase, "ERASE", {"*.TXT"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(host_names(host('C', "QUINTREL")), (std::vector<std::string>{".profile", "C.DAT", "SUB"}));
    r = run(cmd::cmd_erase, "DEL", {"c.dat"});
    EXPECT_FALSE(exists(q("C.DAT")));
    EXPECT_TRUE(exists(q("SUB/IN.TXT")));
}

TEST_F(EraseTest, AllFilesOnlyAfterYes) {
    // The cases share one directory and run in order: SUB/IN.TXT must outlive three refusals, so
    // the yes comes last. *XYZ.* is asked about like *.*, since DOS ignores what follows a * in
    // the name.
    const struct {
        std::vector<std::string> args;
        std::string keys;
        bool removed;
    } cases[] = {
        {{"*.*"}, "n\r", false},
        {{"*XYZ.*"}, "N\r", false},
        {{"SUB"}, "n\r", false},
        {{"SUB"}, "y\r", true},
    };
    for (const auto& c : cases) {
        const auto r = run(cmd::cmd_erase, "ERASE", c.args, {}, c.keys);
        EXPECT_EQ(r.out.substr(0, 20), "Are you sure (Y/N)? ");
        EXPECT_EQ(exists(q("SUB/IN.TXT")), !c.removed);
        EXPECT_TRUE(exists(q("a.txt")));
    }
    // No answer at all (the input ended) removes nothing.
    run(cmd::cmd_erase, "ERASE", {"*.*"});
    EXPECT_TRUE(exists(q("a.txt")));
    // x is no answer, so the question is put again and Y settles it. The dot file and the
    // directory SUB outlive even *.*.
    run(cmd::cmd_erase, "ERASE", {"*.*"}, {}, "x\rY\r");
    EXPECT_EQ(host_names(host('C', "QUINTREL")), (std::vector<std::string>{".profile", "SUB"}));
}

TEST_F(EraseTest, TheAnswerMayComeThroughAPipe) {
    make_file(q("ANSWERS.TXT"), "x\r\nn\r\n");
    const struct {
        const char* line;
        bool removed;
    } cases[] = {
        {"DEL SUB < ANSWERS.TXT", false},  // asks again after x, then no
        {"DEL SUB < NUL", false},          // the input ended
        {"ECHO n| DEL SUB", false},
        {"ECHO Y| DEL SUB > OUT.LOG", true},
    };
    for (const auto& c : cases) {
        run_line(c.line);
        EXPECT_EQ(exists(q("SUB/IN.TXT")), !c.removed) << c.line;
    }
    // The answer read is shown after the question.
    EXPECT_EQ(read(q("OUT.LOG")), "Are you sure (Y/N)? Y\r\n");
    EXPECT_TRUE(exists(q("a.txt")));
}

TEST_F(EraseTest, Errors) {
    ::chmod(q("B.TXT").c_str(), 0444);
    auto r = run(cmd::cmd_erase, "ERASE", {"*.TXT"});
    EXPECT_EQ(r.err, "Access denied\r\n");
    EXPECT_TRUE(exists(q("B.TXT")));
    // One refused file does not stop the rest. The host lets a 0444 file be unlinked if its
    // directory is writable, so B.TXT is kept by a check of its own mode.
    EXPECT_FALSE(exists(q("a.txt")));
    EXPECT_EQ(run(cmd::cmd_erase, "ERASE", {"NONE.*"}).err, "File not found\r\n");
    EXPECT_EQ(run(cmd::cmd_erase, "ERASE", {"\\NOPE\\X"}).err, "Invalid directory\r\n");
    EXPECT_EQ(run(cmd::cmd_erase, "ERASE", {}).err, "Invalid number of parameters\r\n");
    EXPECT_EQ(run(cmd::cmd_erase, "ERASE", {"Q:X"}).err, "Invalid drive specification\r\n");
}

}  // namespace
