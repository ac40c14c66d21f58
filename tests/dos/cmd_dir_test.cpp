// DIR: the listing layout that qtfiles and qthelp read by position, the
// argument forms, /W and /P, and its errors.
#include <fcntl.h>
#include <unistd.h>

#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;
using dostest::local_time;

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The fields qtfiles takes from an entry line (characters counted from 1).
struct ReadEntry {
    std::string name, ext, size, date, time;
    bool dir;
};
ReadEntry read_entry(const std::string& line) {
    auto chars = [&](std::size_t from, std::size_t to) { return line.size() >= from ? line.substr(from - 1, to - from + 1) : ""; };
    return {trim(chars(1, 8)), trim(chars(10, 12)), trim(chars(14, 21)), chars(24, 31), chars(34, 39), chars(15, 17) == "DIR"};
}

class DirTest : public DosFixture {
protected:
    void SetUp() override {
        make_file(host('C', "QUINTREL/REPORT.TXT"), std::string(1234, 'r'), local_time(1990, 9, 5, 9, 7));
        make_file(host('C', "QUINTREL/budget"), std::string(20480, 'b'), local_time(1989, 12, 31, 23, 59));
        make_file(host('C', "QUINTREL/.secret"), "s");
        make_dir(host('C', "QUINTREL/Sub"));
        make_file(host('C', "QUINTREL/TOOLS.EXE"), "MZ", local_time(2024, 1, 2, 0, 5));
        make_file(host('C', "QUINTREL/LIST.BAT"), "@ECHO OFF", local_time(2024, 12, 25, 12, 30));
        for (const char* d : {"QUINTREL/Sub", "QUINTREL", ""}) set_mtime(host('C', d), local_time(1987, 3, 17, 12, 0));
    }
};

TEST_F(DirTest, ListingHasTheColumnsTheProgramsRead) {
    const auto r = run(cmd::cmd_dir, "DIR", {});
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto lines = r.lines();
    ASSERT_EQ(lines.size(), 12u) << r.out;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Volume in drive C has no label");
    EXPECT_EQ(lines[2], " Directory of  C:\\QUINTREL");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], ".            <DIR>      3-17-87  12:00p");
    EXPECT_EQ(lines[5], "..           <DIR>      3-17-87  12:00p");
    EXPECT_EQ(lines[6], "BUDGET          20480  12-31-89  11:59p");
    EXPECT_EQ(lines[7], "LIST     BAT        9  12-25-24  12:30p");
    EXPECT_EQ(lines[8], "REPORT   TXT     1234   9-05-90   9:07a");
    EXPECT_EQ(lines[9], "SUB          <DIR>      3-17-87  12:00p");
    EXPECT_EQ(lines[10], "TOOLS    EXE        2   1-02-24  12:05a");
    // The summary: count in 1-9, "File(s)" in 11-17, free bytes, "bytes free".
    const std::string& summary = lines[11];
    EXPECT_EQ(summary.substr(0, 17), "        7 File(s)");
    ASSERT_GE(summary.size(), 38u);
    EXPECT_EQ(summary.substr(summary.size() - 11), " bytes free");
    // qtfiles: trimmed, the last 19 characters, the first 8 of those.
    const std::string t = trim(summary);
    const std::string free_text = trim(t.substr(t.size() - 19, 8));
    const std::string all_free = trim(summary.substr(17, summary.size() - 28));
    EXPECT_EQ(free_text, all_free.substr(all_free.size() > 8 ? all_free.size() - 8 : 0));

    const ReadEntry sub = read_entry(lines[9]);
    EXPECT_TRUE(sub.dir);
    EXPECT_EQ(sub.name, "SUB");
    const ReadEntry report = read_entry(lines[8]);
    EXPECT_FALSE(report.dir);
    EXPECT_EQ(report.name, "REPORT");
    EXPECT_EQ(report.ext, "TXT");
    EXPECT_EQ(report.size, "1234");
    EXPECT_EQ(report.date, " 9-05-90");
    EXPECT_EQ(report.time, " 9:07a");
    EXPECT_EQ(trim(lines[2].substr(15, 50)), "C:\\QUINTREL");
}

TEST_F(DirTest, VolumeLabelIsTheLastTwelveCharacters) {
    files().set_volume_label('C', "MS-DOS_3");
    const auto lines = run(cmd::cmd_dir, "DIR", {"\\"}).lines();
    EXPECT_EQ(lines[1], " Volume in drive C is MS-DOS_3   ");
    EXPECT_EQ(trim(lines[1].substr(lines[1].size() - 12)), "MS-DOS_3");
    EXPECT_EQ(lines[2], " Directory of  C:\\");
    // The root has no . and .. entries.
    EXPECT_EQ(read_entry(lines[4]).name, "QUINTREL");
}

TEST_F(DirTest, ArgumentFormsSelectEntries) {
    auto names = [&](std::vector<std::string> args) {
        std::vector<std::string> out;
        const auto lines = run(cmd::cmd_dir, "DIR", std::move(args)).lines();
        for (std::size_t i = 4; i + 1 < lines.size(); ++i) out.push_back(trim(lines[i].substr(0, 12)));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names({".EXE"}), (V{"TOOLS    EXE"}));
    EXPECT_EQ(names({"*.BAT*"}), (V{"LIST     BAT"}));
    EXPECT_EQ(names({"report"}), (V{"REPORT   TXT"}));
    EXPECT_EQ(names({"budget."}), (V{"BUDGET"}));
    EXPECT_EQ(names({"C:\\QUINTREL\\SUB"}), (V{".", ".."}));
    EXPECT_EQ(names({"sub\\.."}).size(), 7u);
    EXPECT_EQ(names({"C:"}).size(), 7u);
    files().change_directory("SUB");
    EXPECT_EQ(names({"..\\*.TXT"}), (V{"REPORT   TXT"}));
}

TEST_F(DirTest, ErrorsGoToStandardError) {
    auto r = run(cmd::cmd_dir, "DIR", {"*.XYZ"});
    EXPECT_EQ(r.err, "File not found\r\n");
    EXPECT_EQ(r.lines().size(), 4u);  // the header only
    r = run(cmd::cmd_dir, "DIR", {"\\NOWHERE\\*.*"});
    EXPECT_EQ(r.err, "Invalid directory\r\n");
    EXPECT_EQ(r.out, "");
    r = run(cmd::cmd_dir, "DIR", {"E:"});
    EXPECT_EQ(r.err, "Invalid drive specification\r\n");
    std::filesystem::remove_all(host('A'));
    r = run(cmd::cmd_dir, "DIR", {"A:"});
    EXPECT_EQ(r.err, "Not ready error reading drive A\r\n");
    r = run(cmd::cmd_dir, "DIR", {}, {"X"});
    EXPECT_EQ(r.err, "Invalid parameter\r\n");
}

TEST_F(DirTest, AFigureTooWideForItsFieldTakesTheRoomItNeeds) {
    const struct {
        const char* name;
        long long size;
        const char* line;
    } cases[] = {
        // Nine digits fill columns 13-21 as DOS prints them.
        {"NINE.BIN", 999'999'999LL, "NINE     BIN999999999   6-01-20   1:00p"},
        // A sparse 5 GB file: all ten digits, the date and time one further on.
        {"HUGE.BIN", 5LL << 30, "HUGE     BIN5368709120   6-01-20   1:00p"},
    };
    for (const auto& c : cases) {
        const int fd = ::open(host('C', std::string("QUINTREL/") + c.name).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_EQ(::ftruncate(fd, c.size), 0);
        ::close(fd);
        set_mtime(host('C', std::string("QUINTREL/") + c.name), local_time(2020, 6, 1, 13, 0));
        const auto lines = run(cmd::cmd_dir, "DIR", {c.name}).lines();
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[4], c.line);
    }
}

TEST_F(DirTest, WideListingTabsFiveNamesPerLine) {
    const auto lines = run(cmd::cmd_dir, "DIR", {}, {"W"}).lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], ".           \t..          \tBUDGET      \tLIST     BAT\tREPORT   TXT");
    EXPECT_EQ(lines[5], "SUB         \tTOOLS    EXE");
    EXPECT_EQ(lines[6].substr(0, 17), "        7 File(s)");
}

TEST_F(DirTest, TheWideListingShowsTheNamesTheFullOneDoes) {
    // The wide listing looks at no file of its own: dot-files, dot-named
    // links (out of the drives, within them, leading nowhere), a file
    // marked hidden and a dot-file marked shown come and go alike.
    namespace fs = std::filesystem;
    const std::string outside = hm.root() + "/outside", dir = host('C', "QUINTREL");
    make_file(outside + "/far.txt", "far");
    fs::create_symlink(outside + "/far.txt", dir + "/.farlink");
    fs::create_symlink(outside, dir + "/FARDIR");
    fs::create_symlink(dir + "/REPORT.TXT", dir + "/.nearlink");
    fs::create_symlink(dir + "/none", dir + "/.nowhere");
    make_file(dir + "/MARKED.TXT", "m");
    make_file(dir + "/.shown", "s");
    ASSERT_EQ(run(cmd::cmd_attrib, "ATTRIB", {"+H", "MARKED.TXT"}).err, "");
    ASSERT_EQ(run(cmd::cmd_attrib, "ATTRIB", {"-H", ".SHOWN"}).err, "");
    std::vector<std::string> full, wide;
    const auto full_lines = run(cmd::cmd_dir, "DIR", {}).lines();
    for (std::size_t i = 4; i + 1 < full_lines.size(); ++i) full.push_back(full_lines[i].substr(0, 12));
    const auto wide_lines = run(cmd::cmd_dir, "DIR", {}, {"W"}).lines();
    for (std::size_t i = 4; i + 1 < wide_lines.size(); ++i) {
        std::istringstream row(wide_lines[i]);
        for (std::string name; std::getline(row, name, '\t');) wide.push_back(name);
    }
    EXPECT_EQ(wide, full);
    EXPECT_EQ(wide_lines.back().substr(0, 17), full_lines.back().substr(0, 17));  // the count
    EXPECT_EQ(std::count(full.begin(), full.end(), "MARKED   TXT"), 0);
    EXPECT_EQ(std::count(full.begin(), full.end(), "SHOWN~1     "), 1);
}

TEST_F(DirTest, PagesOnTheConsoleOnly) {
    for (int i = 0; i < 30; ++i) make_file(host('C', "QUINTREL/F" + std::to_string(100 + i) + ".DAT"), "x");
    auto r = run(cmd::cmd_dir, "DIR", {}, {"P"}, "  ", true);
    EXPECT_EQ(r.rc, 0);
    const auto lines = r.lines();
    ASSERT_GT(lines.size(), 24u);
    EXPECT_EQ(lines[23], "Strike a key when ready . . . ");
    EXPECT_EQ(r.out.find("Strike"), r.out.rfind("Strike"));  // 41 lines: one pause
    r = run(cmd::cmd_dir, "DIR", {}, {"P"});
    EXPECT_EQ(r.out.find("Strike"), std::string::npos);
}

// A listing that fills its last screen exactly ends without a pause after
// the summary line.
TEST_F(DirTest, NoPauseAfterTheLastLine) {
    for (int i = 0; i < 11; ++i) make_file(host('C', "QUINTREL/F" + std::to_string(100 + i) + ".DAT"), "x");
    // 4 heading lines, . and .., 5 entries of the fixture, 11 files, the summary: 23 lines.
    auto r = run(cmd::cmd_dir, "DIR", {}, {"P"}, "  ", true);
    EXPECT_EQ(r.lines().size(), 23u);
    EXPECT_EQ(r.out.find("Strike"), std::string::npos);
}

}  // namespace

namespace {

// The command lines qtfiles and qthelp run, through the command processor.
TEST_F(DirTest, RedirectedListingsAsTheProgramsRunThem) {
    run_line("DIR .EXE > TM3");
    std::string tm3 = read(host('C', "QUINTREL/TM3"));
    EXPECT_NE(tm3.find("\r\nTOOLS    EXE        2   1-02-24  12:05a\r\n"), std::string::npos) << tm3;
    EXPECT_EQ(tm3.find("REPORT"), std::string::npos);
    run_line("DIR  > TEE");
    // The file being written lies in the listed directory and is listed too.
    EXPECT_NE(read(host('C', "QUINTREL/TEE")).find("\r\nTEE                 0"), std::string::npos);
    run_line("dir *.BAT* > lokdir.tmp");
    const std::string lok = read(host('C', "QUINTREL/LOKDIR.TMP"));
    EXPECT_NE(lok.find("\r\nLIST     BAT"), std::string::npos) << lok;
    EXPECT_EQ(lok.find("TOOLS"), std::string::npos);
    run_line("DIR/W > W.TXT");
    EXPECT_NE(read(host('C', "QUINTREL/W.TXT")).find("\tLIST     BAT\t"), std::string::npos);
}

}  // namespace

namespace {

// By the mode bits, so that root too is refused: a directory that cannot
// be read, one that cannot be searched, one with neither.
TEST_F(DirTest, UnreadableDirectoryIsAccessDenied) {
    for (mode_t mode : {0333, 0666, 0}) {
        ::chmod(host('C', "QUINTREL/Sub").c_str(), mode);
        const auto dir = run(cmd::cmd_dir, "DIR", {"SUB"});
        const auto cd = run(cmd::cmd_cd, "CD", {"C:\\QUINTREL\\SUB"});
        ::chmod(host('C', "QUINTREL/Sub").c_str(), 0755);
        EXPECT_EQ(dir.err, "Access denied\r\n") << std::oct << mode;
        EXPECT_TRUE(dir.out.empty()) << std::oct << mode;
        // One that can be searched but not read may still be entered.
        EXPECT_EQ(cd.err, mode == 0333 ? "" : "Access denied\r\n") << std::oct << mode;
        files().change_directory("C:\\QUINTREL");
    }
    EXPECT_EQ(files().current_directory(), "\\QUINTREL");
}

}  // namespace
