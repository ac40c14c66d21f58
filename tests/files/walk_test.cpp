// The directory and file lists: the walk cycle over a directory's
// subdirectories and files, the grid's more-arrow and pages, the extension
// filter, going up, and the tenth level that is refused.
#include "files_fixture.h"

namespace files_test {
namespace {

// The two sizes are checked later: B.TXT gives the 20 in the detail line, and both together give
// the last 30 bytes of the five-gigabyte directory total.
class WalkTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        dir('D', "WORK/SUB1");
        dir('D', "WORK/SUB2");
        file('D', "WORK/A.TXT", std::string(10, 'a'));
        file('D', "WORK/B.TXT", std::string(20, 'b'));
    }
    // D:, the root walk onto WORK and ENTER: the bar on SUB1.
    qt::HeadlessHost& into_work() {
        // The keys are scripted before run() starts the program. Returning the host lets a test
        // chain further keys onto the same script.
        return answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    }
};

TEST_F(WalkTest, TheBarGoesThroughTheSubdirectoriesThenTheFilesThenAgain) {
    struct Step {
        int downs;
        int row;
        std::string cell;
        int attribute;
        std::string message;
    };
    // WORK has four entries, so the bar stands on row 10 + downs % 4; the fourth down wraps from
    // B.TXT back to SUB1.
    const std::vector<Step> steps = {
        {0, 10, "SUB1    <DIR", attr_of(kText, 7), ""},
        {1, 11, "SUB2    <DIR", attr_of(kText, 7), ""},
        {2, 12, "A        TXT", attr_of(kText, kNames), ""},
        {3, 13, "B        TXT", attr_of(kText, kNames), "Last File"},
        {4, 10, "SUB1    <DIR", attr_of(kText, 7), ""},
    };
    // Each step answers the drive question again and replays the whole walk, so none depends on
    // where the bar stood before.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.downs);
        into_work();
        down(step.downs).wait_passes(2);
        run();
        EXPECT_EQ(text(step.row, 7, 12), step.cell) << hm.screen_dump();
        EXPECT_EQ(hm.attr(step.row, 7), step.attribute) << hm.screen_dump();
        EXPECT_EQ(trim_copy(message_row()), step.message);
        EXPECT_EQ(trimmed(6, 7, 30), "Path = D:\\WORK");
    }
}

TEST_F(WalkTest, TheFileWalkShowsTheDetailLineAndTheSelectionCounter) {
    into_work();
    down(3).wait_passes(2);
    run();
    EXPECT_EQ(text(7, 51, 24), "Bytes     Date     Time ");
    EXPECT_EQ(text(8, 50, 7), "     20");
    EXPECT_EQ(hm.attr(8, 50), attr_of(kNames, kGeneral));
    // B.TXT is the fourth entry but the second file: the counter leaves out the two
    // subdirectories.
    EXPECT_EQ(text(22, 57, 2), " 2");
    EXPECT_EQ(hm.attr(22, 57), attr_of(8, 0)) << "the numbers colour";
    EXPECT_EQ(text(12, 7, 12), "A        TXT") << "the file left is shown again";
    EXPECT_EQ(hm.attr(12, 7), attr_of(kNames, 0));
    EXPECT_EQ(trimmed(8, 7, 20), "F9 = View Utilities");
}

TEST_F(WalkTest, MinusGoesUpToTheTreeAndAtTheRootOnlySoundsATone) {
    into_work().type("-").wait_passes(3);
    run();
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\");
    EXPECT_EQ(text(11, 7, 4), "WORK");
    EXPECT_EQ(trimmed(8, 7, 20), "F10 = View Utilities") << "the tree screen again";

    // The first run may have left tones in the log; cleared, it lets the count below speak for the
    // second run alone.
    hm.speaker().tones.clear();
    // ENTER on the tree lists the root's own files; "-" there is refused.
    file('D', "ROOT.TXT");
    answer('D').wait_passes(2).type("\r").wait_passes(2).type("-").wait_passes(2);
    run();
    EXPECT_EQ(tones(40, 3), 1);
    // The list is still on the screen, with the subdirectory ahead of ROOT.TXT; going up would
    // have put the tree's root line on row 10.
    EXPECT_EQ(text(10, 7, 12), "WORK    <DIR");
}

TEST_F(FilesTest, MoreThan44EntriesShowTheArrowAndGoOnInPages) {
    // 50 files of 100 bytes make the 5,000 checked below; with INNER there are 51 entries, seven
    // more than the grid holds.
    for (int n = 1; n <= 50; ++n) file('D', "BIG/F" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".DAT", std::string(100, 'x'));
    dir('D', "BIG/INNER");
    answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    run();
    // row() gives a string indexed from 0 while attr() counts columns from 1, so [61] and column
    // 62 are the same cell.
    EXPECT_EQ(hm.row(21)[61], '\x19') << "the more-arrow";
    EXPECT_EQ(hm.attr(21, 62), attr_of(14, 0));
    EXPECT_EQ(stat(18), "50") << "every file is counted";
    EXPECT_EQ(stat(22), "5,000");
    // INNER takes cell 1, so F43 lands in cell 44.
    EXPECT_EQ(text(20, 49, 12), "F43      DAT") << "the grid's last cell";

    // The bar past the 44th cell: page 2 in the general colour, its label below.
    answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    // One down goes from INNER to F01 and 43 more reach F44, the 45th entry, which starts page 2
    // at row 10 again.
    down(1 + 43).wait_passes(2);
    run();
    EXPECT_EQ(text(10, 7, 12), "F44      DAT") << hm.screen_dump();
    EXPECT_EQ(hm.attr(10, 7), attr_of(kGeneral, kNames));
    EXPECT_EQ(text(11, 7, 12), "  Page   2  ");
    EXPECT_EQ(hm.attr(11, 7), attr_of(kNames, kGeneral));

    answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    // F50 is entry 51, the seventh of page 2, hence row 16.
    down(1 + 49).wait_passes(2);
    run();
    EXPECT_EQ(text(16, 7, 12), "F50      DAT") << "INNER took the grid's first cell";
    EXPECT_EQ(message_row(), " Last File");
    EXPECT_EQ(text(22, 57, 3), " 50");
}

TEST_F(FilesTest, TheExtensionFilterListsOnlyItsFiles) {
    dir('D', "WORK");
    file('D', "A.TXT");
    file('D', "B.EXE");
    file('D', "C.TXT");
    // No ENTER follows, so the run ends with the prompt and the typed letters still on the screen.
    answer('D').wait_passes(2).extended(kF6).wait_passes(2).type("txt").wait_passes(2);
    run();
    EXPECT_EQ(text(22, 6, 56), "Enter EXT For Selective Viewing  ( TXT )...Don't Add <.>") << "typed in capitals";
    EXPECT_EQ(tones(840, 2), 1);

    // The first ENTER closes the filter, the second lists the root. WORK is left out as well as
    // B.EXE: the two TXT files fill rows 10 and 11.
    answer('D').wait_passes(2).extended(kF6).wait_passes(2).type("txt\r").wait_passes(2).type("\r").wait_passes(2);
    run();
    EXPECT_EQ(text(10, 7, 12), "A        TXT") << hm.screen_dump();
    EXPECT_EQ(text(11, 7, 12), "C        TXT");
    EXPECT_EQ(stat(18), "2");
    EXPECT_EQ(trimmed(5, 27, 30), "Only .TXT Files Shown");
}

TEST_F(FilesTest, ATenthLevelIsRefusedWithTooManySubs) {
    std::string nested;
    for (int level = 1; level <= 10; ++level) nested += (level > 1 ? "/L" : "L") + std::to_string(level);
    dir('D', nested);
    answer('D').wait_passes(2).extended(kDown).wait_passes(2);
    // The first ENTER lists L1, the ninth L9; the tenth asks for L10 and is refused.
    for (int level = 1; level <= 10; ++level) host().type("\r").wait_passes(2);
    run();
    EXPECT_EQ(message_row(), "TOO MANY SUBS") << hm.screen_dump();
    for (const auto& entry : fs::recursive_directory_iterator(hm.drive_dir('D')))
        EXPECT_TRUE(entry.is_directory()) << entry.path() << ": the start over reads no record file here";
    EXPECT_EQ(trimmed(22, 6, 38), "Enter Drive To View  (A,B,C,D,E,F,G,H)");
    EXPECT_EQ(menu_runs, 0);
}

TEST_F(FilesTest, NineLevelsAreListed) {
    std::string nested;
    for (int level = 1; level <= 10; ++level) nested += (level > 1 ? "/L" : "L") + std::to_string(level);
    dir('D', nested);
    answer('D').wait_passes(2).extended(kDown).wait_passes(2);
    // One ENTER fewer than in the refused case: the list of L9 shows L10 as an entry without
    // opening it.
    for (int level = 1; level <= 9; ++level) host().type("\r").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(6, 7, 50), "Path = D:\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9");
    EXPECT_EQ(text(10, 7, 12), "L10     <DIR");
    EXPECT_EQ(stat(14), "L9");
}

TEST_F(FilesTest, AnEmptySubdirectoryGoesBackUp) {
    dir('D', "EMPTY");
    dir('D', "OTHER");
    // The down puts the bar on EMPTY, and ENTER there ends on the tree instead of an empty list.
    answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(3);
    run();
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\") << hm.screen_dump();
    EXPECT_EQ(text(11, 7, 5), "EMPTY");
}

}  // namespace
}  // namespace files_test

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace files_test {
namespace {

// A sparse 5 GB file beside a small one: DIR gives its ten digits, and every
// figure qtfiles shows of it is its true size, in the unit form where the
// field is too narrow for the digits.
TEST_F(WalkTest, AFileOfFiveGigabytesShowsItsTrueSizeEverywhere) {
    const std::string huge = path('D', "WORK/HUGE.BIN");
    const int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0644);
    // Growing the file by ftruncate writes no data. The LL matters: 5 << 30 does not fit a 32-bit
    // int.
    ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);
    ::close(fd);
    std::tm when {};
    // tm counts years from 1900 and months from 0, so 5 is June; the -1 below lets mktime decide
    // on daylight saving time.
    when.tm_year = 2020 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 1;
    when.tm_hour = 13;
    when.tm_isdst = -1;
    // Access and modification time, set after the resize because that stamps the file with the
    // current time.
    const timeval times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ::utimes(huge.c_str(), times);
    // SUB1, SUB2, A.TXT, B.TXT, HUGE.BIN: the bar on HUGE.BIN, tagged.
    into_work();
    down(4).type("t").wait_passes(2);
    run();
    // 5,368,709,120 has ten digits and the field seven places, so the unit form is used.
    EXPECT_EQ(text(8, 50, 7), "   5.0G") << hm.screen_dump();
    EXPECT_EQ(text(8, 59, 8), " 6-01-20") << "the date read past the wide size";
    EXPECT_EQ(text(8, 69, 6), " 1:00p");
    EXPECT_EQ(text(8, 32, 9), "     5.0G") << "the tag total";
    EXPECT_EQ(trim_copy(text(22, 64, 12)), "5.0G") << "the directory's total of 5,368,709,150 bytes";
}

}  // namespace
}  // namespace files_test
