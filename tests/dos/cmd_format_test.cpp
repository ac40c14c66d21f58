// FORMAT: its prompts, emptying the removable drive, /V's label, and
// refusing every drive that is not removable, that overlaps another drive
// or the data directory, or that has a file system mounted inside.
#include <functional>

#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"
#include "platform/dos/one_file_system.h"
#include "platform/devices/error.h"
#include "support/scratch_mount.h"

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
    const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {"S"}, "x\rn");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.errorlevel, 0);
    const auto lines = r.lines();
    EXPECT_EQ(lines[0], "Insert new diskette for drive A:");
    EXPECT_EQ(lines[1], "and strike ENTER when ready");
    EXPECT_EQ(lines[2].substr(0, 15), "Format complete");
    EXPECT_EQ(lines[3], "System transferred");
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

using testsupport::ScratchMount;

struct MountCase {
    const char* name;
    ScratchMount::Kind kind;
};
constexpr MountCase kMounts[] = {{"tmpfs", ScratchMount::Kind::Tmpfs}, {"bind mount", ScratchMount::Kind::Bind}};

// A tmpfs, or a scratch directory of the same file system bind-mounted
// (same device number), deep inside the diskette: FORMAT looks at the whole
// drive first and removes nothing, and says where the mount is.
TEST_F(FormatTest, AMountPointInsideRefusesTheWholeFormat) {
    for (const MountCase& c : kMounts) {
        SCOPED_TRACE(c.name);
        make_file(host('A', "SUB/KEEP.TXT"), "keep");
        const std::string scratch = hm.root() + "/scratch";
        ScratchMount mount(c.kind, host('A', "SUB/MNT"), scratch);
        if (!mount.mounted()) GTEST_SKIP() << mount.why();
        make_file(host('A', "SUB/MNT/BEHIND.TXT"), "behind");
        const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {}, "\rn");
        EXPECT_EQ(r.err, "Drive A: holds a mount point, A:\\SUB\\MNT - not formatted\r\nFormat failure\r\n");
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.errorlevel, 4) << "for IF ERRORLEVEL and the format menu";
        EXPECT_EQ(read(host('A', "OLD.TXT")), "old");
        EXPECT_EQ(read(host('A', "DIR/IN.TXT")), "in");
        EXPECT_EQ(read(host('A', "SUB/KEEP.TXT")), "keep");
        EXPECT_EQ(read(host('A', "SUB/MNT/BEHIND.TXT")), "behind");
        // The view's own call refuses the same way, naming the mount point.
        const dos::Result<void> emptied = files().try_empty_drive('A');
        EXPECT_EQ(emptied.error_number(), qt::err::kPathFileAccessError);
        EXPECT_EQ(emptied.error().detail, "A:\\SUB\\MNT");
        EXPECT_EQ(read(host('A', "OLD.TXT")), "old");
    }
}

// The removal itself (where the drive changed after the look) stays on
// its file system: the mount point is left whole and named, all else goes.
TEST_F(FormatTest, TheRemovalLeavesAMountPointWholeAndNamesIt) {
    for (const MountCase& c : kMounts) {
        SCOPED_TRACE(c.name);
        make_file(host('A', "SUB/KEEP.TXT"), "gone");
        ScratchMount mount(c.kind, host('A', "SUB/MNT"), hm.root() + "/scratch");
        if (!mount.mounted()) GTEST_SKIP() << mount.why();
        make_file(host('A', "SUB/MNT/DEEP/BEHIND.TXT"), "behind");
        EXPECT_TRUE(dos::host::is_mount_point(host('A', "SUB/MNT")));
        EXPECT_FALSE(dos::host::is_mount_point(host('A', "SUB")));
        const dos::host::TreeRemoval removal = dos::host::empty_tree(host('A'));
        EXPECT_EQ(removal.mount_points, std::vector<std::string>{host('A', "SUB/MNT")});
        EXPECT_TRUE(removal.left.empty());
        EXPECT_EQ(host_names(host('A')), std::vector<std::string>{"SUB"});
        EXPECT_EQ(host_names(host('A', "SUB")), std::vector<std::string>{"MNT"});
        EXPECT_EQ(read(host('A', "SUB/MNT/DEEP/BEHIND.TXT")), "behind");
    }
}

// A setting changed by hand while running, or the diskette's directory
// swapped for a link on the host: a removable drive that is or holds
// another drive or the data directory is refused before its prompt.
TEST_F(FormatTest, RefusesADriveThatIsOrHoldsAnotherDriveOrTheDataDirectory) {
    qt::Config& config = hm.machine().config;
    const qt::Config kept = config;
    const std::string drives = hm.root() + "/drives";
    const struct {
        const char* name;
        std::function<void()> change;
        const char* err;
    } cases[] = {
        {"A: set to the parent of C: and D:", [&] { config.drives[0].host_directory = drives; },
         "Drive A: holds drive C: - not formatted\r\n"},
        {"A:'s directory swapped for a link to C:'s", [&] {
             std::filesystem::rename(host('A'), hm.root() + "/a-away");
             std::filesystem::create_directory_symlink(host('C'), host('A'));
         }, "Drive A: is the directory of drive C: - not formatted\r\n"},
        {"the data directory inside A:", [&] { config.data_root = host('A', "DATA"); },
         "Drive A: holds the data directory of Quintrel - not formatted\r\n"},
    };
    make_dir(host('A', "DATA"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {}, "\rn");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read(host('C', "QUINTREL/QTL.2")), "menu");
        config = kept;
        if (std::filesystem::is_symlink(host('A'))) {
            std::filesystem::remove(host('A'));
            std::filesystem::rename(hm.root() + "/a-away", host('A'));
        }
        EXPECT_EQ(read(host('A', "OLD.TXT")), "old");
    }
    // A removable drive may lie inside another drive: D: as the data root
    // holds A:, and A: is formatted, D:'s other files kept.
    config.drives[3].host_directory = hm.root();
    const auto r = run(cmd::cmd_format, "FORMAT", {"A:"}, {}, "\rn");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(host_names(host('A')).empty());
    EXPECT_EQ(read(host('C', "QUINTREL/QTL.2")), "menu");
    config = kept;
}

}  // namespace
