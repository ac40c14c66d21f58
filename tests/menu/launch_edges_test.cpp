// Launches at the edges of real use: a disk too full for the launch batch, a
// home drive record that does not hold a home drive, an install directory
// deleted under the running menu, and an entry for the DOS prompt.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/devices/error.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

std::string pad(const std::string& text, std::size_t width) { return qt::fit_field(text, width); }

class LaunchEdges : public ::testing::Test {
protected:
    void SetUp() override {
        hm.write_file("QTL.14", "NN 1");
        hm.write_file("QTL.0", "C:");
        hm.write_file("dosver.qtl", "3.30");
        hm.host().set_time(2026, 3, 14, 10, 20, 30);
    }
    void add_entry(long n, const std::string& name, const std::string& location, const std::string& command,
                   const std::string& memory) {
        qt::files::write_menu_entry(hm.machine().files, n, {name, location, command, memory});
    }
    long log_count() { return qt::files::log_count(hm.machine().files); }
    qt::LogRecord log(long n) { return qt::files::read_log(hm.machine().files, n); }

    qt::SystemMachine hm;
};

// No file may grow beyond `bytes` while it lives: a disk that is all but
// full. Writes past the limit fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_old_handler);
    }

private:
    rlimit m_old{};
    void (*m_old_handler)(int) = nullptr;
};

TEST_F(LaunchEdges, LaunchBatchOnAFullDiskIsNotLeftBehindAndTheLogSaysWhenItFailed) {
    add_entry(1, "Accounts", "C:CD\\ACCOUNTS", "BUSINESS.EXE", "0");
    hm.host().grace = std::chrono::seconds(1);
    hm.host().type("L").wait_passes(2).type("1\r");
    {
        // Room for the log record (48 bytes) but not for L2.BAT (97).
        FileSizeLimit full(64);
        hm.run("QTMENU.EXE");
    }
    EXPECT_TRUE(hm.script_ended) << "qtmenu stays: nothing was launched";
    EXPECT_FALSE(hm.file_exists("L2.BAT"));
    for (const auto& e : fs::directory_iterator(hm.quintrel_dir()))
        EXPECT_EQ(e.path().filename().string().find(".quintrel-new"), std::string::npos) << e.path();
    EXPECT_EQ(qt::rtrim(hm.row_text(8, 6, 60)), "Launch failed: Disk full") << hm.screen_dump();
    ASSERT_EQ(log_count(), 1);
    EXPECT_EQ(log(1).program, pad("Accounts", 22));
    EXPECT_EQ(log(1).time_off, "10:20:30");
}

TEST_F(LaunchEdges, ModeFileIsReplacedWholeOrNotAtAll) {
    hm.write_file("QTL.19", "N");
    {
        FileSizeLimit full(0);
        EXPECT_THROW(qt::files::write_qttools_mode(hm.machine().files, "F"), qt::BasicError);
    }
    EXPECT_EQ(hm.read_file("QTL.19"), "N");
    qt::files::write_qttools_mode(hm.machine().files, "H");
    EXPECT_EQ(hm.read_file("QTL.19"), "H");
}

// A menu copied in from another installation comes with a QTL.0 that does
// not name a home drive; the child run must still end in C:\QUINTREL, where
// the menu's files are, and not in the entry's drive.
TEST_F(LaunchEdges, HomeDriveRecordWithoutAHomeDriveReadsAsTheConfiguredOne) {
    for (const char* record : {"", "Z:", "\x01\x02", "d:"}) {
        SCOPED_TRACE(::testing::PrintToString(record));
        hm.write_file("QTL.0", record);
        EXPECT_EQ(qt::files::read_home_drive(hm.machine().files), "C:");
    }
    fs::create_directories(hm.drive_dir('D') + "/WORK");
    add_entry(1, "HOST TRUE", "D:CD\\WORK", "true", "1");
    hm.write_file("QTL.0", "");
    hm.host().type("L").wait_passes(2).type("1\r").wait_passes(5);
    hm.run("QTMENU.EXE");
    ASSERT_EQ(hm.host().host_programs_run.size(), 1u);
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
    EXPECT_TRUE(hm.screen_contains("HOST TRUE")) << hm.screen_dump();
    EXPECT_FALSE(fs::exists(hm.drive_dir('D') + "/WORK/QTL.2"));
    EXPECT_FALSE(fs::exists(hm.drive_dir('D') + "/QTL.2"));
}

// With \QUINTREL deleted under it, qtmenu ends with the standard error
// message; it must not make a fresh set of record files in the drive's root.
// The child ran in the drive's root, or in \QUINTREL itself.
class InstallDirectoryDeleted : public LaunchEdges, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstallDirectoryDeleted, UnderTheMenuEndsIt) {
    hm.machine().files.guard_install_directory(true);  // as the program binaries run
    add_entry(1, "CLEANER", GetParam(), "ZEPHRIN.EXE", "1");
    hm.machine().register_program("ZEPHRIN.EXE", [this](qt::Machine&) {
        fs::remove_all(hm.quintrel_dir());
        return 0;
    });
    hm.host().type("L").wait_passes(2).type("1\r").wait_passes(5);
    try {
        hm.run("QTMENU.EXE");
        ADD_FAILURE() << "qtmenu went on without its install directory\n" << hm.screen_dump();
    } catch (const qt::BasicError& e) {
        EXPECT_EQ(e.number(), qt::err::kPathNotFound);
        EXPECT_NE(std::string(e.what()).find("QUINTREL"), std::string::npos) << e.what();
    }
    for (const auto& e : fs::directory_iterator(hm.drive_dir('C')))
        ADD_FAILURE() << "made in the drive's root: " << e.path().filename();
}

INSTANTIATE_TEST_SUITE_P(ChildDirectories, InstallDirectoryDeleted, ::testing::Values("C:CD\\", "C:CD\\QUINTREL"));

// A blank command is an entry for the DOS prompt: it stays open until EXIT.
TEST_F(LaunchEdges, BlankCommandOpensTheDosPromptUntilExit) {
    fs::create_directories(hm.drive_dir('D') + "/WORK");
    add_entry(1, "DOS prompt", "D:CD\\WORK", "", "1");
    hm.host().type("L").wait_passes(2).type("1\r").wait_passes(5).type("MD MADE\r").wait_passes(5).type("EXIT\r");
    hm.host().wait_passes(5);
    hm.run("QTMENU.EXE");
    EXPECT_TRUE(fs::is_directory(hm.drive_dir('D') + "/WORK/MADE")) << hm.screen_dump();
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
    EXPECT_TRUE(hm.screen_contains("DOS prompt")) << hm.screen_dump();
    ASSERT_EQ(log_count(), 1);
    EXPECT_NE(log(1).time_off, pad("", 8));
}

}  // namespace
