// Pagovia of qtfiles: paging a viewed file, the lines it leaves out, the
// data mode, printing with a fault, and the files it leaves behind.
#include "files/line_reader.h"
#include "files_fixture.h"

namespace files_test {
namespace {

using qt::scan::kPgUp;

// Makes lines that carry their own number, counted from 1, so that a row on the screen tells which
// line of the file it shows.
std::string numbered_lines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "Line " + std::to_string(n) + "\r\n";
    return text;
}

// Gives the viewer's tests one way in, from the drive question to the first page. Each call to
// view() writes the file anew and scripts the whole path again, so a test can start over with more
// keys at the end.
class ViewerTest : public FilesTest {
protected:
    // D:\DOCS holds one file; V on it.
    qt::HeadlessHost& view(const std::string& bytes) {
        file('D', "DOCS/NOTE.TXT", bytes);
        return answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2).type("v").wait_passes(2);
    }
    // Takes a whole row of the view without its padding, so a row can be compared with a line of
    // the file.
    std::string line(int row) const { return trimmed(row, 1, 80); }
};

TEST_F(ViewerTest, PagesOf23LinesAndTheEndOfFileBar) {
    view(numbered_lines(30));
    run();
    EXPECT_EQ(text(1, 34, 9), " Pagovia ");
    EXPECT_EQ(line(2), "Line 1");
    // Rows 2 to 24 hold the text, 23 lines, between the title on row 1 and the bar on row 25.
    EXPECT_EQ(line(24), "Line 23");
    EXPECT_EQ(text(25, 69, 7), "Page  1");
    EXPECT_EQ(text(25, 21, 8), "ESC=quit");

    // 30 lines leave 7 for the second page, on rows 2 to 8. The end of the file is reached there,
    // so the bar changes and the tone sounds.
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
    // The 23 lines fill the page exactly. The view stops for a key first, and only the Pg Dn after
    // it brings the end of file bar.
    view(numbered_lines(23));
    run();
    EXPECT_EQ(line(24), "Line 23");
    EXPECT_EQ(text(25, 21, 8), "ESC=quit") << "not yet the end of file bar";
    view(numbered_lines(23)).extended(kPgDn).wait_passes(2);
    run();
    EXPECT_EQ(text(25, 12, 11), "End of file");
}

TEST_F(ViewerTest, BlankLinesAndLinesBeginningWithATabAreNotShown) {
    // The blank line and the line with the tab take no row either: "last" follows on row 3,
    // directly below "first".
    view("first\r\n\r\n\tindented\r\nlast\r\n");
    run();
    EXPECT_EQ(line(2), "first");
    EXPECT_EQ(line(3), "last");
}

TEST_F(ViewerTest, VSwitchesToDataModeAndBack) {
    // The comma inside the quotes belongs to the field and is kept, while the commas between
    // fields disappear. The second record goes on in the same row, which gives "Smith,
    // John42Doe7".
    const std::string data = "\"Smith, John\",42\r\n\"Doe\",7\r\n";
    view(data).type("v").wait_passes(2);
    run();
    EXPECT_EQ(line(2), "Smith, John42Doe7") << "fields run on without their quotes";
    view(data).type("v").type("v").wait_passes(2);
    run();
    EXPECT_EQ(line(2), "\"Smith, John\",42") << "the second V brings the lines back";
}

TEST_F(ViewerTest, EscReturnsToTheListAndLeavesNoTemporaryFile) {
    // A user's file called TEI lies beside the viewed one and must outlive the view. NOTE.TXT
    // sorts before it, so V still opens the right file.
    file('D', "DOCS/TEI", "a file of mine");
    view("hello\r\n").type("\x1b").wait_passes(3);
    run();
    EXPECT_EQ(text(1, 1, 3), "\xCC\xCC\xCC") << "the frame again";
    EXPECT_EQ(contents('D', "DOCS/TEI"), "a file of mine");
    EXPECT_EQ(contents('D', "DOCS/NOTE.TXT"), "hello\r\n");
    EXPECT_FALSE(hm.file_exists("TEI"));
}

TEST_F(ViewerTest, PrintSendsEveryLineAndAFaultAsksAgain) {
    // The view leaves out the blank line and the line with the tab, but the printer has to get all
    // three lines, as the next run checks.
    view("one\r\n\r\n\ttwo\r\n").type("p").wait_passes(2);
    run();
    EXPECT_EQ(text(13, 28, 23), "    Is your printer    ");
    EXPECT_EQ(text(15, 28, 23), "       ( Y - N )       ");

    view("one\r\n\r\n\ttwo\r\n").type("py").wait_passes(3);
    run();
    EXPECT_EQ(hm.printer().lines, (std::vector<std::string>{"one", "", "\ttwo"}));
    EXPECT_EQ(line(2), "one") << "the view starts again at page 1";

    // The printer keeps its lines between runs, so they are cleared before the run with the fault.
    hm.printer().lines.clear();
    hm.printer().fail_after(0, qt::PrinterFault::DeviceFault);
    view("one\r\n").type("py").wait_passes(3);
    run();
    EXPECT_EQ(text(25, 2, 18), "Device fault      ");
    EXPECT_EQ(text(13, 28, 23), "    Is your printer    ") << "the question again";
}

TEST_F(ViewerTest, AFileEndsAtItsFirstCtrlZAndAViewedFileIsLeftAsItWas) {
    // The literal is split after \x1a because the "a" and "f" of "after" would otherwise be read
    // as further hexadecimal digits.
    const std::string bytes = "kept\r\n\x1a" "after the end\r\n";
    view(bytes);
    run();
    EXPECT_EQ(line(2), "kept");
    EXPECT_EQ(text(25, 12, 11), "End of file");
    // Only the display stops at Ctrl-Z; the file on the drive keeps the bytes behind it.
    EXPECT_EQ(contents('D', "DOCS/NOTE.TXT"), bytes);
}

TEST_F(ViewerTest, LinesAcrossTheReadingBlocksAndUpAfterPagesDeepIn) {
    // Lines of 1,000 bytes: blocks of 64 KiB end inside them.
    std::string bytes;
    for (int n = 1; n <= 100; ++n) bytes += "Line " + std::to_string(n) + std::string(994, '.') + "\r\n";
    view(bytes).extended(kPgDn).extended(kPgDn).wait_passes(2);
    run();
    EXPECT_EQ(text(2, 1, 8), "Line 47.");
    EXPECT_EQ(text(24, 1, 8), "Line 69.");
    view(bytes).extended(kPgDn).extended(kPgDn).extended(kPgDn).extended(kUp).wait_passes(2);
    run();
    EXPECT_EQ(text(2, 1, 7), "Line 1.") << "Up starts again at the first page";
    EXPECT_EQ(text(25, 69, 7), "Page  1");
}

// The reader under the view: the lines TYPE would give a listing.
TEST(LineReaderTest, SplitsAsTheListingOfTypesOutputDid) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string block_edge(65535, 'a');
    // Rows to note: only the last CR before a line feed is dropped, and a CR elsewhere stays in
    // the line. Ctrl-Z ends the text but the part before it still counts as a line. An empty file
    // gives no line at all. With 65,535 letters, the CR is the last byte of a 64 KiB block and the
    // line feed the first of the next; one letter more fills the block exactly.
    const std::vector<Case> cases = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\n\r\ntwo", {"one", "", "two"}},
        {"cr\rinside\r\r\n", {"cr\rinside\r"}},
        {"up to\x1a here\n", {"up to"}},
        {"\x1a", {}},
        {block_edge + "\r\nnext\n", {block_edge, "next"}},
        {block_edge + "b\nnext", {block_edge + "b", "next"}},
    };
    const std::string path = testing::TempDir() + "/line_reader_case";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the reader opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        qtfiles::LineReader reader(path);
        // The second pass shows that rewind() also works after the end was reached, whether at the
        // file's last byte or at a Ctrl-Z.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::string> got;
            for (std::string line; reader.next(line);) got.push_back(line);
            EXPECT_EQ(got, c.lines) << "pass " << pass;
            reader.rewind();
        }
    }
    fs::remove(path);
}

TEST(LineReaderTest, ALineBeyondItsLimitIsCutAndWhatIsNotAFileReadsEmpty) {
    const std::string path = testing::TempDir() + "/line_reader_long";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << std::string(qtfiles::LineReader::kMaxLine + 5000, 'x') << "\nnext\n";
    qtfiles::LineReader reader(path);
    std::string line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.size(), qtfiles::LineReader::kMaxLine);
    // The 5,000 bytes beyond the limit are dropped up to the line feed. They must not come back as
    // a line of their own.
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "next");
    fs::remove(path);

    const std::string fifo = testing::TempDir() + "/line_reader_fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until someone opens it for writing. No one does
    // so here, so a reader that waited would hang the test.
    qtfiles::LineReader from_fifo(fifo);  // must not wait for a writer
    EXPECT_FALSE(from_fifo.next(line));
    fs::remove(fifo);
    // A directory and a missing path have to behave like an empty file: next() returns false on
    // the first call.
    qtfiles::LineReader from_directory(testing::TempDir());
    EXPECT_FALSE(from_directory.next(line));
    qtfiles::LineReader missing(testing::TempDir() + "/no such file");
    EXPECT_FALSE(missing.next(line));
}

}  // namespace
}  // namespace files_test
