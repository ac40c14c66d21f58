// Pagovia of qtfiles: paging a viewed file, the lines it leaves out, the
// data mode, printing with a fault, and the files it leaves behind.
#include "files_fixture.h"

namespace files_test {
namespace {

using qt::scan::kPgUp;

// Gives each line its own number, so a check on one row tells which line of the file landed there.
// A count of 0 gives an empty text.
std::string numbered_lines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "Line " + std::to_string(n) + "\r\n";
    return text;
}

class ViewerTest : public FilesTest {
protected:
    // D:\DOCS holds one file; V on it.
    qt::HeadlessHost& view(const std::string& bytes) {
        // Written anew on each call, so one test can view different contents in turn. DOCS is the
        // single directory in the root and is reached with one Down.
        file('D', "DOCS/NOTE.TXT", bytes);
        return answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2).type("v").wait_passes(2);
    }
    std::string line(int row) const { return trimmed(row, 1, 80); }
};

TEST_F(ViewerTest, PagesOf23LinesAndTheEndOfFileBar) {
    view(numbered_lines(30));
    run();
    EXPECT_EQ(text(1, 34, 9), " Pagovia ");
    EXPECT_EQ(line(2), "Line 1");
    EXPECT_EQ(line(24), "Line 23");
    EXPECT_EQ(text(25, 69, 7), "Page  1");
    EXPECT_EQ(text(25, 21, 8), "ESC=quit");

    view(numbered_lines(30)).extended(kPgDn).wait_passes(2);
    run();
    EXPECT_EQ(line(2), "Line 24");
    EXPECT_EQ(line(8), "Line 30");
    EXPECT_EQ(text(25, 12, 53), "End of file .. Press ESC to return  Or Pg Up  (P)rint");
    EXPECT_EQ(text(25, 69, 7), "Page  2");
    EXPECT_EQ(tones(534, 2), 1);

    view(numbered_lines(30)).extended(kPgDn).extended(kPgUp).wait_passes(2);
    run();
    EXPECT_EQ(line(2), "Line 1") << "Pg Up starts again at the first page";
}

TEST_F(ViewerTest, ExactlyOnePageWaitsBeforeTheEndOfFileBar) {
    // The file ends exactly where the page is full. The viewer still waits with the ordinary bar,
    // and it takes one more Pg Dn to bring up the end of file bar.
    view(numbered_lines(23));
    run();
    EXPECT_EQ(line(24), "Line 23");
    EXPECT_EQ(text(25, 21, 8), "ESC=quit") << "not yet the end of file bar";
    view(numbered_lines(23)).extended(kPgDn).wait_passes(2);
    run();
    EXPECT_EQ(text(25, 12, 11), "End of file");
}

TEST_F(ViewerTest, BlankLinesAndLinesBeginningWithATabAreNotShown) {
    // Four lines go in and two come out, with no gap on the screen where the others were.
    view("first\r\n\r\n\tindented\r\nlast\r\n");
    run();
    EXPECT_EQ(line(2), "first");
    EXPECT_EQ(line(3), "last");
}

TEST_F(ViewerTest, VSwitchesToDataModeAndBack) {
    // The comma inside the quotes belongs to the field and stays, while the commas between fields
    // and the line ends vanish. That is how four fields from two lines become one row.
    const std::string data = "\"Smith, John\",42\r\n\"Doe\",7\r\n";
    view(data).type("v").wait_passes(2);
    run();
    EXPECT_EQ(line(2), "Smith, John42Doe7") << "fields run on without their quotes";
    view(data).type("v").type("v").wait_passes(2);
    run();
    EXPECT_EQ(line(2), "\"Smith, John\",42") << "the second V brings the lines back";
}

TEST_F(ViewerTest, EscReturnsToTheListAndLeavesNoTemporaryFile) {
    // A user's file with the name of a temporary file, in the directory being viewed. It must keep
    // its text, while the program's own TEI must be gone from the install directory.
    file('D', "DOCS/TEI", "a file of mine");
    view("hello\r\n").type("\x1b").wait_passes(3);
    run();
    EXPECT_EQ(text(1, 1, 3), "\xCC\xCC\xCC") << "the frame again";
    EXPECT_EQ(contents('D', "DOCS/TEI"), "a file of mine");
    EXPECT_EQ(contents('D', "DOCS/NOTE.TXT"), "hello\r\n");
    EXPECT_FALSE(hm.file_exists("TEI"));
}

TEST_F(ViewerTest, PrintSendsEveryLineAndAFaultAsksAgain) {
    view("one\r\n\r\n\ttwo\r\n").type("p").wait_passes(2);
    run();
    EXPECT_EQ(text(13, 28, 23), "    Is your printer    ");
    EXPECT_EQ(text(15, 28, 23), "       ( Y - N )       ");

    view("one\r\n\r\n\ttwo\r\n").type("py").wait_passes(3);
    run();
    // The printer gets the file as it is, with the blank line and the tab line that the screen
    // leaves out.
    EXPECT_EQ(hm.printer().lines, (std::vector<std::string>{"one", "", "\ttwo"}));
    EXPECT_EQ(line(2), "one") << "the view starts again at page 1";

    hm.printer().lines.clear();
    // With 0 lines allowed before the fault, the very first line fails. The lines of the earlier
    // run are cleared above so that the printer starts empty.
    hm.printer().fail_after(0, qt::PrinterFault::DeviceFault);
    view("one\r\n").type("py").wait_passes(3);
    run();
    EXPECT_EQ(text(25, 2, 18), "Device fault      ");
    EXPECT_EQ(text(13, 28, 23), "    Is your printer    ") << "the question again";
}

}  // namespace
}  // namespace files_test
