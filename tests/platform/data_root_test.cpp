// The data root and quintrel.conf under real conditions: a relative root, a
// root that cannot be used, the lock of one run, settings out of range or
// naming drives that are not there, and the modes of what is made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/devices/config.h"
#include "platform/devices/data_root.h"
#include "platform/dos/alias_store.h"
#include "platform/dos/backup_catalog.h"
#include "platform/dos/hidden_marks.h"
#include "platform/devices/error.h"
#include "platform/dos/host_dir.h"
#include "platform/machine/record_file.h"
#include "platform/devices/settings_check.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;

// Checks how a data root is made, locked and read, each fixture test working in its own directory
// under /tmp that goes away with the fixture. Anything that might block or has to die while
// holding a lock runs in a forked child, and the parent judges it by a pipe or by its exit status.
// Settings tests parse a text and hand the same text to the checking functions, whose messages
// quote its lines. The last test puts the short-name store on a small disk, fills it, and then
// makes room again.
class DataRoot : public ::testing::Test {
protected:
    DataRoot() {
        char pattern[] = "/tmp/qt-data-root-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array;
        // m_dir keeps a copy after the array is gone.
        m_dir = ::mkdtemp(pattern);
    }
    ~DataRoot() override {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing; an exception leaving the
        // destructor would end the whole test program.
        fs::remove_all(m_dir, ec);
    }
    std::string m_dir;
};

// Gives the permission bits with setuid, setgid and sticky, without the file type. A path that
// stat cannot reach gives 0, since st starts zeroed.
int mode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(DataRoot, RelativeRootIsTakenFromTheCurrentDirectory) {
    const char* old = std::getenv("QUINTREL_ROOT");
    // Copied at once, because the setenv below may make the pointer from getenv stale.
    std::string saved = old ? old : "";
    ::setenv("QUINTREL_ROOT", "relroot/./x", 1);
    const std::string root = qt::default_data_root();
    ::setenv("QUINTREL_ROOT", saved.c_str(), 1);
    // The current directory is put in front and the "." step drops out: relroot/./x becomes
    // relroot/x.
    EXPECT_EQ(root, (fs::current_path() / "relroot/x").string());
}

TEST_F(DataRoot, NewRootIsForItsOwnerOnly) {
    const std::string root = m_dir + "/a/b/root";
    // An empty string means success; otherwise the result is the reason. The parents a and b are
    // missing here and have to be made on the way.
    EXPECT_EQ(qt::prepare_data_root(root), "");
    EXPECT_EQ(mode_of(root), 0700);
    // An existing root readable by others is closed again.
    ::chmod(root.c_str(), 0755);
    EXPECT_EQ(qt::prepare_data_root(root), "");
    EXPECT_EQ(mode_of(root), 0700);
}

TEST_F(DataRoot, UnusableRootsSayWhyAndMakeNothing) {
    std::ofstream(m_dir + "/file") << "x";
    fs::create_directories(m_dir + "/theirs");
    // Giving a directory to another user needs root, so the test stops here without that right.
    // Root could write into the directory anyway, which means the refusal below has to come from a
    // look at the owner, not from a failed write.
    ASSERT_EQ(::chown((m_dir + "/theirs").c_str(), 54321, 54321), 0);
    struct Case {
        std::string root;
        // Compared to the letter: "not a directory" is for the root itself being a file, while the
        // capitalised "Not a directory" is the system's own text for a path that leads through
        // one.
        std::string reason;
    } cases[] = {
        {m_dir + "/file", "not a directory"},
        {m_dir + "/file/below", "Not a directory"},
        {m_dir + "/theirs", "it belongs to another user"},
        {"/proc/x", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(qt::prepare_data_root(c.root), c.reason);
    }
    EXPECT_TRUE(fs::is_empty(m_dir + "/theirs"));
    EXPECT_FALSE(fs::exists("/proc/x"));
}

TEST_F(DataRoot, LockIsHeldByOneRunAndGoesWithItsProcess) {
    qt::DataRootLock first;
    ASSERT_EQ(first.take(m_dir), qt::DataRootLock::Result::Taken);
    // A second lock object in the same process must be refused too. Classic fcntl record locks
    // would not do that, as they never conflict within one process. The holder is therefore this
    // process's own id.
    qt::DataRootLock second;
    EXPECT_EQ(second.take(m_dir), qt::DataRootLock::Result::Busy);
    EXPECT_EQ(second.holder(), ::getpid());
    EXPECT_EQ(mode_of(m_dir + "/quintrel.lock"), 0600);
}

TEST_F(DataRoot, LockOfAKilledRunIsFree) {
    // The pipe tells the parent when the child has tried for the lock; without it the parent could
    // get there first and find the root free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        qt::DataRootLock lock;
        // The lock object stays alive through the pause below, so only the kill ends the child's
        // hold.
        lock.take(m_dir);
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    qt::DataRootLock busy;
    EXPECT_EQ(busy.take(m_dir), qt::DataRootLock::Result::Busy);
    EXPECT_EQ(busy.holder(), child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL runs no destructor, so the lock has to vanish with the process itself. Waiting for
    // the child first makes sure it is gone before this attempt.
    qt::DataRootLock after;
    EXPECT_EQ(after.take(m_dir), qt::DataRootLock::Result::Taken);
}

// A FIFO or a directory in place of quintrel.lock, or of a file of the
// short-name store: the run is refused with the reason, and the names are
// still given, never waiting on the FIFO (in a child, with an alarm, so a
// wait fails the test instead of hanging it).
TEST_F(DataRoot, FilesOfAnotherKindInTheDataRootAreNeverWaitedOn) {
    for (bool fifo : {true, false}) {
        const std::string lock = m_dir + "/quintrel.lock";
        if (fifo) ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
        else fs::create_directory(lock);
        qt::DataRootLock refused;
        EXPECT_EQ(refused.take(m_dir), qt::DataRootLock::Result::Failed);
        EXPECT_EQ(refused.error(), "quintrel.lock is not a regular file");
        // Removes the FIFO or the empty directory alike, leaving the name free for the next round.
        fs::remove_all(lock);
    }

    const dos::AliasStore store(m_dir);
    const std::vector<std::string> names = {"a long file name.txt"};
    // The alias takes the first six letters without spaces, ALONGF, then ~1 and the extension.
    // This first listing also writes the store file that is replaced by a FIFO below.
    ASSERT_EQ(store.names_for("/somewhere", names), std::vector<std::string>{"ALONGF~1.TXT"});
    ASSERT_EQ(std::distance(fs::directory_iterator(m_dir + "/names"), fs::directory_iterator()), 1);
    const std::string kept = fs::directory_iterator(m_dir + "/names")->path().string();
    fs::remove(kept);
    ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        // With its record gone, the same alias has to be worked out again from the name alone. The
        // child passes the outcome on as its exit status, since a failed expectation there would
        // not reach the parent's results.
        const bool same = store.names_for("/somewhere", names) == std::vector<std::string>{"ALONGF~1.TXT"};
        ::_exit(same ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by the alarm's signal has not exited normally, which is how a wait shows up
    // here.
    EXPECT_TRUE(WIFEXITED(status)) << "the listing waited on the FIFO";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);

    // The notes of the data root, and quintrel.conf, which is named.
    fs::create_directories(m_dir + "/attrib");
    fs::create_directories(m_dir + "/backup");
    for (const char* name : {"quintrel.conf", "clock.offset", "attrib/hidden.marks", "backup/C.catalogue"})
        ASSERT_EQ(::mkfifo((m_dir + "/" + name).c_str(), 0600), 0) << name;
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::alarm(10);
        // Stays 0 if load_config returns normally or raises a different error, so the child exits
        // with 1 unless the FIFO was refused under its full path.
        int named = 0;
        try {
            qt::load_config(m_dir);
        } catch (const qt::BasicError& e) {
            named = e.number() == qt::err::kPathFileAccessError && e.detail() == m_dir + "/quintrel.conf";
        }
        const dos::HiddenMarks marks(m_dir);
        const dos::BackupCatalogue catalogue(m_dir, 'C');
        ::_exit(named && qt::load_clock_offset(m_dir) == 0 ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status)) << "a note of the data root was waited on";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

TEST_F(DataRoot, NewRecordFilesAreForTheirOwnerOnly) {
    const std::string path = m_dir + "/QTL.2";
    qt::RecordFile file(path, qt::RecordLayout{25});
    file.write(1, qt::Record{{"Editor"}});
    // Read after the first write, when the file surely exists.
    EXPECT_EQ(mode_of(path), 0600);
}

TEST_F(DataRoot, HostRootIsKnownByItsRealPath) {
    fs::create_directory_symlink("/", m_dir + "/to-root");
    // Other spellings and a symbolic link all lead to /. The missing path has no real path to
    // compare, and it counts as the host root too.
    for (const std::string& path : {std::string("/"), std::string("/."), std::string("//"), std::string("/tmp/.."),
                                    m_dir + "/to-root", m_dir + "/missing"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(dos::host::is_host_root(path));
    }
    EXPECT_FALSE(dos::host::is_host_root(m_dir));
    EXPECT_FALSE(dos::host::is_host_root("/tmp"));
}

// --- quintrel.conf ------------------------------------------------------------

struct ClampCase {
    const char* line;
    // The values expected after clamping. A setting the line does not touch shows its default:
    // 5000, 25 or 40.
    long long pass_step_us, count_unit_us, escape_timeout_ms;
    const char* notice;  // "" for none
};

TEST(SettingsClamp, OutOfRangeValuesAreHeldAndNamedWithTheirLine) {
    const ClampCase cases[] = {
        {"escape_timeout_ms = 9223372036854775807", 5000, 25, 1000,
         "quintrel.conf line 3: escape_timeout_ms = 9223372036854775807 is out of range (1 to 1000); 1000 is used"},
        {"escape_timeout_ms = 99999999999999999999999", 5000, 25, 1000,
         "quintrel.conf line 3: escape_timeout_ms = 99999999999999999999999 is out of range (1 to 1000); 1000 is used"},
        {"pass_step_us = 9223372036854775807", 100000, 25, 40,
         "quintrel.conf line 3: pass_step_us = 9223372036854775807 is out of range (100 to 100000); 100000 is used"},
        {"count_unit_us = -5", 5000, 1, 40,
         "quintrel.conf line 3: count_unit_us = -5 is out of range (1 to 10000); 1 is used"},
        {"count_unit_us = 0", 5000, 1, 40,
         "quintrel.conf line 3: count_unit_us = 0 is out of range (1 to 10000); 1 is used"},
        {"pass_step_us = fast", 5000, 25, 40, "quintrel.conf line 3: pass_step_us = fast is not a number; 5000 is used"},
        {"escape_timeout_ms = 80", 5000, 25, 80, ""},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("# settings\n[timing]\n") + c.line + "\n";
        qt::Config config = qt::parse_config("/r", text);
        // The text goes in again beside the parsed config, for the notice quotes the value as
        // typed, even one of 23 digits that no 64-bit number can hold. A number out of range moves
        // to the nearer limit, but a word falls back to the default.
        std::vector<std::string> notices = qt::clamp_settings(config, text);
        EXPECT_EQ(config.timing.pass_step.count(), c.pass_step_us);
        EXPECT_EQ(config.timing.count_unit.count(), c.count_unit_us);
        EXPECT_EQ(config.escape_timeout.count(), c.escape_timeout_ms);
        if (*c.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0], c.notice);
        } else {
            EXPECT_TRUE(notices.empty());
        }
    }
}

TEST_F(DataRoot, DriveSettingsThatCannotStartAreNamedWithTheirLine) {
    fs::create_directories(m_dir + "/c");
    std::ofstream(m_dir + "/plain") << "x";
    struct Case {
        std::string drives;
        std::string home;
        std::string error;
    } cases[] = {
        {"C = " + m_dir + "/c", "Z", "quintrel.conf line 4: home = Z names no drive of the [drives] section"},
        {"C = " + m_dir + "/c", "D", "quintrel.conf line 4: home = D names no drive of the [drives] section"},
        {"C = relative/c", "C", "quintrel.conf line 2: C = relative/c is not an absolute path"},
        {"c = relative/c", "C", "quintrel.conf line 2: C = relative/c is not an absolute path"},  // as DOS names it
        {"C = " + m_dir + "/none", "C", "quintrel.conf line 2: C = " + m_dir + "/none: no such directory"},
        {"C = " + m_dir + "/plain", "C", "quintrel.conf line 2: C = " + m_dir + "/plain: no such directory"},
        {"C = " + m_dir + "/c", "C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drives + " home " + c.home);
        const std::string text = "[drives]\n" + c.drives + "\n[system]\nhome = " + c.home + "\n";
        std::vector<std::string> errors = qt::drive_setting_errors(qt::parse_config(m_dir, text), text);
        if (c.error.empty()) {
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        }
    }
}

// A home drive whose directory does not exist is reported by the launcher;
// reading the settings must not make it (as root, even at /).
TEST_F(DataRoot, LoadingSettingsMakesNoMissingHomeDrive) {
    std::ofstream(m_dir + "/quintrel.conf") << "[drives]\nC = " << m_dir << "/gone/c\n[system]\nhome = C\n";
    qt::load_config(m_dir);
    EXPECT_FALSE(fs::exists(m_dir + "/gone"));
    // The first run's defaults are still made.
    const std::string fresh = m_dir + "/fresh";
    // This root has no quintrel.conf yet, unlike the one above, so here the default home drive is
    // made.
    qt::load_config(fresh);
    EXPECT_TRUE(fs::is_directory(fresh + "/drives/C/QUINTREL"));
    EXPECT_EQ(mode_of(fresh), 0700);
}

}  // namespace

namespace {

// The short-name store on a really full disk: a listing whose new names
// make the store grow past the room there is still gives every name, and
// the store is left as it was (the files it named keep their aliases);
// with room again, the same names are given and kept.
TEST(AliasStoreOnAFullDisk, AStoreThatCannotGrowStaysAsItWas) {
    char pattern[] = "/tmp/qt-alias-full-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    {
        // Declared in an inner block so that the disk object is gone before the directory it sits
        // on is removed.
        qt::test::FullDisk disk(root, 1024 * 1024);
        if (!disk.mounted()) {
            // GTEST_SKIP returns from the test, so the removal at the end would not be reached.
            fs::remove_all(root);
            GTEST_SKIP() << disk.why_not();
        }
        const dos::AliasStore store(root);
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i) names.push_back("kept long name " + std::to_string(i) + ".txt");
        const std::vector<std::string> kept = store.names_for("/somewhere", names);
        const std::string file = fs::directory_iterator(root + "/names")->path().string();
        // Reads the file anew at each call, which lets the store be compared byte for byte before
        // and after the full disk.
        const auto text = [&] {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string before = text();
        // A space separates alias and name in a record, so the spaces inside the name are written
        // as %20.
        ASSERT_NE(before.find("A KEPTLO~1.TXT kept%20long%20name%200.txt\n"), std::string::npos) << before;
        // Names that sort before the kept ones: the store changes from its
        // first lines on and needs far more room than it had.
        for (int i = 0; i < 3000; ++i) names.push_back("added long name " + std::to_string(i) + ".txt");
        disk.fill();
        const std::vector<std::string> full = store.names_for("/somewhere", names);
        EXPECT_EQ(std::vector<std::string>(full.begin(), full.begin() + 40), kept);
        // A set drops duplicates, so equal sizes mean that all 3040 aliases differ even though the
        // new ones could not be stored.
        EXPECT_EQ(std::set<std::string>(full.begin(), full.end()).size(), names.size());
        EXPECT_EQ(text(), before);
        disk.make_room();
        // The aliases given while the disk was full must come out again now that they can be
        // written. The last listing then has the grown store to read from and must agree as well.
        EXPECT_EQ(store.names_for("/somewhere", names), full);
        EXPECT_GT(text().size(), before.size());
        EXPECT_EQ(store.names_for("/somewhere", names), full);
    }
    fs::remove_all(root);
}

}  // namespace
