// Record files that are not regular files: a FIFO, a directory or a device
// in place of a record file of \QUINTREL is never opened to wait on; the
// menu takes its error path and names the file, and a lock record of
// another kind refuses as a damaged one does. And the files the system
// makes for itself, in \QUINTREL and in the data root, are its owner's only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "menu/main_screen.h"
#include "menu_fixture.h"
#include "platform/cmd/command_processor.h"
#include "platform/devices/error.h"

namespace menu_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// After a while, opens and closes the FIFO at path again and again, taking
// what was written into it: an open waiting on it goes on, a read sees the
// end and a write does not fill it up, so that a test that would hang fails
// instead (fired()).
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string path) : m_path(std::move(path)), m_thread([this] { watch(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, 20s, [this] { return m_done; })) return;
        m_fired = true;
        std::signal(SIGPIPE, SIG_IGN);  // a writer left alone gets EPIPE
        while (!m_done) {
            const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
            char drain[4096];
            if (fd >= 0)
                while (::read(fd, drain, sizeof drain) > 0) {
                }
            m_wake.wait_for(lock, 50ms, [this] { return m_done; });
            if (fd >= 0) ::close(fd);
            m_wake.wait_for(lock, 50ms, [this] { return m_done; });
        }
    }

    std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// The files the menu reads at its start and in its loop.
constexpr const char* kRecordFiles[] = {"ALARMS.QTL", "QTL.1",  "QTL.4", "QTL.7", "QTL.10",
                                        "QTL.14",     "QTL.18", "QTL.2", "QTL.3", "QTL.LOG"};

TEST(SpecialFiles, AFifoInPlaceOfARecordFileEndsTheMenuWithItsName) {
    for (const char* name : kRecordFiles) {
        SCOPED_TRACE(name);
        MenuMachine m;
        m.host().grace = std::chrono::seconds(1);
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.2", qt::fit_field("PROGRAM 1", 25));
        const std::string fifo = m.quintrel_dir() + "/" + name;
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        FifoWatchdog watchdog(fifo);
        m.host().wait_seconds(5).type("x").wait_seconds(5);
        try {
            m.run("QTMENU.EXE");
            ADD_FAILURE() << "the menu ran on a FIFO as " << name;
        } catch (const qt::BasicError& e) {
            EXPECT_EQ(e.number(), qt::err::kPathFileAccessError);
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_FALSE(watchdog.fired()) << "the menu waited on the FIFO";
        struct stat st {};
        ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it stands";
    }
}

// The first run's "ver > tmp.tmp" onto a FIFO of that name: the line says
// it cannot make the file and the menu names it, never waiting on it.
TEST(SpecialFiles, AFifoInPlaceOfTheFirstRunsListingIsNeverWaitedOn) {
    MenuMachine m;
    m.host().grace = std::chrono::seconds(1);
    const std::string fifo = m.quintrel_dir() + "/tmp.tmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FifoWatchdog watchdog(fifo);
    m.host().wait_seconds(1).type(" ").wait_seconds(5);
    try {
        m.run("QTMENU.EXE");
        ADD_FAILURE() << "the first run read a FIFO as its listing";
    } catch (const qt::BasicError& e) {
        EXPECT_EQ(e.number(), qt::err::kPathFileAccessError);
        EXPECT_NE(std::string(e.what()).find("tmp.tmp"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(watchdog.fired()) << "the menu waited on the FIFO";
}

// A lock set for the complete system, then its record swapped for a
// directory or a FIFO: the password is asked and no answer opens the menu.
TEST(SpecialFiles, ALockRecordOfAnotherKindRefusesEveryAnswer) {
    enum class Kind { Directory, DirectoryWithRecord, Fifo };
    for (Kind kind : {Kind::Directory, Kind::DirectoryWithRecord, Kind::Fifo}) {
        for (const char* flags : {"NN 0", "YN 0"}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + flags);
            MenuMachine m;
            m.host().grace = std::chrono::milliseconds(300);
            m.write_file("QTL.14", flags);
            m.write_file("QTL.2", qt::fit_field("PROGRAM 1", 25));
            const std::string lock = m.quintrel_dir() + "/QTL.17";
            if (kind == Kind::Fifo) {
                ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
            } else {
                fs::create_directory(lock);
                if (kind == Kind::DirectoryWithRecord) m.write_file("QTL.17/QTL.17", "SECRET 10    ");
            }
            FifoWatchdog watchdog(lock);
            m.host().wait_passes(5).type("SECRET\r").wait_passes(5);
            m.run("QTMENU.EXE");
            EXPECT_FALSE(watchdog.fired()) << "the menu waited on the FIFO";
            EXPECT_FALSE(m.screen_contains("PROGRAM 1")) << m.screen_dump();
            EXPECT_FALSE(m.screen_contains("W E L C O M E")) << m.screen_dump();
            EXPECT_EQ(qt::rtrim(m.row_text(22, 5, 25)), "      Access Denied") << m.screen_dump();
            EXPECT_EQ(m.last_exit_code, 1);
        }
    }
}

// With the usual umask of 022 every file the programs and commands make in
// \QUINTREL and in the data root is 0600; a file the user makes elsewhere
// with a redirection keeps the umask's mode.
TEST(SpecialFiles, FilesTheSystemMakesAreForItsOwnerOnly) {
    const mode_t umask_before = ::umask(022);
    qt::SystemMachine m;  // no fixture files of its own
    m.host().set_time(2026, 5, 4, 10, 30, 0);
    m.host().grace = std::chrono::milliseconds(300);
    m.host().wait_passes(5).type(" ").wait_passes(20);
    m.run("QTMENU.EXE");  // a first run: the records of the set-up
    ASSERT_TRUE(m.screen_contains("Add or Launch Program"));
    qtmenu::save_screen_image(m.machine());
    for (const char* line : {"DIR > TEE", "DIR > C:\\USER.TXT", "ECHO x > PRN", "LABEL A:DISK", "ATTRIB +H QTL.14",
                             "TIME 10:00:00", "MD A:\\X", "BACKUP C:\\QUINTREL\\QTL.0 A:"})
        cmd::run_line(m.machine(), line);
    ::umask(umask_before);

    int looked_at = 0;
    for (const fs::path& dir : {fs::path(m.root()), fs::path(m.quintrel_dir())}) {
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == fs::path(m.root()) / "drives") it.disable_recursion_pending();
            if (!it->is_regular_file() || it->is_symlink()) continue;
            if (dir == m.root() && it->path().parent_path() == m.root() && it->path().filename() == "quintrel.conf")
                continue;  // the test machine's own settings
            struct stat st {};
            ASSERT_EQ(::stat(it->path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << it->path();
            ++looked_at;
        }
    }
    EXPECT_GE(looked_at, 15) << "the run made the files looked for";
    EXPECT_TRUE(fs::exists(fs::path(m.quintrel_dir()) / "QTL.BLP"));
    EXPECT_TRUE(fs::exists(fs::path(m.quintrel_dir()) / "TEE"));
    struct stat user {};
    ASSERT_EQ(::stat((m.drive_dir('C') + "/USER.TXT").c_str(), &user), 0);
    EXPECT_EQ(user.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace menu_test
