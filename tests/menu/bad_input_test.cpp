// Damaged record files still give a drawn main screen with the defaults, and
// the error handler's answers: printer notices, a quiet end of the log print,
// and a rebuilt menu for every other error.
#include "menu/error_handler.h"
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu_fixture.h"
#include "platform/devices/error.h"

namespace menu_test {
namespace {

struct BadFile {
    const char* name;
    std::string bytes;
};

TEST(BadInput, DamagedFilesLeaveTheMainScreenDrawn) {
    const BadFile cases[] = {
        {"QTL.18", "zz"},
        {"QTL.18", " 99 77  88  1e9 -5  999 300 -1 "},
        {"QTL.18", std::string(30, '\xff')},
        {"QTL.14", "N"},  // no whole record: a first run with the title
        {"QTL.14", "N\xff\xff\xff"},
        {"SPEED.QTL", "1e300   "},
        {"MSPD.QTL", qt::fit_field("1e300", 32)},
        {"MSPD.QTL", qt::fit_field("-40", 32)},
        {"dosver.qtl", "abc"},
        {"QTL.1", " 0" + std::string(45, '\xee') + "39"},
        {"QTL.1", "garbage"},
        {"QTL.10", "1"},
        {"ALARMS.QTL", "x"},
        {"QTL.7", "zz"},
        {"QTL.0", "\x01\x02"},
        {"QTL.2", std::string(25, 'N') + "short"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.bytes + "'");
        MenuMachine m;
        m.host().grace = std::chrono::seconds(1);
        // QTL.14 is written first so that a case for that file overwrites the good record, while
        // the others start with it intact.
        m.write_file("QTL.14", "NN 0");
        m.write_file(c.name, c.bytes);
        // The keys go in after the menu has made some passes, so it has to get through key
        // handling with the damaged values too.
        m.host().wait_passes(5).type("x").wait_passes(5).key(ext(63)).wait_passes(5).key(ext(73));
        m.run("QTMENU.EXE");
        EXPECT_TRUE(m.script_ended);
        EXPECT_TRUE(m.screen_contains("Add or Launch Program"));
        EXPECT_TRUE(m.screen_contains(" Page "));
        EXPECT_TRUE(m.screen_contains("DOS Spooler"));
    }
}

TEST(BadInput, DamagedColoursFallBackEntryByEntry) {
    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(100);
    m.write_file("QTL.14", "NN 0");
    // The literals join into one record. Entry 2 (99) and entry 7 (300) are out of range and fall
    // back to 6 and 8; the valid 1 and 65 beside them are kept.
    m.write_file("QTL.18", " 1" " 99 " " 2  " " 3  " " 4  " " 65 " " 300" " 5  ");
    m.run("QTMENU.EXE");
    EXPECT_EQ(m.machine().video.char_at(1, 1), 65);
    // In hexadecimal the left digit is the background: 0x78 is colour 8 on 7.
    EXPECT_EQ(m.attr(1, 1), 0x78);   // backdrop colour 300 -> 8, on grey
    EXPECT_EQ(m.attr(20, 67), 0x16); // text colour 99 -> 6, on background 1
}

class ErrorHandlerTest : public MenuTest {
protected:
    // Calls the handler directly, without running the menu. Both flags are set anew on each call,
    // because s is shared by all calls within a test and the handler clears printing_flag when a
    // print fails.
    qtmenu::Next handle(int number, bool printing = false) {
        s.handler_installed = true;
        s.printing_flag = printing;
        return qtmenu::error_handler(machine(), s, qt::BasicError(number, "test"));
    }
    qtmenu::QtMenu s;
};

TEST_F(ErrorHandlerTest, PrinterNoticesOutsidePrinting) {
    host().grace = std::chrono::seconds(10);
    EXPECT_EQ(handle(qt::err::kOutOfPaper), qtmenu::Next::LoopHead);
    EXPECT_EQ(message_line(), "Out of paper");
    EXPECT_EQ(hm.attr(8, 6), 0x4F);
    EXPECT_EQ(handle(qt::err::kDeviceUnavailable), qtmenu::Next::LoopHead);
    EXPECT_EQ(message_line(), "No Printer available");
}

TEST_F(ErrorHandlerTest, PrinterFaultsWhilePrintingEndThePrintQuietly) {
    for (int number : {qt::err::kOutOfPaper, qt::err::kDeviceFault, qt::err::kDeviceTimeout, qt::err::kDeviceUnavailable}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(handle(number, true), qtmenu::Next::LoopHead);
        EXPECT_FALSE(s.printing_flag);
        EXPECT_EQ(message_line(), "");
    }
}

TEST_F(ErrorHandlerTest, OtherErrorsRebuildTheMenuFromAReset) {
    // Device fault and timeout belong here because printing is false. During a print the same two
    // numbers return to the loop head instead, so the answer depends on the flag as well as on the
    // number.
    for (int number : {qt::err::kDiskNotReady, qt::err::kFileNotFound, qt::err::kBadRecordNumber,
                       qt::err::kDeviceFault, qt::err::kDeviceTimeout}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(handle(number), qtmenu::Next::MenuInitReset);
    }
}

TEST_F(MenuTest, LoadingAMissingScreenImageIsAFileError) {
    try {
        qtmenu::load_screen_image(machine());
        FAIL() << "no error raised";
    } catch (const qt::BasicError& e) {
        EXPECT_EQ(e.number(), qt::err::kFileNotFound);
    }
}

TEST_F(MenuTest, ScreenImageRoundTripsThroughQtlBlp) {
    machine().console.print_at(5, 5, "KEEP");
    qtmenu::save_screen_image(machine());
    EXPECT_EQ(hm.read_file("QTL.BLP").size(), 7u + 16384u);
    // The header is that of BSAVE: the mark fd, then segment b800, offset 0 and length 4000
    // hexadecimal, each low byte first; 4000 is the 16384 of the size check. The length 7 is
    // passed because the string holds zero bytes and would otherwise end at the first.
    EXPECT_EQ(hm.read_file("QTL.BLP").substr(0, 7), std::string("\xfd\x00\xb8\x00\x00\x00\x40", 7));
    // Clearing the screen first means KEEP can only come from the file, which is gone after the
    // load.
    machine().console.cls();
    qtmenu::load_screen_image(machine());
    EXPECT_EQ(row_text(5, 5, 4), "KEEP");
    EXPECT_FALSE(hm.file_exists("QTL.BLP"));
}

}  // namespace
}  // namespace menu_test
