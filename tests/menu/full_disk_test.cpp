// \QUINTREL on a really full disk (a small tmpfs mounted over it): every
// program that cannot write what the user gave it says "Not saved: Disk
// full." and goes on, rather than doing nothing or ending without a word.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "menu_fixture.h"
#include "support/full_disk.h"

namespace menu_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotSaved = "Not saved: Disk full.";
constexpr int kF3 = 61;

// A machine whose \QUINTREL is a full tmpfs holding the records of an
// installation that makes a return start.
class FullInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        m.host().grace = std::chrono::milliseconds(300);
        m.host().set_time(2026, 5, 4, 10, 30, 0);
        if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.0", "C:");
        m.write_file("QTL.4", kMemoAlarmOff);
        m.write_file("QTL.18", " 1 6   8   7   6   204 8   6  ");
        m.write_file("QTL.2", qt::fit_field("PROGRAM 1", 25));
        m.write_file("QTL.19", "M");
        m.write_file("QTL.3", "25:00:00" "13-00-20" "  0");
        m.write_file("ALARMS.QTL", "NNNNNNNNNNN");
    }
    // A file of n bytes that holds no block yet (a hole), so that writing
    // into it needs room the disk does not have.
    void sparse_file(const std::string& name, off_t n) {
        ASSERT_EQ(::truncate((m.quintrel_dir() + "/" + name).c_str(), n), 0);
    }

    qt::SystemMachine m;
    qt::test::FullDisk disk{m.quintrel_dir()};
};

// F3 cannot hand the memo pad its mode: the menu says why and comes back.
TEST_F(FullInstallation, TheMenuSaysSoAndComesBack) {
    m.host().wait_passes(20);
    m.run("QTMENU.EXE");  // what every start writes is there
    ASSERT_TRUE(m.screen_contains("PROGRAM 1")) << m.screen_dump();
    disk.fill();
    m.host().wait_passes(5).key(ext(kF3)).wait_passes(3).key("\r").wait_seconds(1);
    m.run("QTMENU.EXE");
    EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), kNotSaved) << m.screen_dump();
    EXPECT_EQ(m.attr(8, 6), 0x4F);
    // A moment later the menu is there again.
    m.host().wait_passes(5).key(ext(kF3)).wait_passes(3).key("\r").wait_seconds(5);
    m.run("QTMENU.EXE");
    EXPECT_TRUE(m.screen_contains("PROGRAM 1")) << m.screen_dump();
    EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)).find("Not saved"), std::string::npos) << m.screen_dump();
}

// A memo line typed on the full disk is said not to be saved; the pad shows
// what its file holds. A pad that cannot even be made is said so before
// qttools leaves.
TEST_F(FullInstallation, TheMemoPadSaysSo) {
    std::ofstream(m.quintrel_dir() + "/MEMO.PAD");
    sparse_file("MEMO.PAD", 320);
    disk.fill();
    m.host().wait_passes(5);
    for (char c : std::string("Call Bea\r")) m.host().wait_passes(2).key(std::string(1, c));
    m.host().wait_passes(5);
    m.run("QTTOOLS.EXE");
    EXPECT_TRUE(m.script_ended) << "the memo pad goes on";
    EXPECT_EQ(m.row_text(25, 50, 21), kNotSaved) << m.screen_dump();
    EXPECT_NE(m.row_text(15, 46, 8), "Call Bea") << "the pad shows what its file holds";
    EXPECT_EQ(m.read_file("MEMO.PAD").find("Call Bea"), std::string::npos);

    fs::remove(m.quintrel_dir() + "/MEMO.PAD");
    m.host().wait_seconds(1);
    m.run("QTTOOLS.EXE");
    EXPECT_EQ(m.row_text(25, 50, 21), kNotSaved) << m.screen_dump();
}

// Scrivalo cannot keep its look at the batch files there, nor a new one.
TEST_F(FullInstallation, TheBatchFileBuilderSaysSo) {
    m.write_file("qtl.21", "F" + std::string(127, 'x'));
    disk.fill();
    m.host().wait_seconds(1);
    for (char c : std::string("AB\r")) m.host().wait_passes(2).key(std::string(1, c));
    m.host().wait_seconds(1);
    m.run("QTHELP.EXE");
    EXPECT_TRUE(m.screen_contains(kNotSaved)) << m.screen_dump();
    EXPECT_FALSE(fs::exists(m.quintrel_dir() + "/AB.BAT"));
}

// The books say it the same way.
TEST_F(FullInstallation, TheBooksSaySo) {
    struct Case {
        const char* program;
        const char* book;
        std::vector<std::string> keys;
    } cases[] = {
        {"ROSTAVO.EXE", "ROSTAVO.QTL", {"a", "I", "n", "e", "s", "\r", "\r", "\r", "\r"}},
        {"ZEPHRIN.EXE", "ZEPHRIN.QTL", {ext(71), ext(80), "\r", "D", "e", "n", "t", "\r"}},
    };
    disk.fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        for (const std::string& key : c.keys) m.host().wait_passes(2).key(key);
        m.host().wait_passes(5);
        m.run(c.program);
        EXPECT_TRUE(m.script_ended) << "the book goes on";
        EXPECT_TRUE(m.screen_contains(kNotSaved)) << m.screen_dump();
    }
}

}  // namespace
}  // namespace menu_test
