// FORMAT: its prompts, emptying the removable drive, /V's label, and
// refusing every drive that is not removable.
#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;

// Drive A starts with a file at its root and one in a subdirectory, so an emptied drive proves
// that whole trees go. QTL.2 on drive C is the witness that no other drive is touched. The last
// argument of run is the keys typed, and each test spells out the whole dialogue in it.
class FormatTest : public DosFixture {
protected:
    void SetUp() override {
        make_file(host('A', "OLD.TXT"), "old");
        make_file(host('A', "DIR/IN.TXT"), "in");
        make_file(host('C', "QUINTREL/QTL.2"), "menu");
    }
};

TEST_F(FormatTest, EmptiesTheDisketteAfterEnter) {
    files().set_volume_label('A', "OLDLABEL");
    // x is passed over while FORMAT waits for ENTER, \r starts the work, and n declines another
    // round without an ENTER of its own.
    const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {"S"}, "x\rn");
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto lines = r.lines();
    EXPECT_EQ(lines[0], "Insert new diskette for drive A:");
    EXPECT_EQ(lines[1], "and strike ENTER when ready");
    EXPECT_EQ(lines[2].substr(0, 15), "Format complete");
    EXPECT_EQ(lines[3], "System transferred");
    // The figure in front varies with the host disk, so only the last 23 characters are compared,
    // and after that the ninth column, which must not be blank.
    EXPECT_EQ(lines[5].substr(lines[5].size() - 23), " bytes total disk space");
    EXPECT_NE(lines[5][8], ' ');
    EXPECT_EQ(lines[6].substr(lines[6].size() - 24), " bytes available on disk");
    EXPECT_EQ(lines.back(), "Format another (Y/N)?n");
    EXPECT_TRUE(host_names(host('A')).empty());
    EXPECT_EQ(files().volume_label('A'), "");
    EXPECT_EQ(read(host('C', "QUINTREL/QTL.2")), "menu");
}

TEST_F(FormatTest, VolumeLabelAndFormatAnother) {
    // Two rounds in one string: ENTER and the label backup, y for another, then ENTER to start and
    // ENTER again for no label, and N to stop.
    const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {"V"}, "\rbackup\ry\r\rN");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(files().volume_label('A'), "");  // the second round gave none
    // Stepping at past each match makes the next search find the following prompt, so the count
    // equals the rounds asked for.
    std::size_t prompts = 0;
    for (std::size_t at = 0; (at = r.out.find("Volume label (11 characters, ENTER for none)? ", at)) != std::string::npos; ++at) ++prompts;
    EXPECT_EQ(prompts, 2u);
    auto once = run(cmd::cmd_format, "FORMAT", {"A:"}, {"V"}, "\rdisk1\rn");
    EXPECT_EQ(files().volume_label('A'), "DISK1");
}

TEST_F(FormatTest, NothingHappensWithoutEnter) {
    const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {}, "xy");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(read(host('A', "OLD.TXT")), "old");
}

TEST_F(FormatTest, RefusesFixedDrivesAndBadSwitches) {
    const struct {
        std::vector<std::string> args, switches;
        const char* err;
    } cases[] = {
        {{"C:"}, {}, "Drive C: is not a removable drive - not formatted\r\n"},
        {{"D:"}, {"S"}, "Drive D: is not a removable drive - not formatted\r\n"},
        {{"E:"}, {}, "Invalid drive specification\r\n"},
        {{}, {}, "Drive letter must be specified\r\n"},
        {{"A:"}, {"B", "S"}, "Parameters not compatible\r\n"},
        {{"A:"}, {"V", "8"}, "Parameters not compatible\r\n"},
        {{"A:"}, {"Q"}, "Invalid parameter\r\n"},
    };
    // The keys would carry a format through to its end, so a drive let past by mistake would lose
    // its files. Empty output shows that the refusal comes before the first prompt.
    for (const auto& c : cases) {
        const auto r = run(cmd::cmd_format, "FORMAT", c.args, c.switches, "\r\rn");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(read(host('C', "QUINTREL/QTL.2")), "menu");
    EXPECT_EQ(read(host('A', "OLD.TXT")), "old");
}

TEST_F(FormatTest, MissingDisketteIsNotReady) {
    std::filesystem::remove_all(host('A'));
    const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {}, "\rn");
    EXPECT_EQ(r.err, "Not ready error reading drive A\r\nFormat failure\r\n");
    // A failed format must not create the missing drive directory.
    EXPECT_FALSE(exists(host('A')));
}

}  // namespace
