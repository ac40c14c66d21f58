// Whole screens of qthelp against saved dumps, text and attributes: the
// manual viewer's first page and its end-of-file prompt in a scheme whose
// background and text colours differ from the viewer's fixed ones, and the
// batch builder's echo question, its line screen and its saved-file dialog.
#include "help_fixture.h"
#include "support/golden_screen.h"

namespace qthelp_test {
namespace {

void expect_golden(const qt::HeadlessMachine& hm, const std::string& name) {
    qt::test::expect_golden_screen(hm, std::string(QUINTREL_SOURCE_DIR) + "/tests/help/golden/" + name);
}

// A manual of 30 records: a heading, text, a line of graphic characters and
// a line that fills all 76 columns. Record 30 is never shown.
std::string sample_manual() {
    std::string bytes;
    for (int n = 1; n <= 30; ++n) {
        std::string text = n == 1   ? "QUINTREL MANUAL"
                           : n == 3 ? std::string(1, '\xc9') + std::string(20, '\xcd') + '\xbb'
                           : n == 5 ? std::string(76, '=')
                                    : "Line " + std::to_string(n) + " of the manual.";
        text.resize(76, ' ');
        bytes += text;
    }
    return bytes;
}

class ViewerGoldenTest : public HelpTest {
protected:
    void SetUp() override {
        viewer_mode();
        hm.write_file("qthelp", sample_manual());
        // Background 2, text 14; the other entries are not the viewer's.
        hm.write_file("QTL.18", " 2" " 14 " " 3  " " 11 " " 13 " " 204" " 8  " " 12 ");
    }
};

TEST_F(ViewerGoldenTest, FirstPageMatchesGoldenDump) {
    run();
    expect_golden(hm, "viewer_first_page.txt");
}

TEST_F(ViewerGoldenTest, EndOfFilePromptMatchesGoldenDump) {
    keys().wait_passes(2).extended(qt::scan::kPgDn).wait_passes(2);
    run();
    expect_golden(hm, "viewer_end_of_file.txt");
}

class BuilderGoldenTest : public HelpTest {
protected:
    void SetUp() override {
        builder_mode();
        hm.write_file("QTL.0", "C:");
    }
    // One key per pass, as a person types.
    void type(const std::string& text) {
        for (char c : text) keys().wait_passes(1).key(std::string(1, c));
    }
    void answer(const std::string& key) { keys().wait_seconds(0.5).key(key); }
};

TEST_F(BuilderGoldenTest, EchoQuestionMatchesGoldenDump) {
    type("Ab\r");
    run();
    expect_golden(hm, "builder_echo_question.txt");
    // No batch file exists yet: DIR's message on the console is erased too.
    EXPECT_FALSE(hm.screen_contains("File not found"));
}

TEST_F(BuilderGoldenTest, LineScreenMatchesGoldenDump) {
    type("Ab\r");
    answer("y");
    answer("n");
    type("echo one\r");
    type("dir /w\r");
    run();
    expect_golden(hm, "builder_line_screen.txt");
}

TEST_F(BuilderGoldenTest, SavedDialogMatchesGoldenDump) {
    type("Ab\r");
    answer("y");
    answer("n");
    type("echo one\r");
    type("\r");
    run();
    expect_golden(hm, "builder_saved_dialog.txt");
}

}  // namespace
}  // namespace qthelp_test
