// The DOS view of host directories: drives, the current drive and
// directories in the session, path resolution, listings and file changes.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "dos_fixture.h"
#include "platform/dos/disk_info.h"
#include "platform/dos/listing_cache.h"
#include "platform/devices/error.h"

namespace {

using dostest::DosFixture;

// Turns a raised DOS error into its number, with 0 for a call that went through, so that one
// comparison covers both outcomes. Other exceptions are not caught.
int error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const qt::BasicError& e) {
        return e.number();
    }
    return 0;
}

class FileViewTest : public DosFixture {};

TEST_F(FileViewTest, StartsInQuintrelAndKeepsStateInTheSession) {
    // Drives are counted from A as 0, so C is 2.
    EXPECT_EQ(files().current_drive_number(), 2);
    EXPECT_EQ(files().current_path(), "C:\\QUINTREL");
    files().set_current_drive('A');
    // Each drive has a directory of its own: this sets that of C: while A: stays the current
    // drive.
    files().change_directory("C:\\");
    // A second view of the same session (a child program) starts on the
    // change, and a change it makes is the first's once it reloads (the
    // child has returned).
    dos::FileView child(hm.machine().config, hm.machine().dos_state.record());
    EXPECT_EQ(child.current_drive(), 'A');
    EXPECT_EQ(child.current_directory('C'), "\\");
    child.set_current_drive('C');
    // A relative change, which works because C: was left at its root above.
    child.change_directory("QUINTREL");
    files().reload_state();
    EXPECT_EQ(files().current_path(), "C:\\QUINTREL");
}

// Two different failures: E: and Z: are not drives of the session at all, while A: is one whose
// host directory has gone, like a drive without a disk. Neither may move the current drive.
TEST_F(FileViewTest, DriveErrors) {
    EXPECT_EQ(error_of([&] { files().set_current_drive('E'); }), qt::err::kDeviceUnavailable);
    EXPECT_EQ(error_of([&] { files().resolve("Z:\\X"); }), qt::err::kDeviceUnavailable);
    std::filesystem::remove_all(host('A'));
    EXPECT_EQ(error_of([&] { files().set_current_drive('A'); }), qt::err::kDiskNotReady);
    EXPECT_EQ(error_of([&] { files().list("A:\\"); }), qt::err::kDiskNotReady);
    EXPECT_EQ(files().current_drive(), 'C');
}

// The directories "Work Files" and "work" exist side by side, so the alias WORKFI~1 must lead to
// the first and WORK to the second. A long host name such as index.html is accepted in place of
// its alias, but the canonical path still shows the alias. Climbing above the root stays at the
// root.
TEST_F(FileViewTest, ResolvesCaseInsensitivelyThroughAliases) {
    make_file(host('C', "Work Files/index.html"), "x");
    make_file(host('C', "work/Report.txt"), "r");
    const struct {
        const char* dos;
        const char* host_rel;
        const char* canonical;
    } cases[] = {
        {"c:\\work\\report.TXT", "work/Report.txt", "\\WORK\\REPORT.TXT"},
        {"C:\\WORKFI~1\\INDEX~1.HTM", "Work Files/index.html", "\\WORKFI~1\\INDEX~1.HTM"},
        {"C:\\workfi~1\\index.html", "Work Files/index.html", "\\WORKFI~1\\INDEX~1.HTM"},
        {"C:\\..\\..\\WORK\\.\\REPORT.TXT", "work/Report.txt", "\\WORK\\REPORT.TXT"},
        {"..\\WORK\\REPORT.TXT", "work/Report.txt", "\\WORK\\REPORT.TXT"},
    };
    for (const auto& c : cases) {
        const dos::ResolvedPath p = files().resolve(c.dos);
        EXPECT_TRUE(p.exists) << c.dos;
        EXPECT_EQ(p.host_path, host('C', c.host_rel)) << c.dos;
        EXPECT_EQ(p.dos_path, c.canonical) << c.dos;
    }
    EXPECT_EQ(error_of([&] { files().resolve("C:\\NOWHERE\\X.TXT"); }), qt::err::kPathNotFound);
    // A file in the middle of a path counts as a missing directory, and so does a file given to
    // change_directory below.
    EXPECT_EQ(error_of([&] { files().resolve("C:\\WORK\\REPORT.TXT\\X"); }), qt::err::kPathNotFound);
    EXPECT_EQ(error_of([&] { files().resolve("BAD;NAME"); }), qt::err::kBadFileName);
    EXPECT_EQ(error_of([&] { files().change_directory("\\WORK\\REPORT.TXT"); }), qt::err::kPathNotFound);
    // A missing last part is no error: the caller gets the path where the file would be created,
    // in upper case and under the current directory of C:.
    const dos::ResolvedPath missing = files().resolve("c:new.txt");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.host_path, host('C', "QUINTREL/NEW.TXT"));
}

// Removing A takes B with it, so the view has to climb two levels to reach a directory that still
// exists. The DOS path and the host directory must agree on where it ends.
TEST_F(FileViewTest, VanishedCurrentDirectoryFallsBackToNearestParent) {
    make_dir(host('C', "QUINTREL/A/B"));
    files().change_directory("A\\B");
    EXPECT_EQ(files().current_path(), "C:\\QUINTREL\\A\\B");
    std::filesystem::remove_all(host('C', "QUINTREL/A"));
    EXPECT_EQ(files().current_path(), "C:\\QUINTREL");
    EXPECT_EQ(files().current_host_directory(), host('C', "QUINTREL"));
}

// The files are made out of order and in mixed case, so the order must come from the DOS names. A
// leading dot on the host gives the hidden attribute, and a file without write permission is
// read-only. The indexes below count the two dot entries: 3 is HIDDEN~1 and 6 is ZETA.TXT.
TEST_F(FileViewTest, ListsDotsFirstThenByDosNameWithAttributes) {
    make_file(host('C', "QUINTREL/zeta.txt"), "zz");
    make_file(host('C', "QUINTREL/ALPHA"), "a");
    make_file(host('C', "QUINTREL/.hidden"), "h");
    make_file(host('C', "QUINTREL/locked.dat"), "l");
    ::chmod(host('C', "QUINTREL/locked.dat").c_str(), 0444);
    make_dir(host('C', "QUINTREL/Mid"));
    const auto entries = files().list("");
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "ALPHA", "HIDDEN~1", "LOCKED.DAT", "MID", "ZETA.TXT"}));
    EXPECT_TRUE(entries[3].attributes & dos::attr::kHidden);
    EXPECT_TRUE(entries[4].attributes & dos::attr::kReadOnly);
    EXPECT_TRUE(entries[5].attributes & dos::attr::kDirectory);
    EXPECT_EQ(entries[6].size, 2u);
    EXPECT_EQ(entries[6].host_name, "zeta.txt");
    // The root has no . and .. entries.
    EXPECT_EQ(files().list("C:\\").front().name, "QUINTREL");
    EXPECT_EQ(files().list("", "*.TXT").size(), 1u);
}

TEST_F(FileViewTest, ManyEntriesListSortedEachWithItsOwnDetails) {
    // Names made in a shuffled order, each file as long as its number: the
    // listing is in DOS name order and every entry keeps its own size and
    // host name, read afresh, from a command's kept listing, and from one
    // that has lost an entry.
    std::vector<int> numbers(60);
    // 37 and 60 have no common factor, so this yields each number from 0 to 59 once, in a
    // scattered order: 0, 37, 14, 51 and so on.
    for (int i = 0; i < 60; ++i) numbers[static_cast<std::size_t>(i)] = (i * 37) % 60;
    for (int n : numbers) make_file(host('D', "M/N" + std::to_string(n) + ".DAT"), std::string(static_cast<std::size_t>(n), 'x'));
    // The two added entries are "." and "..", which is why the loop starts at 2 and the first
    // comparison with a neighbour is made at 3.
    const auto check = [&](int expected) {
        const auto entries = files().list("D:\\M");
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(expected) + 2);
        for (std::size_t i = 2; i < entries.size(); ++i) {
            const dos::DirEntry& e = entries[i];
            if (i > 2) {
                // Names are compared as text, so N10.DAT comes before N2.DAT. The strict
                // comparison also rules out an entry listed twice.
                EXPECT_LT(entries[i - 1].name, e.name);
            }
            EXPECT_EQ(e.host_name, e.name);
            EXPECT_EQ(e.host_path, host('D', "M/" + e.name));
            // The digits in the name are the expected size: N37.DAT must report 37 bytes. Details
            // attached to the wrong entry after sorting would show here.
            EXPECT_EQ(std::to_string(e.size), e.name.substr(1, e.name.find('.') - 1));
        }
    };
    check(60);
    // From here to the end of the test a command's scope is open. The listing is checked twice in
    // it, so that using it again is covered as well as making it.
    const dos::ListingScope command(files());
    check(60);
    check(60);
    // Removed through the view while the scope is open, so the next listing must already lack it:
    // 59 files, with the others unchanged.
    files().remove_file("D:\\M\\N7.DAT");
    check(59);
}

// The links cover one that points to itself, one to nothing and one to its own directory. None of
// them may make the listing raise an error.
TEST_F(FileViewTest, OddHostEntriesNeverBreakAListing) {
    const std::string dir = host('C', "QUINTREL");
    ::symlink("loop", (dir + "/loop").c_str());
    ::symlink("nowhere", (dir + "/dangling").c_str());
    ::symlink(".", (dir + "/self").c_str());
    const int fd = ::open((dir + "/huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    // Extending the file without writing gives it a size of 5 GiB while taking next to no disk
    // space. That is more than 32 bits can hold, so a size cut short on the way would be noticed.
    ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);
    ::close(fd);
    make_file(dir + "/bad\xff\xfe.txt", "b");
    std::vector<dos::DirEntry> entries;
    ASSERT_NO_THROW(entries = files().list(""));
    std::map<std::string, dos::DirEntry> by_name;
    for (const auto& e : entries) by_name[e.name] = e;
    EXPECT_EQ(by_name["HUGE.BIN"].size, 5ull << 30);
    EXPECT_EQ(by_name["LOOP"].size, 0u);
    EXPECT_TRUE(by_name.count("BAD~1.TXT"));
    // The alias made for a host name that is not valid UTF-8 must also lead back to that file.
    EXPECT_EQ(error_of([&] { std::string p = files().existing_file("BAD~1.TXT"); }), 0);
}

// An existing file is found whatever the case of the typed name, and a new one is created in upper
// case. The list of host names shows that QTL.21 did not appear as a second file beside qtl.21.
TEST_F(FileViewTest, NewFilesAreUpperCaseAndExistingOnesKeepTheirHostName) {
    make_file(host('C', "QUINTREL/qtl.21"), "H");
    EXPECT_EQ(files().open_or_create("QTL.21"), host('C', "QUINTREL/qtl.21"));
    EXPECT_EQ(files().writable_file("Qtl.21"), host('C', "QUINTREL/qtl.21"));
    EXPECT_EQ(files().open_or_create("new.dat"), host('C', "QUINTREL/NEW.DAT"));
    EXPECT_EQ(host_names(host('C', "QUINTREL")), (std::vector<std::string>{"NEW.DAT", "qtl.21"}));
    files().make_directory("sub");
    EXPECT_TRUE(std::filesystem::is_directory(host('C', "QUINTREL/SUB")));
    EXPECT_EQ(error_of([&] { files().make_directory("SUB"); }), qt::err::kPathFileAccessError);
}

// Every refusal is followed by a look at the files on the host, since an error reported after the
// damage was done would not be enough.
TEST_F(FileViewTest, ChangesRefuseToLoseFiles) {
    make_file(host('C', "QUINTREL/a.txt"), "A");
    make_file(host('C', "QUINTREL/B.TXT"), "B");
    // The target is typed in lower case, but B.TXT is the same DOS name. A plain host rename would
    // not notice this and would create a second file, b.txt.
    EXPECT_EQ(error_of([&] { files().rename_file("A.TXT", "b.txt"); }), qt::err::kFileAlreadyExists);
    EXPECT_EQ(read(host('C', "QUINTREL/a.txt")), "A");
    EXPECT_EQ(read(host('C', "QUINTREL/B.TXT")), "B");
    files().rename_file("A.TXT", "C.TXT");
    EXPECT_EQ(read(host('C', "QUINTREL/C.TXT")), "A");
    EXPECT_EQ(error_of([&] { files().rename_file("A.TXT", "D.TXT"); }), qt::err::kFileNotFound);

    ::chmod(host('C', "QUINTREL/B.TXT").c_str(), 0444);
    // On the host, deleting depends on the permissions of the directory, not of the file, so the
    // view has to check for read-only itself.
    EXPECT_EQ(error_of([&] { files().remove_file("B.TXT"); }), qt::err::kPermissionDenied);
    EXPECT_EQ(error_of([&] { files().writable_file("B.TXT"); }), qt::err::kPermissionDenied);
    EXPECT_TRUE(exists(host('C', "QUINTREL/B.TXT")));
    EXPECT_EQ(error_of([&] { files().remove_file("NONE.TXT"); }), qt::err::kFileNotFound);

    // The one file inside is hidden, and it must still count as content that keeps the directory
    // from being removed.
    make_file(host('C', "QUINTREL/FULL/.keep"));
    EXPECT_EQ(error_of([&] { files().remove_directory("FULL"); }), qt::err::kPathFileAccessError);
    EXPECT_EQ(error_of([&] { files().remove_directory("\\QUINTREL"); }), qt::err::kPathFileAccessError);
    EXPECT_TRUE(exists(host('C', "QUINTREL/FULL/.keep")));
}

TEST_F(FileViewTest, FormatEmptiesOnlyRemovableDrives) {
    make_file(host('A', "DATA/X.TXT"), "x");
    make_file(host('C', "outside.txt"), "keep");
    ::symlink(host('C').c_str(), host('A', "link").c_str());
    files().change_directory("A:\\DATA");
    // The link in A: leads to the host directory of C:. It must be removed as a link and not
    // followed, which outside.txt on C: bears witness to.
    files().empty_drive('A');
    EXPECT_TRUE(host_names(host('A')).empty());
    // The current directory was A:\DATA, which has just been removed, so the drive goes back to
    // its root.
    EXPECT_EQ(files().current_directory('A'), "\\");
    EXPECT_EQ(read(host('C', "outside.txt")), "keep");
    EXPECT_EQ(error_of([&] { files().empty_drive('C'); }), qt::err::kPermissionDenied);
    EXPECT_EQ(read(host('C', "outside.txt")), "keep");
}

// A label is stored in upper case and belongs to one drive, so A: stays without one. Setting an
// empty label removes it, and a wildcard in a label is refused as a bad file name.
TEST_F(FileViewTest, LabelsAndSpace) {
    EXPECT_EQ(files().volume_label('C'), "");
    files().set_volume_label('C', "programs");
    EXPECT_EQ(files().volume_label('C'), "PROGRAMS");
    EXPECT_TRUE(dos::volume_label_time(files(), 'C').has_value());
    EXPECT_EQ(files().volume_label('A'), "");
    EXPECT_EQ(error_of([&] { files().set_volume_label('C', "A*B"); }), qt::err::kBadFileName);
    files().set_volume_label('C', "");
    EXPECT_EQ(files().volume_label('C'), "");
    const dos::DiskSpace space = files().disk_space('C');
    EXPECT_GT(space.total_bytes, 0u);
    // The numbers depend on the machine the test runs on, so just their relation can be checked.
    EXPECT_LE(space.free_bytes, space.total_bytes);
}

// An extent is its place in the file, its place on the disk and its length. It continues the one
// before when both places follow on: 0 + 100 = 100 and 4096 + 100 = 4196. In the third case 9000
// breaks the chain and 9050 continues it, which makes two blocks. A file with no extents counts as
// one.
TEST(DiskInfo, ExtentsThatContinueEachOtherAreOneBlock) {
    EXPECT_EQ(dos::count_blocks({}), 1);
    EXPECT_EQ(dos::count_blocks({{0, 4096, 100}, {100, 4196, 50}}), 1);
    EXPECT_EQ(dos::count_blocks({{0, 4096, 100}, {100, 9000, 50}, {150, 9050, 10}}), 2);
    EXPECT_EQ(dos::count_blocks({{0, 4096, 100}, {200, 4196, 50}}), 2);  // a hole
}

TEST(DiskInfo, SparseFileReportsItsPieces) {
    char pattern[] = "/tmp/qt-extents-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    ASSERT_EQ(::pwrite(fd, block.data(), block.size(), 0), 4096);
    // The second block starts 1 MiB into the file, far behind the end of the first at 4096, so a
    // hole lies between them and the two cannot be one piece.
    ASSERT_EQ(::pwrite(fd, block.data(), block.size(), 1 << 20), 4096);
    ::fsync(fd);
    ::close(fd);
    // The file is synced before this, because a file system that delays allocation may not have
    // given the data its place on the disk until then.
    const auto blocks = dos::file_blocks(pattern);
    ::unlink(pattern);
    // An empty result means the file system cannot tell, which is no failure. The file is already
    // deleted at this point, so skipping leaves nothing behind.
    if (!blocks) GTEST_SKIP() << "file system without FIEMAP";
    EXPECT_EQ(*blocks, 2);
}

}  // namespace
