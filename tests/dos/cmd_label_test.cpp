// LABEL: set at once, or shown and asked for.
#include <sys/stat.h>

#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;

// The volume label lives in files(), so it carries over from one command to the next within a
// test, and later steps rely on what earlier ones set.
class LabelTest : public DosFixture {};

TEST_F(LabelTest, SetsAtOnceAsQtfilesRunsIt) {
    auto r = run(cmd::cmd_label, "LABEL", {"C:programs"});
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(files().volume_label('C'), "PROGRAMS");
    // The words after the drive are joined with a blank, so a label may hold one.
    run(cmd::cmd_label, "LABEL", {"A:MY", "DISK"});
    EXPECT_EQ(files().volume_label('A'), "MY DISK");
    // Twelve characters are cut to the eleven a label can hold, dropping the X without a message.
    run(cmd::cmd_label, "LABEL", {"C:TWELVECHARSX"});
    EXPECT_EQ(files().volume_label('C'), "TWELVECHARS");
    r = run(cmd::cmd_label, "LABEL", {"C:BAD.NAME"});
    EXPECT_EQ(r.err, "Invalid characters in volume label\r\n");
    EXPECT_EQ(files().volume_label('C'), "TWELVECHARS");
    EXPECT_EQ(run(cmd::cmd_label, "LABEL", {"Q:X"}).err, "Invalid drive specification\r\n");
}

TEST_F(LabelTest, AsksWhenNoLabelIsGiven) {
    // a*b is refused but does not end the command: it asks again and takes ledger, stored in
    // capitals.
    auto r = run(cmd::cmd_label, "LABEL", {}, {}, "a*b\rledger\r");
    EXPECT_EQ(r.lines()[0], " Volume in drive C has no label");
    EXPECT_EQ(r.err, "Invalid characters in volume label\r\n");
    EXPECT_EQ(files().volume_label('C'), "LEDGER");
    r = run(cmd::cmd_label, "LABEL", {"C:"}, {}, "\rn\r");
    // The label is padded to eleven columns: LEDGER and five blanks. The empty answer that follows
    // leads to the delete question, and n keeps the label.
    EXPECT_EQ(r.lines()[0], " Volume in drive C is LEDGER     ");
    EXPECT_NE(r.out.find("Delete current volume label (Y/N)? "), std::string::npos);
    EXPECT_EQ(files().volume_label('C'), "LEDGER");
    run(cmd::cmd_label, "LABEL", {}, {}, "\ry\r");
    EXPECT_EQ(files().volume_label('C'), "");
}

}  // namespace

namespace {

TEST_F(LabelTest, AWriteProtectedDisketteKeepsItsLabel) {
    run(cmd::cmd_label, "LABEL", {"A:LEDGER"});
    ::chmod(host('A').c_str(), 0555);
    auto r = run(cmd::cmd_label, "LABEL", {"A:OTHER"});
    EXPECT_EQ(r.err, "Access denied\r\n");
    // Deleting is refused just as setting is, even after the yes.
    r = run(cmd::cmd_label, "LABEL", {"A:"}, {}, "\ry\r");
    EXPECT_EQ(r.err, "Access denied\r\n");
    ::chmod(host('A').c_str(), 0755);
    EXPECT_EQ(files().volume_label('A'), "LEDGER");
}

TEST_F(LabelTest, ThroughTheCommandProcessor) {
    run_line("LABEL C:PROGRAMS");
    EXPECT_EQ(files().volume_label('C'), "PROGRAMS");
    // DIR lists the root, but D.TXT lands in the current directory, C:\QUINTREL.
    run_line("DIR \\ > D.TXT");
    EXPECT_NE(read(host('C', "QUINTREL/D.TXT")).find(" Volume in drive C is PROGRAMS   \r\n"), std::string::npos);
}

}  // namespace
