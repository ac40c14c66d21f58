// The manual file qthelp as the build makes it from manual/manual.txt: one
// 76-byte record per line with a closing blank record, so that the viewer
// (which never shows the last record) shows every line of the text.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "help/qthelp.h"
#include "help_fixture.h"

namespace qthelp_test {
namespace {

namespace fs = std::filesystem;

const std::string kSource = std::string(QUINTREL_SOURCE_DIR) + "/manual/manual.txt";
const std::string kScript = std::string(QUINTREL_SOURCE_DIR) + "/manual/build_manual.cmake";

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> source_lines() {
    std::vector<std::string> lines;
    std::istringstream in(read_all(kSource));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

class ManualBuildTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qthelp-manual-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the build script; true when it succeeded.
    bool build(const std::string& in, const std::string& out) {
        std::string command = "cmake -DIN='" + in + "' -DOUT='" + out + "' -P '" + kScript + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(ManualBuildTest, EveryLineBecomesOnePaddedRecordAndABlankRecordCloses) {
    std::string out = (dir / "qthelp").string();
    ASSERT_TRUE(build(kSource, out));
    std::string bytes = read_all(out);
    std::vector<std::string> lines = source_lines();
    ASSERT_GE(lines.size(), 200u);
    ASSERT_EQ(bytes.size(), (lines.size() + 1) * 76);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string expected = lines[i];
        expected.resize(76, ' ');
        ASSERT_EQ(bytes.substr(i * 76, 76), expected) << "line " << i + 1;
    }
    EXPECT_EQ(bytes.substr(lines.size() * 76), std::string(76, ' '));
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
}

TEST_F(ManualBuildTest, TheManualFitsThePagesTheViewerCanReach) {
    std::vector<std::string> lines = source_lines();
    // Page 46 is the last that PgDn reaches: 46 pages of 23 lines.
    EXPECT_LE(lines.size(), 46u * 23u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 76u) << "line " << i + 1;
        for (char c : lines[i]) EXPECT_TRUE(c >= 32 && c < 127) << "line " << i + 1;
    }
}

TEST_F(ManualBuildTest, TextKeepsSemicolonsBracketsAndBackslashes) {
    std::string in = (dir / "in.txt").string();
    std::ofstream(in, std::ios::binary) << "C:\\QUINTREL; [x] ${y}\n\nlast";
    std::string out = (dir / "out").string();
    ASSERT_TRUE(build(in, out));
    std::string bytes = read_all(out);
    ASSERT_EQ(bytes.size(), 4u * 76);
    EXPECT_EQ(bytes.substr(0, 22), "C:\\QUINTREL; [x] ${y} ");
    EXPECT_EQ(bytes.substr(76, 76), std::string(76, ' '));
    EXPECT_EQ(bytes.substr(152, 5), "last ");
}

TEST_F(ManualBuildTest, ALineLongerThanARecordIsRefused) {
    std::string in = (dir / "long.txt").string();
    std::ofstream(in, std::ios::binary) << std::string(77, 'x') << "\n";
    EXPECT_FALSE(build(in, (dir / "long").string()));
    EXPECT_FALSE(fs::exists(dir / "long"));
}

TEST_F(ManualBuildTest, TheViewerShowsTheFirstAndTheLastLine) {
    std::string out = (dir / "qthelp").string();
    ASSERT_TRUE(build(kSource, out));
    std::vector<std::string> lines = source_lines();
    qt::SystemMachine hm;
    hm.write_file("qtl.21", "M");
    hm.write_file("qthelp", read_all(out));
    hm.host().wait_passes(2).extended(qt::scan::kEnd);
    hm.run("QTHELP.EXE");
    std::string last = lines.back();
    last.resize(76, ' ');
    EXPECT_EQ(hm.row(24).substr(0, 76), last);
    EXPECT_EQ(page_label_of(hm), "Page  45");
    qt::SystemMachine first;
    first.write_file("qtl.21", "M");
    first.write_file("qthelp", read_all(out));
    first.run("QTHELP.EXE");
    std::string title = lines.front();
    title.resize(76, ' ');
    EXPECT_EQ(first.row(2).substr(0, 76), title);
}

}  // namespace
}  // namespace qthelp_test
