// The root scan and the tree screen: a root with no, few and more than 54
// subdirectories, the stats panel, and the numbers that outgrow its fields.
#include <algorithm>

#include "files/qtfiles_flow.h"
#include "files_fixture.h"

namespace files_test {
namespace {

TEST_F(FilesTest, RootWithFewSubdirectoriesShowsTheTreeAndTheStats) {
    // Made out of order on purpose: the tree must list them sorted as BILLS, GAMES, WORK.
    for (const char* name : {"WORK", "GAMES", "BILLS"}) dir('D', name);
    file('D', "A.TXT", std::string(1500, 'a'));
    file('D', "B.DAT", std::string(2000, 'b'));
    // TEEN.TXT begins like the listing file TEE, so it is left out of the panel. The sum is 1,500
    // + 2,000 = 3,500; with its 999 bytes it would be 4,499.
    file('D', "TEEN.TXT", std::string(999, 't'));
    answer('D').wait_passes(3);
    run();
    EXPECT_EQ(text(11, 7, 9), "BILLS   \xB3");
    EXPECT_EQ(text(12, 7, 9), "GAMES   \xB3");
    EXPECT_EQ(text(13, 7, 9), "WORK    \xB3");
    EXPECT_EQ(hm.attr(11, 7), attr_of(kText, 0));
    EXPECT_EQ(hm.attr(11, 15), attr_of(kNames, 0));
    EXPECT_EQ(stat(16), "3 Sub(s)");
    EXPECT_EQ(stat(18), "2") << "TEEN.TXT is taken for a listing file and not counted";
    EXPECT_EQ(stat(22), "3,500");
    EXPECT_EQ(trimmed(6, 7, 20), "Path = D:\\");
    EXPECT_EQ(prompt_row(), "Use Pg Dn, To Select.....Then Press ENTER       ESC=Quit");
    EXPECT_EQ(trimmed(8, 7, 20), "F10 = View Utilities");
}

TEST_F(FilesTest, RootWithoutSubdirectoriesGoesStraightToItsFiles) {
    file('D', "A.TXT", std::string(100, 'a'));
    file('D', "B.DAT", std::string(2000, 'b'));
    // With no directory to choose from, no further key is scripted: the file list must come up by
    // itself with the bar on the first file.
    answer('D').wait_passes(3);
    run();
    EXPECT_EQ(text(9, 30, 13), "List of Files");
    EXPECT_EQ(text(10, 7, 12), "A        TXT");
    EXPECT_EQ(hm.attr(10, 7), attr_of(kText, kNames)) << "the bar on the first file";
    EXPECT_EQ(text(11, 7, 12), "B        DAT");
    // The detail line has the size of the file under the bar, seven characters wide, while the
    // panel's 2,100 is the sum of both files.
    EXPECT_EQ(text(8, 50, 7), "    100");
    EXPECT_EQ(stat(16), "0 Sub(s)");
    EXPECT_EQ(stat(18), "2");
    EXPECT_EQ(stat(22), "2,100");
}

TEST_F(FilesTest, TheVolumeLabelAndTheFreeSpaceInFull) {
    hm.machine().files.set_volume_label('D', "PROJECTS");
    dir('D', "WORK");
    answer('D').wait_passes(3);
    run();
    EXPECT_EQ(stat(12), "PROJECTS");
    // DIR's whole number, not its last eight digits (free space moves a
    // little while the test runs).
    const double free = static_cast<double>(hm.machine().files.disk_space('D').free_bytes);
    std::string shown = text(20, 64, 12);
    double factor = 1;
    const std::string units = "KMGT";
    // The field ends either in a digit or in a unit letter. The position of the letter gives the
    // power of 1024: K multiplies once, G three times. Without a letter the factor stays 1.
    if (std::size_t unit = units.find(shown.back()); unit != std::string::npos) {
        for (std::size_t i = 0; i <= unit; ++i) factor *= 1024;
        shown.pop_back();
    }
    // std::stod stops at the first comma and would read 21,309,440 as 21, so the commas go first.
    shown.erase(std::remove(shown.begin(), shown.end(), ','), shown.end());
    // The tolerance grows with the free space, and the added 1 keeps it above zero on a full
    // drive.
    EXPECT_NEAR(std::stod(shown) * factor, free, free * 0.01 + 1) << text(20, 64, 12);
}

// Sizes come to the panel and the detail line whole, past DIR's nine-digit
// column; the listing is made without a temporary file in \QUINTREL.
TEST_F(FilesTest, AFileOfGigabytesIsCountedWhole) {
    file('D', "A.TXT", std::string(100, 'a'));
    file('D', "BIG.ISO", "");
    // 5 << 30 is 5,368,709,120, ten digits and so one more than the column holds.
    fs::resize_file(path('D', "BIG.ISO"), 5ull << 30);  // sparse: no real blocks
    answer('D').wait_passes(3).extended(kDown).wait_passes(2);
    run();
    EXPECT_EQ(text(11, 7, 12), "BIG      ISO");
    EXPECT_EQ(text(8, 50, 7), "   5.0G") << "the selected file's size";
    // The 100 bytes of A.TXT are too few to change the one decimal shown, so the sum reads the
    // same as the big file alone.
    EXPECT_EQ(stat(22), "5.0G") << "100 bytes and 5 GiB";
    EXPECT_EQ(stat(18), "2");
    for (const char* temp : {"TEE", "TM3", "TEM1"}) EXPECT_FALSE(hm.file_exists(temp)) << temp;
}

// Where DIR answers with a message instead of a listing (an empty root has
// not even "." and ".."), the screen is the one DIR's answer gave.
TEST_F(FilesTest, AnEmptyRootShowsNoFilesAndNoDirectories) {
    // Drive D is left empty. Both counters must show 0, not stay blank, and the question about
    // another drive follows without a key.
    answer('D').wait_passes(3);
    run();
    EXPECT_EQ(stat(16), "0 Sub(s)");
    EXPECT_EQ(stat(18), "0");
    EXPECT_TRUE(hm.screen_contains("View Another Drive ( Y - N )")) << hm.screen_dump();
}

TEST_F(FilesTest, MoreThan54SubdirectoriesWaitForAKeyThenOverwriteTheFirst) {
    // The zero in front keeps the sorted order equal to the number order; S2 would otherwise come
    // after S10.
    for (int n = 1; n <= 60; ++n) dir('D', "S" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    answer('D').wait_passes(3);
    run();
    EXPECT_EQ(text(11, 7, 3), "S01");
    EXPECT_EQ(text(10, 16, 3), "S11") << "the second column starts on row 10";
    // ROOT takes row 10 of the first column, which leaves rows 11 to 20 for ten names. The other
    // four columns hold eleven each, so 10 + 4 * 11 = 54 names fill the screen. Columns are nine
    // apart, which puts the fifth at 43.
    EXPECT_EQ(text(20, 43, 3), "S54") << "the fifth column full: the scan waits";
    EXPECT_EQ(stat(16), "") << "not counted to the end yet";

    // The key lets the scan go on from row 10 of the first column, over ROOT. S55 to S60 fill rows
    // 10 to 15, and row 16 keeps S06 from the first round.
    answer('D').wait_passes(3).type(" ").wait_passes(3);
    run();
    EXPECT_EQ(text(10, 7, 3), "S55") << "the names go on over the first ones";
    EXPECT_EQ(text(15, 7, 3), "S60");
    EXPECT_EQ(text(16, 7, 3), "S06") << "an older name stays below";
    EXPECT_EQ(stat(16), "60 Sub(s)");
}

TEST(FitNumberTest, FullNumbersWhereTheyFitAUnitOtherwise) {
    struct Case {
        double value;
        int width;
        bool commas;
        const char* shown;
    };
    // The width decides, commas included: 999,999,999 takes 11 of 12 places and stays whole, while
    // 1,234,567,890 would take 13 and becomes 1.1G. Without commas, seven digits fit a width of 7
    // and eight do not, so 12345678 / 1048576 = 11.77 is shown as 11.8M. Each result is padded on
    // the left to the full width.
    const std::vector<Case> cases = {
        {0, 12, true, "           0"},
        {21309440, 12, true, "  21,309,440"},
        {999999999, 12, true, " 999,999,999"},
        {1234567890, 12, true, "        1.1G"},
        {25.0 * 1024 * 1024, 7, false, "  25.0M"},
        {5.5 * 1024 * 1024 * 1024 * 1024, 12, true, "        5.5T"},
        {1234567, 7, false, "1234567"},
        {12345678, 7, false, "  11.8M"},
        {999999999, 9, false, "999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(qtfiles::fit_number(c.value, c.width, c.commas), c.shown);
    }
}

TEST(ListingLineTest, FreeBytesAndSizesAreReadInFull) {
    EXPECT_EQ(qtfiles::free_bytes_of("        4 File(s)  21309440 bytes free"), 21309440u);
    // Twelve digits do not fit into 32 bits, so this line also guards the width of the result. The
    // line after it has no free space to read and gives 0.
    EXPECT_EQ(qtfiles::free_bytes_of("       12 File(s) 123456789012 bytes free"), 123456789012u);
    EXPECT_EQ(qtfiles::free_bytes_of(" Directory of  C:\\"), 0u);
    // The size touches the extension here, so the fields must be taken by column and not split at
    // blanks: the name and extension fill 12 characters, the size the next 9.
    EXPECT_EQ(qtfiles::entry_size("BIG      ISO999999999   9-05-90   9:07a"), 999999999);
    EXPECT_EQ(qtfiles::entry_size("REPORT   TXT     1234   9-05-90   9:07a"), 1234);
    EXPECT_EQ(qtfiles::entry_file_name("REPORT   TXT     1234   9-05-90   9:07a"), "REPORT.TXT");
    // A name without an extension comes back without a full stop.
    EXPECT_EQ(qtfiles::entry_file_name("BUDGET          20480  12-31-89  11:59p"), "BUDGET");
    EXPECT_EQ(qtfiles::line_kind("WORK         <DIR>      3-17-87  12:00p"), qtfiles::LineKind::SubDirectory);
    EXPECT_EQ(qtfiles::line_kind(".            <DIR>      3-17-87  12:00p"), qtfiles::LineKind::Skip);
    EXPECT_TRUE(qtfiles::is_temp_line("TEEN     TXT       10   9-05-90   9:07a"));
}

}  // namespace
}  // namespace files_test
