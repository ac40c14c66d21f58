// BACKUP: all files or the changed ones to drive A:, the set on the
// diskette, and the catalogue that stands for the archive bit.
#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;
using dostest::local_time;

// Calls cmd_backup directly, with parameters, switches and waiting keys as separate arguments, and
// checks its messages, exit codes and the files left on A:. SetUp puts a root file and a
// subdirectory file on D:, and a stray file on A: that shows whether the diskette was erased. A
// full run writes the set and records what was saved; later runs with M copy only what changed
// since, and A appends to BACKUP.001, so the order of runs within a test matters.
class BackupTest : public DosFixture {
protected:
    void SetUp() override {
        make_file(host('D', "AUTOEXEC.BAT"), "@ECHO OFF\r\n");
        make_file(host('D', "dos/format.com"), "FMT");
        make_file(host('A', "STALE.TXT"), "stale");
    }
    std::vector<std::string> backed_up(const dostest::CommandResult& r) {
        std::vector<std::string> paths;
        for (const auto& l : r.lines())
            if (!l.empty() && l[0] == '\\') paths.push_back(l);
        return paths;
    }
};

TEST_F(BackupTest, AllFilesWithSubdirectories) {
    // The single space answers the strike-any-key prompt; without a key the run returns 1 and
    // erases nothing.
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.errorlevel, 0);
    const auto lines = r.lines();
    EXPECT_EQ(lines[1], "Insert backup diskette 01 in drive A:");
    EXPECT_EQ(lines[3], "WARNING! Files in the target drive");
    EXPECT_EQ(lines[4], "A:\\ root directory will be erased");
    EXPECT_EQ(lines[5], "Strike any key when ready");
    EXPECT_EQ(lines[7], "*** Backing up files to drive A: ***");
    EXPECT_EQ(lines[8], "Diskette Number: 01");
    EXPECT_EQ(backed_up(r), (std::vector<std::string>{"\\AUTOEXEC.BAT", "\\DOS\\FORMAT.COM"}));
    EXPECT_EQ(host_names(host('A')), (std::vector<std::string>{"BACKUP.001", "CONTROL.001"}));
    // The files lie end to end with nothing between them: 11 bytes of AUTOEXEC.BAT, then 3 of
    // FORMAT.COM. The control entry checked next carries the same 11 and 3.
    EXPECT_EQ(read(host('A', "BACKUP.001")), "@ECHO OFF\r\nFMT");
    EXPECT_NE(read(host('A', "CONTROL.001")).find("\\DOS\\FORMAT.COM\t11\t3\t"), std::string::npos);
}

TEST_F(BackupTest, ChangedFilesAddedToTheSet) {
    run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S", "M", "A"}, " ");
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.out.find("WARNING! No files were found to back up"), std::string::npos);
    // Both content and time differ from the first run, so this file counts as changed; NEW.TXT
    // counts because no run has saved it.
    make_file(host('D', "dos/format.com"), "FMT2", local_time(2025, 1, 1, 10, 0));
    make_file(host('D', "NEW.TXT"), "new");
    r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S", "M", "A"}, " ");
    EXPECT_EQ(r.lines()[1], "Insert last backup diskette in drive A:");
    EXPECT_EQ(r.out.find("WARNING! Files"), std::string::npos);
    // A directory's own files first, then its subdirectories.
    EXPECT_EQ(backed_up(r), (std::vector<std::string>{"\\NEW.TXT", "\\DOS\\FORMAT.COM"}));
    // Appending keeps the old copy of FORMAT.COM: the first 14 bytes stay, then come 3 from
    // NEW.TXT and 4 from the new version.
    EXPECT_EQ(read(host('A', "BACKUP.001")), "@ECHO OFF\r\nFMTnewFMT2");
}

TEST_F(BackupTest, NothingChangedKeepsTheBackupOnTheDiskette) {
    run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    const std::string data = read(host('A', "BACKUP.001"));
    // Changed files only, without /A: the erase warning is shown, but with
    // nothing to copy the diskette keeps the set it holds.
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S", "M"}, " ");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.errorlevel, 1);  // BACKUP's "no files" exit code
    EXPECT_NE(r.out.find("WARNING! No files were found to back up"), std::string::npos);
    EXPECT_EQ(r.out.find("*** Backing up"), std::string::npos);
    EXPECT_EQ(host_names(host('A')), (std::vector<std::string>{"BACKUP.001", "CONTROL.001"}));
    EXPECT_EQ(read(host('A', "BACKUP.001")), data);
}

TEST_F(BackupTest, AddingNeedsABackupDiskette) {
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S", "A"}, " ");
    EXPECT_EQ(r.err, "Target can not be used for backup\r\n");
    EXPECT_EQ(r.errorlevel, 4);  // ended by an error
    EXPECT_EQ(read(host('A', "STALE.TXT")), "stale");
}

TEST_F(BackupTest, RefusalsTouchNothing) {
    EXPECT_EQ(run(cmd::cmd_backup, "BACKUP", {"A:\\", "A:"}, {"S"}).err, "Source and target drives are the same\r\n");
    EXPECT_EQ(run(cmd::cmd_backup, "BACKUP", {"D:\\"}, {"S"}).err, "Invalid number of parameters\r\n");
    EXPECT_EQ(run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"T"}).err, "Invalid parameter\r\n");
    EXPECT_EQ(run(cmd::cmd_backup, "BACKUP", {"D:\\", "G:"}, {"S"}).err, "Invalid drive specification\r\n");
    // No key: the diskette is not erased.
    EXPECT_EQ(run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}).rc, 1);
    EXPECT_EQ(read(host('A', "STALE.TXT")), "stale");
}

// BACKUP erases the target's root files: only a removable drive is taken,
// and not one that holds another drive (set so by hand while running).
TEST_F(BackupTest, ATargetThatIsNotRemovableOrHoldsAnotherDriveIsRefused) {
    make_file(host('C', "ROOT.TXT"), "root");
    EXPECT_EQ(run(cmd::cmd_backup, "BACKUP", {"D:\\", "C:"}, {"S"}, " ").err, "Target can not be used for backup\r\n");
    EXPECT_EQ(read(host('C', "ROOT.TXT")), "root");
    qt::Config& config = hm.machine().config;
    const qt::Config kept = config;
    config.drives[0].host_directory = host('C');
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    config = kept;
    EXPECT_EQ(r.err, "Target can not be used for backup\r\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read(host('C', "ROOT.TXT")), "root");
    EXPECT_FALSE(exists(host('C', "BACKUP.001")));
}

}  // namespace

#include <signal.h>
#include <sys/resource.h>

namespace {

TEST_F(BackupTest, AFullDisketteEndsWithTheLastFileCutOff) {
    // Made before the limit is lowered, since the limit holds for this process's own writes too.
    // As a root file it comes after AUTOEXEC.BAT but before the DOS subdirectory.
    make_file(host('D', "zbig.dat"), std::string(3 << 20, 'x'));
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Past the size limit the kernel sends SIGXFSZ, which would kill the test; with the signal
    // ignored, the write fails with an error instead, much as on a full disk.
    const sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, to 1 MiB, so the saved value can be put back without privileges.
    small.rlim_cur = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, handler);
    EXPECT_EQ(r.err, "*** Last file not backed up ***\r\n");
    // No part of ZBIG.DAT stays in the set, though up to 1 MiB could be written: it ends after the
    // 11 bytes of the last complete file.
    EXPECT_EQ(read(host('A', "BACKUP.001")), "@ECHO OFF\r\n");
    // The file not backed up is still changed for BACKUP /M.
    const auto again = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S", "M", "A"}, " ");
    EXPECT_NE(again.out.find("\\ZBIG.DAT"), std::string::npos);
}

}  // namespace

namespace {

// The diskette's directory inside the drive being backed up.
class NestedTargetTest : public DosFixture {};

TEST_F(NestedTargetTest, TheTargetIsNeverBackedUpIntoItself) {
    make_file(host('D', "NOTE.TXT"), "note");
    // A link cannot be created over an existing directory, so the diskette's own directory goes
    // first; afterwards A: and D:\FLOPPY are the same place.
    std::filesystem::remove_all(host('A'));
    make_dir(host('D', "floppy"));
    std::filesystem::create_directory_symlink(host('D', "floppy"), host('A'));
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    EXPECT_EQ(r.rc, 0) << r.err;
    // Were FLOPPY walked as a source, the set's own files could be copied into it; just the four
    // bytes of NOTE.TXT show that it was skipped.
    EXPECT_EQ(read(host('A', "BACKUP.001")), "note");
}

}  // namespace

namespace {

// Source trees with names that collide but for case, and links.
class BackupHostileTest : public DosFixture {};

TEST_F(BackupHostileTest, EachDirectoryIsWalkedOnceUnderItsOwnDosName) {
    make_file(host('D', "Docs/a.txt"), "upper");
    make_file(host('D', "docs/b.txt"), "lower");
    std::filesystem::remove(host('A', "STALE.TXT"));
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    ASSERT_EQ(r.rc, 0) << r.err;
    std::vector<std::string> paths;
    for (const auto& l : r.lines())
        if (!l.empty() && l[0] == '\\') paths.push_back(l);
    // "Docs" sorts first and keeps the plain name; "docs" has an alias.
    EXPECT_EQ(paths, (std::vector<std::string>{"\\DOCS\\A.TXT", "\\DOCS~1\\B.TXT"}));
    // Each directory gives its own file once; resolving both through the shared name DOCS would
    // store one file twice and lose the other.
    EXPECT_EQ(read(host('A', "BACKUP.001")), "upperlower");
}

TEST_F(BackupHostileTest, LinksAreNotBackedUpAndReadOnlyFilesOnTheTargetAreReplaced) {
    make_file(host('D', "REAL.TXT"), "real");
    make_dir(host('D', "SUB"));
    make_file(host('D', "SUB/INNER.TXT"), "inner");
    const std::string outside = hm.root() + "/outside/OUTSIDE.TXT";
    make_file(outside, "outside");
    // Following this link or SUBLINK would store "real" or "inner" a second time, and following
    // OUT.TXT would bring in a file from outside the drive.
    std::filesystem::create_symlink(host('D', "REAL.TXT"), host('D', "LINK.TXT"));
    std::filesystem::create_symlink(outside, host('D', "OUT.TXT"));
    std::filesystem::create_directory_symlink(host('D', "SUB"), host('D', "SUBLINK"));
    // A diskette whose old set was made read-only is overwritten whole.
    make_file(host('A', "BACKUP.001"), "old");
    ::chmod(host('A', "BACKUP.001").c_str(), 0444);
    const auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(read(host('A', "BACKUP.001")), "realinner");
    EXPECT_EQ(read(outside), "outside");
    EXPECT_EQ(host_names(host('A')), (std::vector<std::string>{"BACKUP.001", "CONTROL.001"}));
}

TEST_F(BackupHostileTest, ADisketteThatCannotBeReadIsNamedOnlyWhenThereIsSomethingToWrite) {
    make_file(host('D', "NOTE.TXT"), "note");
    make_file(host('A', "STALE.TXT"), "stale");
    ::chmod(host('A').c_str(), 0333);
    // Mode 0333 lets names in the directory be created and opened but not listed, so the run fails
    // when it reads A:. Root is not held by these bits, so the test needs an ordinary user.
    auto r = run(cmd::cmd_backup, "BACKUP", {"D:\\", "A:"}, {"S"}, " ");
    EXPECT_EQ(r.err, "Access denied\r\n");
    EXPECT_EQ(r.errorlevel, 4);
    // With nothing to back up the diskette is not read at all.
    r = run(cmd::cmd_backup, "BACKUP", {"D:\\*.XYZ", "A:"}, {"S"}, " ");
    EXPECT_NE(r.out.find("WARNING! No files were found to back up"), std::string::npos);
    EXPECT_EQ(r.errorlevel, 1);
    ::chmod(host('A').c_str(), 0755);
    EXPECT_EQ(read(host('A', "STALE.TXT")), "stale");
}

}  // namespace
