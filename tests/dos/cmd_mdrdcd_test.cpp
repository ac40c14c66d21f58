// MD, RD and CD.
#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"

namespace {

using dostest::DosFixture;

// Each drive keeps its own current directory in files(), and it outlasts the single command. The
// steps of a test therefore build on each other and cannot be reordered freely: what RD may remove
// depends on where the last CD went.
class DirCommandsTest : public DosFixture {};

TEST_F(DirCommandsTest, MakeChangeAndRemove) {
    EXPECT_EQ(run(cmd::cmd_md, "MD", {"work"}).out, "");
    EXPECT_TRUE(std::filesystem::is_directory(host('C', "QUINTREL/WORK")));
    EXPECT_EQ(run(cmd::cmd_md, "MD", {"WORK"}).err, "Unable to create directory\r\n");
    EXPECT_EQ(run(cmd::cmd_md, "MD", {"\\NOPE\\X"}).err, "Unable to create directory\r\n");
    EXPECT_EQ(run(cmd::cmd_md, "MD", {}).err, "Invalid number of parameters\r\n");

    EXPECT_EQ(run(cmd::cmd_cd, "CD", {"work"}).rc, 0);
    EXPECT_EQ(run(cmd::cmd_cd, "CD", {}).out, "C:\\QUINTREL\\WORK\r\n");
    // A drive alone asks for that drive's directory and changes nothing.
    EXPECT_EQ(run(cmd::cmd_cd, "CD", {"A:"}).out, "A:\\\r\n");
    EXPECT_EQ(run(cmd::cmd_cd, "CD", {"\\nope"}).err, "Invalid directory\r\n");
    EXPECT_EQ(run(cmd::cmd_cd, "CD", {"Q:\\"}).err, "Invalid drive specification\r\n");
    // CD of another drive changes that drive's directory, not the drive.
    make_dir(host('D', "Games"));
    run(cmd::cmd_cd, "CD", {"D:\\GAMES"});
    EXPECT_EQ(files().current_drive(), 'C');
    EXPECT_EQ(files().current_directory('D'), "\\GAMES");

    const std::string invalid = "Invalid path, not directory,\r\nor directory not empty\r\n";
    // WORK is still empty here, so being the current directory is the one reason left to refuse
    // it. CD .. has to come before the later tries.
    EXPECT_EQ(run(cmd::cmd_rd, "RD", {"."}).err, invalid);  // the current directory
    run(cmd::cmd_cd, "CD", {".."});
    EXPECT_EQ(run(cmd::cmd_cd, "CD", {}).out, "C:\\QUINTREL\r\n");
    // A dot file counts as content, so RD must refuse the directory until it is gone.
    make_file(host('C', "QUINTREL/WORK/.keep"));
    EXPECT_EQ(run(cmd::cmd_rd, "RD", {"WORK"}).err, invalid);
    EXPECT_EQ(run(cmd::cmd_rd, "RD", {"NOPE"}).err, invalid);
    EXPECT_EQ(run(cmd::cmd_rd, "RD", {"\\"}).err, invalid);
    std::filesystem::remove(host('C', "QUINTREL/WORK/.keep"));
    EXPECT_EQ(run(cmd::cmd_rd, "RD", {"work"}).err, "");
    EXPECT_FALSE(exists(host('C', "QUINTREL/WORK")));
}

TEST_F(DirCommandsTest, CdRefusesPathsLongerThanDosKeeps) {
    std::string rel = "QUINTREL";
    for (int i = 0; i < 7; ++i) rel += "/LEVEL" + std::to_string(i) + "XX";
    // The tree is made on the host, so the path exists and only its length can be at fault: 9
    // characters for \QUINTREL and 7 times 9 for the levels make 72.
    make_dir(host('C', rel));
    std::string dos = "\\" + rel;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    ASSERT_GT(dos.size(), 63u);
    EXPECT_EQ(run(cmd::cmd_cd, "CD", {dos}).err, "Invalid directory\r\n");
    EXPECT_EQ(files().current_directory('C'), "\\QUINTREL");
    // MD refuses to make such a directory in the first place.
    const std::string parent = dos.substr(0, dos.rfind('\\'));  // 63 characters
    const std::string shallower = parent.substr(0, parent.rfind('\\'));
    EXPECT_EQ(run(cmd::cmd_md, "MD", {parent + "\\LEVELNEW"}).err, "Unable to create directory\r\n");
    // The shallower path has 54 characters, so \OK brings it to 57, within the limit, while
    // \LEVELNEW on the 63-character parent gives 72.
    EXPECT_EQ(run(cmd::cmd_md, "MD", {shallower + "\\OK"}).err, "");
}

}  // namespace

namespace {

TEST_F(DirCommandsTest, DriveAndDirectoryChangesStayForTheCaller) {
    make_dir(host('D', "Games"));
    run_line("D:");
    run_line("CD\\GAMES");
    EXPECT_EQ(files().current_path(), "D:\\GAMES");
    run_line("C:");
    // CD without a drive acts on the current one, now C, so D keeps \GAMES.
    run_line("CD\\QUINTREL");
    EXPECT_EQ(files().current_path(), "C:\\QUINTREL");
    EXPECT_EQ(files().current_directory('D'), "\\GAMES");
    run_line("MD NEWDIR");
    run_line("RD NEWDIR");
    EXPECT_FALSE(exists(host('C', "QUINTREL/NEWDIR")));
}

}  // namespace
