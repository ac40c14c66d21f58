// Whole screens of qtfiles against saved dumps, text and attributes, in a
// colour scheme whose parts all differ: the tree screen with a tagged
// directory, and the file walk on its second page.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "files_fixture.h"
#include "support/golden_screen.h"

namespace files_test {
namespace {

std::string field(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

class GoldenTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // Background 1, text 14, numbers 3, names 11, general 13, border 12.
        hm.write_file("QTL.18", field(" 1", 2) + field(" 14", 4) + field(" 3", 4) + field(" 11", 4) +
                                    field(" 13", 4) + field(" 204", 4) + field(" 8", 4) + field(" 12", 4));
    }
    // Fixed stamps, so the listing's dates and times do not move.
    void stamped(const std::string& relative, const std::string& bytes) {
        file('D', relative, bytes);
        std::tm local{};
        local.tm_year = 2024 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 17;
        local.tm_hour = 9;
        local.tm_min = 7;
        local.tm_isdst = -1;
        const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ::utimensat(AT_FDCWD, path('D', relative).c_str(), times, 0);
    }
    // The free space is the host disk's: its field is blanked first.
    void expect_golden(const std::string& name) {
        hm.machine().console.color(0, 0);
        hm.machine().console.print_at(20, 64, std::string(12, ' '));
        qt::test::expect_golden_screen(hm, std::string(QUINTREL_SOURCE_DIR) + "/tests/files/golden/" + name);
    }
};

TEST_F(GoldenTest, TreeScreenMatchesGoldenDump) {
    hm.machine().files.set_volume_label('D', "WORKDISK");
    for (const char* name : {"BILLS", "GAMES", "LETTERS", "WORK"}) dir('D', name);
    stamped("README.TXT", std::string(1234, 'r'));
    answer('D').wait_passes(2).extended(kDown).extended(kDown).type("t").wait_passes(2);
    run();
    expect_golden("tree_screen.txt");
}

TEST_F(GoldenTest, FileWalkPageTwoMatchesGoldenDump) {
    for (int n = 1; n <= 50; ++n) {
        const std::string number = std::to_string(n);
        stamped("BIG/DATA" + std::string(2 - number.size(), '0') + number + ".DAT", std::string(n * 10, 'x'));
    }
    answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    down(45).type("t").wait_passes(2);
    run();
    expect_golden("file_walk_page_two.txt");
}

}  // namespace
}  // namespace files_test
