// What the host knows of a file is kept by the commands that copy and
// rename it: a target named from its source gets the source's host name
// whole and a new one its mode and time; a wildcard template acts on a host
// name that is not 8.3. Run as command lines, on a tree of long names, case
// twins, a read-only file and an executable script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>

#include "cmd_fixture.h"
#include "platform/dos/dos_names.h"
#include "platform/devices/error.h"
#include "support/scratch_mount.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

class HostNames : public cmdtest::CmdFixture {
protected:
    std::string d(const std::string& rel) { return hm.drive_dir('D') + "/" + rel; }
    void file(const std::string& rel, const std::string& bytes, mode_t mode = 0644) {
        fs::create_directories(fs::path(d(rel)).parent_path());
        std::ofstream(d(rel), std::ios::binary) << bytes;
        ::chmod(d(rel).c_str(), mode);
        const timeval times[2] = {{kTime, 0}, {kTime, 0}};
        ::utimes(d(rel).c_str(), times);
    }
    std::string content(const std::string& rel) {
        std::ifstream in(d(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    mode_t mode_of(const std::string& rel) {
        struct stat st {};
        ::stat(d(rel).c_str(), &st);
        return st.st_mode & 07777;
    }
    std::time_t time_of(const std::string& rel) {
        struct stat st {};
        ::stat(d(rel).c_str(), &st);
        return st.st_mtime;
    }
    // Every path under a host directory, relative and sorted.
    Lines tree(const std::string& rel) { return paths_under(d(rel)); }
    void SetUp() override {
        file("SRC/report_number_0_final_version.txt", "report");
        file("SRC/holiday photo.txt", "photo");
        file("SRC/a.txt", "a");
        file("SRC/notes.txt", "lower");
        file("SRC/NOTES.TXT", "upper");
        file("SRC/archive.tar.gz", "tgz");
        file("SRC/locked.txt", "read only", 0444);
        file("SRC/run.sh", "#!/bin/sh\necho ran\n", 0755);
        file("SRC/setid.bin", "id", 06755);
        run("D:");
    }
    static constexpr std::time_t kTime = 700000000;  // 1992
    const Lines kSourceNames{"NOTES.TXT",  "a.txt",    "archive.tar.gz", "holiday photo.txt", "locked.txt",
                             "notes.txt",  "report_number_0_final_version.txt", "run.sh", "setid.bin"};
};

// COPY *.* into a directory, XCOPY of the directory, and qtfiles' way (one
// COPY per DOS name, the alias among them): every file arrives under its
// own host name, the twins apart, with its contents, time and mode.
TEST_F(HostNames, ACopyNamedFromItsSourceKeepsTheHostNameModeAndTime) {
    const char* const lines[] = {
        "COPY SRC\\*.* DEST",
        "XCOPY SRC DEST",
        "COPY SRC DEST",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        fs::remove_all(d("DEST"));
        fs::create_directories(d("DEST"));
        run(line);
        EXPECT_EQ(tree("DEST"), kSourceNames);
        EXPECT_EQ(content("DEST/notes.txt"), "lower");
        EXPECT_EQ(content("DEST/NOTES.TXT"), "upper");
        EXPECT_EQ(content("DEST/holiday photo.txt"), "photo");
        EXPECT_EQ(mode_of("DEST/locked.txt"), 0444u) << "read-only stays read-only";
        EXPECT_EQ(mode_of("DEST/run.sh"), 0755u) << "the script stays executable";
        EXPECT_EQ(mode_of("DEST/setid.bin"), 0755u) << "never the set-id bits";
        EXPECT_EQ(mode_of("DEST/a.txt"), 0644u);
        EXPECT_EQ(time_of("DEST/report_number_0_final_version.txt"), kTime);
    }
    // By the alias, one at a time, as qtfiles copies.
    fs::remove_all(d("DEST"));
    fs::create_directories(d("DEST"));
    run("COPY SRC\\REPORT~1.TXT DEST");
    run("COPY SRC\\NOTES~1.TXT D:\\DEST\\");
    EXPECT_EQ(tree("DEST"), (Lines{"notes.txt", "report_number_0_final_version.txt"}));
    // Copied again over the earlier copy: it is copied, under the same name.
    run("CLS");
    run("COPY SRC\\NOTES~1.TXT DEST");
    EXPECT_EQ(text_rows(), Lines{"        1 File(s) copied"});
    EXPECT_EQ(tree("DEST"), (Lines{"notes.txt", "report_number_0_final_version.txt"}));
    // A file whose name differs only in case is another file: it stays.
    file("DEST/A.TXT", "other");
    run("COPY SRC\\A.TXT DEST");
    EXPECT_EQ(content("DEST/A.TXT"), "other");
    EXPECT_EQ(content("DEST/a.txt"), "a");
}

TEST_F(HostNames, ANewNameTypedIsTheNameUsed) {
    run("COPY SRC\\HOLIDA~1.TXT SRC\\beach.txt");
    EXPECT_EQ(content("SRC/BEACH.TXT"), "photo") << "a typed DOS name, upper case as DOS makes it";
    run("COPY SRC\\A.TXT SRC\\report_number_0_final_version.txt");
    EXPECT_EQ(content("SRC/report_number_0_final_version.txt"), "a") << "an existing host name typed in full";
    run("COPY SRC\\A.TXT SRC\\longfilename.text");
    EXPECT_EQ(content("SRC/LONGFILE.TEX"), "a") << "cut to 8.3 where no host file has the name";
}

TEST_F(HostNames, XcopyMakesTheDirectoriesUnderTheirHostNames) {
    file("SRC/My Documents/Letter to the Bank.txt", "dear");
    file("SRC/My Documents/old/x.txt", "x");
    run("XCOPY SRC\\*.TXT DEST\\ /S");
    EXPECT_EQ(content("DEST/My Documents/Letter to the Bank.txt"), "dear");
    EXPECT_EQ(content("DEST/My Documents/old/x.txt"), "x");
    // Again over the tree it made: the same directories, every file copied
    // but the read-only copy of locked.txt, which refuses it as DOS does.
    run("CLS");
    run("XCOPY SRC\\*.TXT DEST\\ /S");
    EXPECT_EQ(text_rows().back(), "        7 File(s) copied") << hm.screen_dump();
    EXPECT_NE(hm.screen_dump().find("Access denied"), std::string::npos);
    EXPECT_EQ(tree("DEST/My Documents"), (Lines{"Letter to the Bank.txt", "old/", "old/x.txt"}));
}

// REN and COPY with a template: over a long host name it acts on the host
// name (in the case the template was typed in), over an 8.3 one as DOS did.
TEST_F(HostNames, WildcardTemplatesActOnHostNames) {
    run("CD SRC");
    run("REN *.TXT *.bak");
    EXPECT_EQ(tree("SRC"),
              (Lines{"A.BAK", "LOCKED.BAK", "NOTES.BAK", "archive.tar.gz", "holiday photo.bak", "notes.txt",
                     "report_number_0_final_version.bak", "run.sh", "setid.bin"}))
        << "the twin notes.txt would take NOTES.BAK's name: it keeps its own";
    run("COPY *.BAK *.old");
    EXPECT_EQ(content("SRC/holiday photo.old"), "photo");
    EXPECT_EQ(content("SRC/A.OLD"), "a");
    EXPECT_EQ(content("SRC/report_number_0_final_version.old"), "report");
    // The copies have aliases of their own; the template's "?" keeps places.
    run("CLS");
    run("DIR HOLIDA~*.*");
    EXPECT_NE(hm.screen_dump().find("HOLIDA~1 OLD"), std::string::npos) << hm.screen_dump();
    run("REN holida~1.old ????" "-??.*");
    EXPECT_EQ(content("SRC/holi-ay.old"), "photo");
}

TEST_F(HostNames, ATemplateNeverReplacesAFile) {
    file("SRC/Holiday Photo.BAK", "older");
    run("CD SRC");
    run("REN HOLIDA~1.TXT *.bak");
    EXPECT_EQ(content("SRC/holiday photo.txt"), "photo");
    EXPECT_EQ(content("SRC/Holiday Photo.BAK"), "older");
    EXPECT_NE(hm.screen_dump().find("Duplicate file name or File not found"), std::string::npos);
}

// A copy gets its source's mode whatever a new file would get in the
// target directory: the umask takes nothing from it, nor does a directory's
// default ACL (which the kernel applies in the umask's place).
TEST_F(HostNames, ACopysModeIsItsSourcesWhateverTheUmaskOrADefaultAclGive) {
    file("MODES/shared.txt", "shared", 0666);
    file("MODES/private.txt", "private", 0600);
    file("MODES/tool", "#!/bin/sh\n", 0751);
    file("MODES/plain.txt", "plain", 0644);  // which the umask leaves whole, the ACL not
    file("MODES/SUB/deep.txt", "deep", 0644);
    fs::create_directories(d("PLAIN"));
    fs::create_directories(d("ACL"));
    // default: user::rwx, group::---, other::--- (the kernel's xattr form),
    // which a directory made in ACL has too, and one made in that.
    const struct {
        std::uint32_t version = 2;
        struct {
            std::uint16_t tag, perm;
            std::uint32_t id;
        } entries[3] = {{0x01, 7, ~0u}, {0x04, 0, ~0u}, {0x20, 0, ~0u}};
    } acl;
    const bool with_acl = ::setxattr(d("ACL").c_str(), "system.posix_acl_default", &acl, sizeof acl, 0) == 0;
    const mode_t umask_before = ::umask(022);
    for (const char* parent : {"PLAIN", "ACL"}) {
        if (std::string(parent) == "ACL" && !with_acl) continue;
        const std::string target = std::string(parent) + "/INTO";
        for (const std::string command : {"COPY MODES\\*.* ", "XCOPY MODES /S "}) {
            SCOPED_TRACE(command + target);
            fs::remove_all(d(target));
            fs::create_directories(d(target));
            run(command + parent + "\\INTO\\");
            EXPECT_EQ(mode_of(target + "/shared.txt"), 0666u);
            EXPECT_EQ(mode_of(target + "/private.txt"), 0600u);
            EXPECT_EQ(mode_of(target + "/tool"), 0751u);
            EXPECT_EQ(mode_of(target + "/plain.txt"), 0644u);
            if (command[0] == 'X') {
                EXPECT_EQ(mode_of(target + "/SUB/deep.txt"), 0644u);
            }
        }
    }
    ::umask(umask_before);
    if (!with_acl) GTEST_SKIP() << "no default ACL on this file system: only the umask was tried";
}

// A real full file system: the copy that does not fit fails with its own
// error, which the caller can read (qtfiles' "Disk full"), nothing of it is
// left, and the command stops there.
TEST_F(HostNames, ACopyIntoAFullFileSystemSaysSoAndLeavesNothingOfIt) {
    const testsupport::ScratchMount full(testsupport::ScratchMount::Kind::Tmpfs, d("FULL"));
    if (!full.mounted()) GTEST_SKIP() << full.why();
    for (const char* name : {"F0085.LOG", "F0086.LOG", "F0087.LOG", "F0088.LOG"}) file(std::string("LOGS/") + name, std::string(400 << 10, 'x'));
    run("CLS");
    run("COPY LOGS\\*.LOG FULL");
    EXPECT_EQ(text_rows(), (Lines{"LOGS\\F0085.LOG", "LOGS\\F0086.LOG", "LOGS\\F0087.LOG", "Insufficient disk space",
                                  "        2 File(s) copied"}));
    EXPECT_EQ(tree("FULL"), (Lines{"F0085.LOG", "F0086.LOG"}));
    EXPECT_EQ(machine().command.copy_error, qt::err::kDiskFull);
    // Copied again over its earlier copy: the new one is written beside it
    // first, does not fit, and the earlier copy stays whole.
    run("COPY LOGS\\F0085.LOG FULL");
    EXPECT_EQ(machine().command.copy_error, qt::err::kDiskFull);
    EXPECT_EQ(content("FULL/F0085.LOG").size(), std::size_t{400 << 10});
    EXPECT_EQ(tree("FULL"), (Lines{"F0085.LOG", "F0086.LOG"}));
}

TEST(HostTemplate, PartsSplitAtTheLastDot) {
    const struct {
        const char* host;
        const char* templ;
        const char* result;
    } cases[] = {
        {"holiday photo.txt", "*.BAK", "holiday photo.BAK"},
        {"archive.tar.gz", "*.*", "archive.tar.gz"},
        {"archive.tar.gz", "*.old", "archive.tar.old"},
        {"archive.tar.gz", "*", "archive.tar"},
        {"README", "*.TXT", "README.TXT"},
        {"report_number_0.txt", "?" "???.*", "repo.txt"},
        {"report_number_0.txt", "X?Y*.t?t", "XeYort_number_0.txt"},
        {"report_number_0.txt", "NEW.*", "NEW.txt"},
        {"ab.txt", "*.?" "??", "ab.txt"},
        {"report.txt", ".BAK", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::apply_host_template(c.host, c.templ), c.result) << c.host << " " << c.templ;
}

}  // namespace
