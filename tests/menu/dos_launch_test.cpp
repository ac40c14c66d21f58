// Menu entries whose program is a DOS program: run in DOSBox as a child and
// back on the main screen with the run logged, or, with no emulator to run
// it, not launched, the message line saying why until a key.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Creates MADE.TXT holding "HELLO" in the current directory and ends with
// exit code 3.
const std::string kMakeFile(
    "\xB4\x3C\x31\xC9\xBA\x25\x01\xCD\x21\x72\x15\x89\xC3\xB4\x40\xB9\x05\x00\xBA\x2E\x01\xCD\x21\xB4\x3E"
    "\xCD\x21\xB8\x03\x4C\xCD\x21\xB8\x01\x4C\xCD\x21MADE.TXT\x00HELLO",
    51);

class DosLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        hm.write_file("QTL.14", "NN 1");
        hm.write_file("QTL.0", "C:");
        hm.write_file("dosver.qtl", "3.30");
        hm.write_file("QTL.4", "13-31-200099:99:99D");
        hm.host().set_time(2026, 3, 14, 10, 20, 30);
        hm.machine().config.sound = qt::SoundOutput::Off;
        fs::create_directories(hm.drive_dir('C') + "/GAMES");
        std::ofstream(hm.drive_dir('C') + "/GAMES/MK.COM", std::ios::binary) << kMakeFile;
    }
    void TearDown() override { ::unsetenv("SDL_VIDEODRIVER"); }
    void add_entry(long n, const std::string& name, const std::string& command, const std::string& memory) {
        qt::files::write_menu_entry(hm.machine().files, n, {name, "C:CD\\GAMES", command, memory});
    }
    long log_count() { return qt::files::log_count(hm.machine().files); }

    qt::SystemMachine hm;
};

TEST_F(DosLaunch, ChildRunsInDosboxAndTheMainScreenComesBack) {
    if (::access("/usr/bin/dosbox", X_OK) != 0) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
    hm.host().really_run_host_programs = true;
    add_entry(1, "DIGGER", "MK.COM", "1");
    hm.host().type("L").wait_passes(2).type("1\r");
    hm.run("QTMENU.EXE");
    ASSERT_TRUE(hm.script_ended) << "qtmenu keeps running after the DOS program";
    std::ifstream made(hm.drive_dir('C') + "/GAMES/MADE.TXT");
    std::string text;
    made >> text;
    EXPECT_EQ(text, "HELLO");
    EXPECT_TRUE(hm.screen_contains("DIGGER")) << hm.screen_dump();
    EXPECT_FALSE(hm.screen_contains("Launching"));
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
    ASSERT_EQ(log_count(), 1);
    EXPECT_NE(qt::files::read_log(hm.machine().files, 1).time_off, "        ");
}

TEST_F(DosLaunch, WithoutDosboxTheMessageLineSaysWhyUntilAKey) {
    hm.machine().config.emulator_path = hm.root() + "/no/dosbox";
    add_entry(1, "DIGGER", "MK.COM", "0");
    hm.host().type("L").wait_passes(2).type("1\r").wait_passes(40);
    hm.run("QTMENU.EXE");
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.row_text(8, 6, 23), "DOSBox is not installed") << hm.screen_dump();
    EXPECT_FALSE(hm.file_exists("L2.BAT"));
    EXPECT_EQ(log_count(), 0);

    // A key brings the menu back, ready for the next launch.
    hm.host().type("L").wait_passes(2).type("1\r").wait_passes(40).type("X").wait_passes(5);
    hm.run("QTMENU.EXE");
    EXPECT_FALSE(hm.file_exists("L2.BAT"));
    EXPECT_FALSE(hm.screen_contains("DOSBox is not installed")) << hm.screen_dump();
    EXPECT_TRUE(hm.screen_contains("DIGGER"));
}

}  // namespace
