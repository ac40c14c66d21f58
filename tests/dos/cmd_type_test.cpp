// TYPE: a file unchanged up to its first Ctrl-Z.
#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;

// Calls cmd::cmd_type through DosFixture::run and compares the captured output and error text, for
// a file and for a console.
class TypeTest : public DosFixture {};

TEST_F(TypeTest, CopiesUpToCtrlZ) {
    make_file(host('C', "QUINTREL/notes.bat"), "@ECHO OFF\r\nREM\tx\r\n\x1atrailer");
    auto r = run(cmd::cmd_type, "TYPE", {"NOTES.BAT"});
    EXPECT_EQ(r.out, "@ECHO OFF\r\nREM\tx\r\n");
    // The last argument makes the output a console, where tabs are expanded to columns of eight:
    // REM is followed by five blanks.
    r = run(cmd::cmd_type, "TYPE", {"NOTES.BAT"}, {}, {}, true);
    EXPECT_EQ(r.out, "@ECHO OFF\r\nREM     x\r\n");
    // Without a Ctrl-Z, all 300000 bytes must come through.
    const std::string big(300000, 'x');
    make_file(host('C', "QUINTREL/BIG.TXT"), big);
    EXPECT_EQ(run(cmd::cmd_type, "TYPE", {"big.txt"}).out, big);
}

TEST_F(TypeTest, Errors) {
    EXPECT_EQ(run(cmd::cmd_type, "TYPE", {"NONE.TXT"}).err, "File not found\r\n");
    EXPECT_EQ(run(cmd::cmd_type, "TYPE", {"*.TXT"}).err, "File not found\r\n");
    EXPECT_EQ(run(cmd::cmd_type, "TYPE", {"Q:X.TXT"}).err, "Invalid drive specification\r\n");
    EXPECT_EQ(run(cmd::cmd_type, "TYPE", {}).err, "Invalid number of parameters\r\n");
}

}  // namespace
