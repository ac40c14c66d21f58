// The books' files on hostile ground: a directory where a book's file or
// the flags should be. The book says what went wrong instead of ending,
// and the directory stays as it is.
#include <filesystem>
#include <fstream>

#include "books_fixture.h"

namespace books_test {
namespace {

namespace fs = std::filesystem;

struct HostileCase {
    const char* what;
    const char* program;
    const char* file;
    std::vector<std::string> keys;
    const char* screen;  // a text the program shows
};

TEST_F(BooksTest, ADirectoryInPlaceOfABookFileIsReportedAndLeftAlone) {
    const std::vector<HostileCase> cases = {
        {"Rostavo's book", "ROSTAVO.EXE", "ROSTAVO.QTL", {"a", "X", "\r", "\r", "\r", "\r"}, "Not saved:"},
        {"Zephrin's book", "ZEPHRIN.EXE", "ZEPHRIN.QTL", {"\r", "X", "\r"}, "ZEPHRIN.QTL or ALARMS.QTL:"},
        {"the flags", "ZEPHRIN.EXE", "ALARMS.QTL", {}, "ZEPHRIN.QTL or ALARMS.QTL:"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.host().set_time(2026, 3, 14, 10, 20, 30);
        const fs::path where = fs::path(m.quintrel_dir()) / c.file;
        fs::create_directory(where);
        std::ofstream(where / "inside.txt") << "kept";
        for (const std::string& key : c.keys) m.host().wait_passes(2).key(key);
        m.run(c.program);
        EXPECT_TRUE(m.script_ended) << "the book keeps running";
        EXPECT_TRUE(m.screen_contains(c.screen)) << m.screen_dump();
        EXPECT_TRUE(fs::is_directory(where));
        EXPECT_TRUE(fs::exists(where / "inside.txt"));
    }
}

}  // namespace
}  // namespace books_test

namespace books_test {
namespace {

// QTL.18 with entries the console cannot show (a blinking names colour
// used as the selection's background, a background of 99, a text colour of
// 300): each falls back to what can be drawn, and the book works.
TEST_F(BooksTest, AColourSchemeOutOfRangeStillGivesAScreen) {
    for (const char* program : {"ROSTAVO.EXE", "ZEPHRIN.EXE"}) {
        SCOPED_TRACE(program);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.host().set_time(2026, 3, 14, 10, 20, 30);
        m.write_file("QTL.18", "99" + std::string(" 300") + pad(" 3", 4) + pad(" 20", 4) + pad(" 13", 4) + " 204" +
                                   pad(" 8", 4) + pad(" 12", 4));
        m.write_file("ROSTAVO.QTL", pad("Bea Lund", 120));
        m.run(program);
        ASSERT_TRUE(m.script_ended) << "the book keeps running";
        EXPECT_TRUE(m.screen_contains(std::string(program) == "ROSTAVO.EXE" ? "Bea Lund" : "(today)"))
            << m.screen_dump();
        // The selection: background colour 0 on the names colour 20 & 15.
        const int row = std::string(program) == "ROSTAVO.EXE" ? 5 : 8;
        EXPECT_EQ(m.attr(row, 4), 0x40);
        EXPECT_TRUE(m.speaker().tones.empty()) << "no error was met";
    }
}

}  // namespace
}  // namespace books_test
