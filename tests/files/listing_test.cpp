// qtfiles' own listing of a directory, made from the file view as its
// lines are, is the listing DIR writes for it, line for line.
#include <sstream>

#include "files/qtfiles_flow.h"
#include "files_fixture.h"
#include "platform/cmd/command_processor.h"

namespace files_test {
namespace {

class ListingTest : public FilesTest {
protected:
    // What DIR writes for its argument, in lines; the summary's free bytes
    // left out (the disk may change between two listings).
    std::vector<std::string> dir_lines(const std::string& argument) {
        EXPECT_EQ(cmd::run_line_status(hm.machine(), "DIR " + argument + " > C:\\QUINTREL\\DIR.OUT"), 0);
        std::vector<std::string> lines;
        std::istringstream in(contents('C', "QUINTREL/DIR.OUT"));
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
        return lines;
    }
    static std::vector<std::string> without_free_bytes(std::vector<std::string> lines) {
        if (!lines.empty()) lines.back() = lines.back().substr(0, 17);
        return lines;
    }
};

TEST_F(ListingTest, TheViewsListingIsTheOneDirWrites) {
    file('D', "WORK/REPORT.TXT", std::string(1234, 'r'));
    file('D', "WORK/a long name.txt", "long");
    file('D', "WORK/.hidden", "dot-file");
    file('D', "WORK/MARKED.TXT", "marked hidden");
    file('D', "WORK/TOOL.EXE", "MZ");
    dir('D', "WORK/SUB");
    qtfiles::FilesState state;
    state.install_dir = "C:\\QUINTREL";
    hm.machine().files.set_current_drive('D');
    hm.machine().files.change_directory("\\WORK");
    ASSERT_EQ(cmd::run_line_status(hm.machine(), "ATTRIB +H MARKED.TXT"), 0);
    for (const std::string argument : {"", ".TXT"}) {
        const qtfiles::Listing listed = qtfiles::dir_into(hm.machine(), state, argument, "LIST.TMP");
        const std::vector<std::string> dir = dir_lines(argument);
        ASSERT_GT(dir.size(), 5u) << argument;
        EXPECT_EQ(without_free_bytes(listed.lines()), without_free_bytes(dir)) << argument;
    }
    const qtfiles::Listing listed = qtfiles::dir_into(hm.machine(), state, "", "LIST.TMP");
    std::uint64_t report = 0;
    for (std::size_t i = 0; i < listed.lines().size(); ++i)
        if (listed.lines()[i].rfind("REPORT   TXT", 0) == 0) report = listed.size_at(i);
    EXPECT_EQ(report, 1234u);
}

}  // namespace
}  // namespace files_test
