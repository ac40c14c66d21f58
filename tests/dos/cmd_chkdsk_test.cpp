// CHKDSK: the /V walk whose lines qtfiles and qttools read, the report,
// the fragmentation lines of a file specification, and odd trees.
#include <unistd.h>

#include <regex>

#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"
#include "platform/dos/disk_info.h"

namespace {

using dostest::DosFixture;

// The tree on D: holds four visible files, one dot file and two directories below the root. The
// counts and listings expected by the tests follow from these, so a file added in SetUp changes
// several of them.
class ChkdskTest : public DosFixture {
protected:
    void SetUp() override {
        make_file(host('D', "README.TXT"), "read me");
        make_file(host('D', ".hidden"), "h");
        make_file(host('D', "dos/format.com"), std::string(5000, 'f'));
        make_file(host('D', "dos/sub/x.exe"), "MZ");
        make_file(host('D', "ZED.TXT"), "z");
        // CHKDSK without a drive, and specifications such as *.*, then apply to D:.
        files().set_current_drive('D');
    }
    // Also checks that nothing went to the error output, so tests that expect a message call run
    // directly instead.
    std::vector<std::string> run_lines(std::vector<std::string> args, std::vector<std::string> switches = {}) {
        const auto r = run(cmd::cmd_chkdsk, "CHKDSK", std::move(args), std::move(switches));
        EXPECT_EQ(r.err, "");
        return r.lines();
    }
};

TEST_F(ChkdskTest, VerboseWalkListsFullPathsDepthFirst) {
    const auto lines = run_lines({}, {"V"});
    // Three directory lines and five file lines make up the whole walk; the report that follows is
    // left out of the comparison.
    const std::vector<std::string> walk(lines.begin(), lines.begin() + 8);
    // Files and directories are sorted together by DOS name, and a directory is entered where its
    // name falls: DOS and all below it come before HIDDEN~1, the alias of .hidden.
    EXPECT_EQ(walk, (std::vector<std::string>{
                        "Directory D:\\",
                        "Directory D:\\DOS",
                        "      D:\\DOS\\FORMAT.COM",
                        "Directory D:\\DOS\\SUB",
                        "      D:\\DOS\\SUB\\X.EXE",
                        "      D:\\HIDDEN~1",
                        "      D:\\README.TXT",
                        "      D:\\ZED.TXT",
                    }));
    // A root file's name starts in column 10 (qtfiles skips TMO there).
    EXPECT_EQ(lines[6].substr(9, 6), "README");
}

TEST_F(ChkdskTest, ReportCountsAndLayout) {
    const auto lines = run_lines({});
    // Returns the first line that ends with the given text, or an empty string. Where substr(9) is
    // then applied, a missing line throws std::out_of_range and so still fails the test.
    auto find = [&](const std::string& tail) -> std::string {
        for (const auto& l : lines)
            if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0) return l;
        return "";
    };
    // D: has no label here, so the total follows the first blank line at once; with a label, the
    // volume line and another blank come between.
    EXPECT_EQ(lines[0], "");
    // Host disks are larger than nine digits: the number then takes more.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("( {8}[0-9]| {7}[0-9]{2}| *[0-9]{3,}) bytes total disk space")));
    // substr(9) skips the number, whose value depends on how the host stores the files; only the
    // count and the wording are fixed.
    EXPECT_EQ(find("bytes in 1 hidden files").substr(9), " bytes in 1 hidden files");
    // DOS and DOS\SUB are counted, the root is not.
    EXPECT_EQ(find("bytes in 2 directories").substr(9), " bytes in 2 directories");
    EXPECT_EQ(find("bytes in 4 user files").substr(9), " bytes in 4 user files");
    EXPECT_FALSE(find(" bytes available on disk").empty());
    // 655360 is 640 * 1024; its six digits are padded with three blanks to the nine columns.
    EXPECT_EQ(find("bytes total memory"), "   655360 bytes total memory");
    // qtfiles marks the line whose last 10 characters are "bytes free".
    EXPECT_FALSE(find("bytes free").empty());
    EXPECT_EQ(lines.back(), "");
    // A number line is nine columns of digits, then the text.
    EXPECT_TRUE(std::regex_match(find("bytes in 4 user files"), std::regex(" *[0-9]+ bytes in 4 user files")));
}

TEST_F(ChkdskTest, LabelLineAndLabelCountsAsHidden) {
    files().set_volume_label('D', "ARCHIVE");
    const auto lines = run_lines({"D:"});
    // The label is padded to 11 columns before the blank and "created": ARCHIVE has 7 letters, so
    // five blanks follow it.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("Volume ARCHIVE     created [A-Z][a-z]{2} [0-9]{1,2}, [0-9]{4} [0-9]{1,2}:[0-9]{2}[ap]")))
        << lines[1];
    EXPECT_EQ(lines[2], "");
    bool two_hidden = false;
    // The label adds one to the hidden files: .hidden and the label make two.
    for (const auto& l : lines) two_hidden = two_hidden || l.find("bytes in 2 hidden files") != std::string::npos;
    EXPECT_TRUE(two_hidden);
}

TEST_F(ChkdskTest, FileSpecificationReportsPiecesOrContiguity) {
    auto lines = run_lines({"D:*.*"});
    EXPECT_EQ(lines.back(), "All specified file(s) are contiguous.");
    lines = run_lines({"D:\\DOS\\*.XYZ"});
    // The specification is repeated on a line of its own, with its message indented below it.
    EXPECT_EQ(lines[lines.size() - 2], "D:\\DOS\\*.XYZ");
    EXPECT_EQ(lines.back(), "   File not found.");

    // A file with a hole lies in two pieces.
    const std::string path = host('D', "FRAG.DAT");
    make_file(path, std::string(4096, 'a'));
    {
        // Seeking to 1 MiB and writing there leaves the range after the first 4096 bytes
        // unwritten, so the data should lie in two separate extents.
        std::FILE* f = std::fopen(path.c_str(), "r+");
        std::fseek(f, 1 << 20, SEEK_SET);
        std::fputs("tail", f);
        std::fclose(f);
    }
    // If the host cannot tell the pieces, or stored the file as one, the rest of the test has
    // nothing to check. This part stays last because the skip leaves the whole test.
    if (dos::file_blocks(path).value_or(0) < 2) GTEST_SKIP() << "no FIEMAP here";
    lines = run_lines({"*.*"});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "D:\\FRAG.DAT");
    EXPECT_EQ(lines.back(), "   Contains 2 non-contiguous blocks.");
    EXPECT_EQ(lines.back().substr(3, 8), "Contains");
}

TEST_F(ChkdskTest, ProgramSearchFindsExecutablesByFullPath) {
    // qttools: CHKDSK *.*/V, then every line with ".EXE", trimmed.
    std::vector<std::string> found;
    // The specification does not narrow the /V walk: X.EXE is found two levels below the root
    // although *.* names the current directory.
    for (const auto& l : run_lines({"*.*"}, {"V"})) {
        if (l.find(".EXE") != std::string::npos) {
            const auto a = l.find_first_not_of(' ');
            found.push_back(l.substr(a, l.find_last_not_of(' ') - a + 1));
        }
    }
    EXPECT_EQ(found, (std::vector<std::string>{"D:\\DOS\\SUB\\X.EXE"}));
}

TEST_F(ChkdskTest, LinkLoopsAndUnreadableDirectoriesEndTheWalk) {
    ::symlink("..", host('D', "dos/sub/up").c_str());
    ::symlink("loop", host('D', "loop").c_str());
    // Link "up" leads from DOS\SUB back to DOS, and "loop" points to itself and can never be
    // resolved.
    const auto r = run(cmd::cmd_chkdsk, "CHKDSK", {}, {"V"});
    EXPECT_EQ(r.rc, 0);
    // The tree needs about eight walk lines and a short report, so 40 leaves room, while a walk
    // that went round the loop would pass it.
    EXPECT_LT(r.lines().size(), 40u);
    // A link that cannot be resolved is listed like a file, with six blanks and no "Directory".
    EXPECT_NE(r.out.find("      D:\\LOOP"), std::string::npos);
}

TEST_F(ChkdskTest, LargeTreeWalksWholeInOrderWithoutLeavingTheDrive) {
    // More lines than go out at once, made in the reverse of DOS order.
    for (int i = 399; i >= 0; --i) make_file(host('D', "many/n" + std::to_string(1000 + i).substr(1) + ".txt"));
    const std::string outside = hm.root() + "/outside";
    make_file(outside + "/inner/deep.txt", "outside");
    ::symlink(outside.c_str(), host('D', "out").c_str());
    ::symlink((outside + "/inner/deep.txt").c_str(), host('D', "far.txt").c_str());
    ::symlink("nowhere", host('D', "gone").c_str());

    // FAR.TXT points outside the drive and GONE points nowhere, yet both are listed as files under
    // their own names.
    std::vector<std::string> expected = {
        "Directory D:\\",
        "Directory D:\\DOS",
        "      D:\\DOS\\FORMAT.COM",
        "Directory D:\\DOS\\SUB",
        "      D:\\DOS\\SUB\\X.EXE",
        "      D:\\FAR.TXT",
        "      D:\\GONE",
        "      D:\\HIDDEN~1",
        "Directory D:\\MANY",
    };
    // 1000 + i without its first digit gives three digits, as 7 becomes 1007 and then 007, so name
    // order equals number order.
    for (int i = 0; i < 400; ++i) expected.push_back("      D:\\MANY\\N" + std::to_string(1000 + i).substr(1) + ".TXT");
    // OUT leads out of the drive: counted as a directory, never entered.
    expected.insert(expected.end(), {"      D:\\README.TXT", "      D:\\ZED.TXT", ""});
    const auto lines = run_lines({}, {"V"});
    // The range compared below is as long as the expected list, so fewer lines would read past the
    // end.
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    // The four are DOS, DOS\SUB, MANY and OUT.
    bool four_directories = false;
    for (const auto& l : lines) four_directories = four_directories || l.find(" bytes in 4 directories") != std::string::npos;
    EXPECT_TRUE(four_directories);
}

TEST_F(ChkdskTest, CtrlCStopsTheWalkOnTheConsole) {
    // Enough files to keep the walk busy, in a directory that sorts before ZED.TXT, so a walk that
    // ran on would show that name and then the report.
    for (int i = 0; i < 2000; ++i) make_file(host('D', "many/n" + std::to_string(i) + ".txt"));
    // The Ctrl-C has reached the machine before the walk begins.
    hm.host().type("\x03");
    hm.host().wait(std::chrono::microseconds(1));
    run_line("CHKDSK /V");
    EXPECT_TRUE(hm.screen_contains("^C"));
    EXPECT_FALSE(hm.screen_contains("bytes free"));
    EXPECT_FALSE(hm.screen_contains("D:\\ZED.TXT"));
}

TEST_F(ChkdskTest, Errors) {
    EXPECT_EQ(run(cmd::cmd_chkdsk, "CHKDSK", {"Q:"}).err, "Invalid drive specification\r\n");
    EXPECT_EQ(run(cmd::cmd_chkdsk, "CHKDSK", {}, {"X"}).err, "Invalid parameter\r\n");
    // A missing directory is an error, unlike a pattern without matches in an existing one, which
    // is reported in the normal output.
    EXPECT_EQ(run(cmd::cmd_chkdsk, "CHKDSK", {"\\NONE\\*.*"}).err, "Invalid directory\r\n");
    // /F on a host file system finds nothing to fix and reports as usual.
    EXPECT_EQ(run(cmd::cmd_chkdsk, "CHKDSK", {"D:"}, {"F"}).rc, 0);
}

}  // namespace

namespace {

// The command lines qtfiles and qttools run, through the command processor.
TEST_F(ChkdskTest, CommandLinesOfThePrograms) {
    // The redirection creates the file before the walk reads the directory, so the listing
    // contains BOSS.OO1 itself. The name typed in mixed case is stored on the host in capitals.
    run_line("CHKDSK *.*/V > Boss.oo1");
    const std::string boss = read(host('D', "BOSS.OO1"));
    EXPECT_NE(boss.find("\r\n      D:\\DOS\\SUB\\X.EXE\r\n"), std::string::npos) << boss;
    EXPECT_NE(boss.find("\r\n      D:\\BOSS.OO1\r\n"), std::string::npos);
    run_line("CHKDSK D:*.*/V > TMO");
    EXPECT_NE(read(host('D', "TMO")).find("All specified file(s) are contiguous."), std::string::npos);
    // The switch is joined to the command name without a blank. The exact comparison also shows
    // that > replaced what the line before had left in TMO.
    run_line("CHKDSK/V |FIND \"FORMAT\" > TMO");
    EXPECT_EQ(read(host('D', "TMO")), "      D:\\DOS\\FORMAT.COM\r\n");
    run_line("CHKDSK D: > TMO");
    EXPECT_NE(read(host('D', "TMO")).find(" bytes free\r\n"), std::string::npos);
}

}  // namespace
