// The whole title screen against a saved dump, text and attributes: the star
// field, the welcome line, the two bands of block letters, the version and
// the rule, caught in a flash: the eleven twinkle points in white.
#include "menu_fixture.h"
#include "support/golden_screen.h"

namespace menu_test {
namespace {

class TitleGoldenTest : public MenuTest {};

TEST_F(TitleGoldenTest, TitleScreenMatchesGoldenDump) {
    hm.write_file("QTL.14", "YN 0");
    host().grace = std::chrono::milliseconds(50);
    run_menu();
    qt::test::expect_golden_screen(hm, QUINTREL_SOURCE_DIR "/tests/menu/golden/title_screen.txt");
    // Every row carries stars (the dot of the version is none).
    for (int row = 1; row <= 25; ++row) {
        int stars = 0;
        for (int column = 1; column <= 80; ++column) {
            const int code = machine().video.char_at(row, column);
            const bool version = row == 16 && column >= 55 && column <= 67;
            if ((code == 249 || code == 250 || code == '.') && !version) ++stars;
        }
        EXPECT_GT(stars, 0) << "row " << row;
    }
}

}  // namespace
}  // namespace menu_test
