// The print routine of the viewer with the scripted printer: the question
// box, character 18 first, the last record never printed, ESC stopping, and
// each printer fault of the error handler bringing the question back.
#include <memory>
#include <vector>

#include "help/qthelp.h"
#include "help_fixture.h"
#include "platform/devices/error.h"

namespace qthelp_test {
namespace {

using qt::PrinterFault;

class PrintTest : public HelpTest {
protected:
    void SetUp() override { viewer_mode(); }
};

TEST_F(PrintTest, QuestionBoxAndTones) {
    manual(10);
    keys().wait_passes(2).type("P");
    run();
    // Row 12 column 30 and row 16 column 54 are opposite corners of the box, so the 23 cells read
    // from column 31 end at column 53, just inside the right edge.
    EXPECT_EQ(hm.row_text(12, 30, 1), std::string(1, static_cast<char>(201)));
    EXPECT_EQ(hm.row_text(13, 31, 23), "    Is your printer    ");
    EXPECT_EQ(hm.row_text(14, 31, 23), "     on and ready?     ");
    EXPECT_EQ(hm.row_text(15, 31, 23), "       ( Y - N )       ");
    EXPECT_EQ(hm.row_text(16, 54, 1), std::string(1, static_cast<char>(188)));
    // An attribute holds the foreground in its low four bits and the background above them: 15 |
    // (4 << 4) is 79, bright white on red.
    EXPECT_EQ(hm.attr(13, 31), 15 | (4 << 4));
    EXPECT_EQ(hm.attr(17, 32), 7);  // the shadow
    EXPECT_EQ(hm.attr(13, 55), 7);
    const auto& tones = hm.speaker().tones;
    // The test has to stop here: with fewer than three tones the unsigned size() - 3 would wrap
    // and index far outside the vector. Counting from the end leaves room for earlier tones.
    ASSERT_GE(tones.size(), 3u);
    EXPECT_EQ(tones[tones.size() - 3].frequency, 334);
    EXPECT_EQ(tones[tones.size() - 2].frequency, 1254);
    EXPECT_EQ(tones[tones.size() - 1].frequency, 779);
    // Not even character 18 may go out before the answer.
    EXPECT_TRUE(hm.printer().lines.empty());
}

TEST_F(PrintTest, YesPrintsEveryRecordButTheLastAndReturnsToPage1) {
    manual(30);
    // PgDn leaves page 1 before the print starts, otherwise the page check below would pass
    // without any return. The answers are lower case here and capital in other tests, so both are
    // covered.
    keys().wait_passes(2).extended(qt::scan::kPgDn).wait_passes(2).type("p").wait_passes(2).type("y");
    run();
    // Hexadecimal 12 is character 18. It goes out as a line of its own, so 30 records give 1 + 29
    // = 30 lines.
    std::vector<std::string> expected = {"\x12"};
    for (int n = 1; n <= 29; ++n) expected.push_back("Line " + std::to_string(n));
    EXPECT_EQ(hm.printer().lines, expected);
    EXPECT_EQ(page_label(), "Page  1");
    EXPECT_EQ(text_row(2), manual_record(1));
    EXPECT_FALSE(hm.screen_contains("Is your printer"));
}

TEST_F(PrintTest, DecliningReturnsToPage1WithoutPrinting) {
    manual(60);
    keys().wait_passes(2).extended(qt::scan::kPgDn).wait_passes(2).type("P").wait_passes(2).type("n");
    run();
    EXPECT_TRUE(hm.printer().lines.empty());
    EXPECT_EQ(page_label(), "Page  1");
    EXPECT_EQ(text_row(2), manual_record(1));
}

TEST_F(PrintTest, PrintingFromTheEndOfFilePrompt) {
    // Records 1 to 4 fit on page 1, so the end-of-file prompt is already up when P arrives.
    manual(5);
    keys().wait_passes(2).type("P").wait_passes(2).type("Y");
    run();
    EXPECT_EQ(hm.printer().lines.size(), 5u);  // character 18 and records 1 to 4
    EXPECT_TRUE(hm.screen_contains("End of file"));
}

TEST_F(PrintTest, EscStopsThePrintout) {
    manual(400);
    // The question comes after its tones: Y once they are over, ESC a few lines later.
    keys().wait_passes(2).type("P").wait_seconds(1).type("Y").wait_passes(20).type("\x1b");
    run();
    std::size_t printed = hm.printer().lines.size();
    // The first line is character 18, so more than one line means that at least one record was out
    // before ESC. A full print would give 400 lines.
    EXPECT_GT(printed, 1u);
    EXPECT_LT(printed, 100u);
    EXPECT_TRUE(hm.script_ended) << "ESC stops the print, not qthelp";
    EXPECT_EQ(page_label(), "Page  1");
}

struct FaultCase {
    PrinterFault fault;
    int error;
    // Padded with blanks to 19 characters because it is compared with 19 screen cells.
    const char* notice;
};

const std::vector<FaultCase> kFaults = {
    {PrinterFault::DeviceFault, qt::err::kDeviceFault, " Check Printer..   "},
    {PrinterFault::OutOfPaper, qt::err::kOutOfPaper, " Out of paper...   "},
    {PrinterFault::Timeout, qt::err::kDeviceTimeout, " Printer time out.."},
    {PrinterFault::Unavailable, qt::err::kDeviceUnavailable, " Printer not avail."},
};

TEST(PrintFaultTest, EachFaultShowsItsNoticeAndAsksAgain) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.notice);
        qt::SystemMachine hm;
        hm.write_file("qtl.21", "M");
        hm.write_file("qthelp", manual_of(40));
        hm.printer().fail_after(3, c.fault);
        hm.host().wait_passes(2).type("P").wait_passes(2).type("Y");
        hm.run("QTHELP.EXE");
        ASSERT_TRUE(hm.script_ended) << "a printer fault does not end qthelp";
        EXPECT_EQ(hm.row_text(25, 1, 19), c.notice);
        EXPECT_EQ(hm.attr(25, 1), 4);
        EXPECT_TRUE(hm.screen_contains("Is your printer"));
        EXPECT_EQ(hm.printer().lines.size(), 3u);
        EXPECT_EQ(hm.speaker().tones.size(), 6u);  // the three tones twice
    }
}

TEST(PrintFaultTest, AfterAFaultYesPrintsTheWholeManualAgain) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.notice);
        qt::SystemMachine hm;
        hm.write_file("qtl.21", "M");
        hm.write_file("qthelp", manual_of(6));
        auto printer = std::make_unique<OneFaultPrinter>(2, c.error);
        // The pointer is taken before the move, which empties printer. From then on the machine
        // owns the object, so seen may be used only while hm lives.
        OneFaultPrinter* seen = printer.get();
        hm.machine().replace_printer(std::move(printer));
        hm.host().wait_passes(2).type("P").wait_seconds(1).type("Y").wait_seconds(1).type("Y");
        hm.run("QTHELP.EXE");
        std::vector<std::string> expected = {"\x12", "Line 1", "\x12", "Line 1", "Line 2",
                                             "Line 3", "Line 4", "Line 5"};
        EXPECT_EQ(seen->lines, expected);
        EXPECT_EQ(page_label_of(hm), "Page  1");
        EXPECT_FALSE(hm.screen_contains("Is your printer"));
    }
}

// PRN going to a full device: the file printer's failed write is the
// device fault, so the notice shows and the question comes back.
TEST(PrintFaultTest, AFullDeviceIsADeviceFault) {
    qt::SystemMachine hm;
    hm.write_file("qtl.21", "M");
    hm.write_file("qthelp", manual_of(6));
    // On Linux every write to /dev/full fails for lack of space, so the test needs a system that
    // has this device.
    hm.machine().replace_printer(qt::make_file_printer("/dev/full"));
    hm.host().wait_passes(2).type("P").wait_seconds(1).type("Y");
    hm.run("QTHELP.EXE");
    ASSERT_TRUE(hm.script_ended) << hm.screen_dump();
    EXPECT_EQ(hm.row_text(25, 1, 19), " Check Printer..   ");
    EXPECT_TRUE(hm.screen_contains("Is your printer"));
}

// A printout that is stopped or ends is completed on the printer.
TEST(PrintFaultTest, EveryPrintoutIsEndedOnThePrinter) {
    for (const char* stop : {"", "\x1b"}) {
        SCOPED_TRACE(*stop ? "stopped" : "to the end");
        qt::SystemMachine hm;
        hm.write_file("qtl.21", "M");
        hm.write_file("qthelp", manual_of(400));
        hm.host().wait_passes(2).type("P").wait_seconds(1).type("Y").wait_passes(20).type(stop);
        hm.run("QTHELP.EXE");
        EXPECT_EQ(hm.printer().jobs_ended, 1);
    }
}

TEST(PrintFaultTest, OtherErrorsEndQthelp) {
    qt::SystemMachine hm;
    hm.write_file("qtl.21", "M");
    hm.write_file("qthelp", manual_of(6));
    // Disk full is not among the four printer faults in kFaults, so it takes the other path
    // through the error handler.
    auto printer = std::make_unique<OneFaultPrinter>(1, qt::err::kDiskFull);
    hm.machine().replace_printer(std::move(printer));
    hm.host().wait_passes(2).type("P").wait_passes(2).type("Y");
    hm.run("QTHELP.EXE");
    // False means that qthelp ended by itself instead of still waiting when the script ran out.
    // The exit code is 0 even so.
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(hm.last_exit_code, 0);
}

}  // namespace
}  // namespace qthelp_test
