// The file view's calls for the commands: the value or the DOS error that
// the raising call gives, and the one split of a typed path at its drive.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "dos_fixture.h"
#include "platform/devices/error.h"

namespace {

using dostest::DosFixture;

class FileResultsTest : public DosFixture {
protected:
    // Report.txt is in mixed case so that a test can tell the host's spelling from the DOS name.
    // QTL.2 serves as an occupied target for a rename and as the target of a link.
    void SetUp() override {
        make_file(host('C', "QUINTREL/QTL.2"), "x");
        make_dir(host('C', "DOCS"));
        make_file(host('C', "DOCS/Report.txt"), "r");
    }
};

// Returns 0 when nothing is raised, the same number error_number() gives for success, so both
// forms of a call can be compared directly. Exceptions of other types pass through and fail the
// test.
int raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const qt::BasicError& e) {
        return e.number();
    }
    return 0;
}

// Every path goes through four pairs of calls, the one that returns a result and the one that
// raises. The table gives the number for resolving; the other three pairs are compared with each
// other, since they may judge the same path differently. C:\DOCS\NEW.TXT resolves without error,
// for example, although no such file exists.
TEST_F(FileResultsTest, EachCallGivesTheErrorTheRaisingCallRaises) {
    struct Case {
        const char* path;
        int number;
    };
    // Paths that fail in each way, and ones that do not.
    const Case cases[] = {
        {"Q:\\X", qt::err::kDeviceUnavailable}, {"C:\\NOWHERE\\X", qt::err::kPathNotFound},
        {"C:\\DOCS\\A/B", qt::err::kBadFileName}, {"C:\\DOCS\\REPORT.TXT", 0},
        {"C:\\DOCS", 0},                          {"C:\\DOCS\\NEW.TXT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const dos::Result<dos::ResolvedPath> got = files().try_resolve(c.path);
        EXPECT_EQ(got.error_number(), c.number);
        EXPECT_EQ(raised([&] { files().resolve(c.path); }), c.number);
        EXPECT_EQ(files().try_existing_file(c.path).error_number(), raised([&] { files().existing_file(c.path); }));
        EXPECT_EQ(files().try_parse_file_spec(c.path).error_number(), raised([&] { files().parse_file_spec(c.path); }));
        EXPECT_EQ(files().try_resolve_directory(c.path).error_number(),
                  raised([&] { files().resolve_directory(c.path); }));
    }
    // The DOS path comes back in upper case and without its drive, while the host path keeps the
    // spelling on the disk.
    const dos::Result<dos::ResolvedPath> report = files().try_resolve("c:\\docs\\report.txt");
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report->dos_path, "\\DOCS\\REPORT.TXT");
    EXPECT_EQ(report->host_path, host('C', "DOCS/Report.txt"));
    // The detail names what failed, for the commands that show it.
    EXPECT_EQ(files().try_resolve("C:\\NOWHERE\\X").error().detail, "NOWHERE");
}

TEST_F(FileResultsTest, ChangesReportTheirErrorAndLeaveTheFilesAsTheyWere) {
    EXPECT_EQ(files().try_remove_file("C:\\DOCS\\GONE.TXT").error_number(), qt::err::kFileNotFound);
    EXPECT_EQ(files().try_make_directory("C:\\DOCS").error_number(), qt::err::kPathFileAccessError);
    EXPECT_EQ(files().try_remove_directory("C:\\DOCS").error_number(), qt::err::kPathFileAccessError);
    EXPECT_EQ(files().try_rename_file("C:\\DOCS\\REPORT.TXT", "C:\\QUINTREL\\QTL.2").error_number(),
              qt::err::kFileAlreadyExists);
    EXPECT_EQ(files().try_set_current_drive('Q').error_number(), qt::err::kDeviceUnavailable);
    EXPECT_EQ(read(host('C', "DOCS/Report.txt")), "r");
    EXPECT_EQ(read(host('C', "QUINTREL/QTL.2")), "x");
    EXPECT_EQ(files().current_path(), "C:\\QUINTREL");

    EXPECT_TRUE(files().try_rename_file("C:\\DOCS\\REPORT.TXT", "C:\\DOCS\\KEPT.TXT").ok());
    EXPECT_EQ(read(host('C', "DOCS/KEPT.TXT")), "r");
    EXPECT_TRUE(files().try_change_directory("C:\\DOCS").ok());
    // On an error value_or gives an empty string, so a failure shows up as a plain mismatch.
    EXPECT_EQ(files().try_current_path().value_or({}), "C:\\DOCS");
}

TEST_F(FileResultsTest, AFileIsWrittenAtItsEndAndAListedEntryReadWithoutFollowingALink) {
    const dos::Result<dos::OpenFile> added = files().try_open_for_writing("C:\\DOCS\\REPORT.TXT");
    ASSERT_TRUE(added.ok());
    // No seek comes before the write: the descriptor must already stand at the end of the file, so
    // "r" becomes "r+" and is not overwritten.
    ASSERT_EQ(::write(added->fd(), "+", 1), 1);
    EXPECT_EQ(read(host('C', "DOCS/Report.txt")), "r+");
    {
        const dos::Result<dos::OpenFile> made = files().try_open_for_writing("C:\\DOCS\\new.txt");
        ASSERT_TRUE(made.ok());
    }
    EXPECT_TRUE(exists(host('C', "DOCS/NEW.TXT")));  // made under its DOS name
    EXPECT_EQ(files().try_open_for_writing("C:\\NOWHERE\\X").error_number(), qt::err::kPathNotFound);

    // The link points to a readable file on purpose. If the status or the open followed it, the
    // entry would pass for a regular file and the checks below would fail.
    std::filesystem::create_symlink(host('C', "QUINTREL/QTL.2"), host('C', "DOCS/link.txt"));
    const dos::Result<std::vector<dos::DirEntry>> listed = files().try_list("C:\\DOCS", "*.TXT");
    ASSERT_TRUE(listed.ok());
    for (const dos::DirEntry& e : *listed) {
        SCOPED_TRACE(e.name);
        const dos::Result<struct stat> st = files().try_entry_status(e);
        ASSERT_TRUE(st.ok());
        // True for LINK.TXT alone among the listed names, so the status must describe the link
        // itself, as lstat does, and the open must refuse it.
        EXPECT_EQ(S_ISLNK(st->st_mode), e.name == "LINK.TXT");
        EXPECT_EQ(files().try_open_entry(e).ok(), e.name != "LINK.TXT");
    }
}

// A drive is one letter followed by a colon at the very start, and it is returned in upper case.
// "AB:C" and "A" have none, so they keep their whole text as the path with drive 0.
TEST_F(FileResultsTest, ATypedPathSplitsAtItsDriveOnce) {
    struct Case {
        std::string_view typed;
        char drive;
        std::string_view path;
        bool drive_only;
    };
    const Case cases[] = {
        {"a:\\DOS", 'A', "\\DOS", false}, {"C:", 'C', "", true},      {"c:report.txt", 'C', "report.txt", false},
        {"REPORT.TXT", 0, "REPORT.TXT", false}, {"\\DOS\\X", 0, "\\DOS\\X", false}, {"", 0, "", false},
        {"A", 0, "A", false},             {"AB:C", 0, "AB:C", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        const dos::FileView::DrivePath got = dos::FileView::split_drive(c.typed);
        EXPECT_EQ(got.drive, c.drive);
        EXPECT_EQ(got.path, c.path);
        // Holds for "C:", a drive with nothing after it. The empty string has an empty path too,
        // but no drive, so it does not count.
        EXPECT_EQ(got.drive_only(), c.drive_only);
    }
    // The last name is what follows the last backslash, or the drive when there is no backslash; a
    // path that ends in either gives an empty name.
    const std::pair<std::string_view, std::string_view> names[] = {
        {"A:\\DOS\\X.TXT", "X.TXT"}, {"A:X.TXT", "X.TXT"}, {"A:", ""}, {"\\DOS\\", ""}, {"NUL", "NUL"}, {"C:NUL", "NUL"},
    };
    for (const auto& [typed, name] : names) EXPECT_EQ(dos::FileView::last_name(typed), name) << typed;
    EXPECT_EQ(files().drive_of("a:X"), 'A');
    // Without a drive in the path, the current drive is the answer.
    EXPECT_EQ(files().drive_of("X"), 'C');
}

}  // namespace
