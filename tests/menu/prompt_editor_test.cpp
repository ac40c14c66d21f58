// The prompt line editor on its own: which keys each context accepts, the
// maximum length, Backspace, how typed characters show, and where Esc leads
// in each context.
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

class PromptEditorTest : public MenuTest {
protected:
    // Starts the editor at column 10 and lets it read the scripted keys;
    // the editor is still waiting when the script runs out.
    void edit_until_the_keys_run_out(int context, int max_length) {
        host().grace = std::chrono::milliseconds(100);
        qtmenu::start_editor(s, 10, context, max_length);
        EXPECT_THROW(qtmenu::run_editor(machine(), s), qt::ScriptEnded);
    }
    qtmenu::QtMenu s;
};

struct KeyCase {
    int context, max_length;
    std::vector<std::string> keys;
    std::string text;  // the entry text afterwards
    int beeps;
};

TEST_F(PromptEditorTest, AcceptedKeysAndLimitsPerContext) {
    const std::string f1 = ext(59), up = ext(72);
    const KeyCase cases[] = {
        {400, 45, {"\xc8", "\xee"}, "\xc8\xee", 0},   // the logo text takes codes up to 238
        {400, 45, {"\xef", "a"}, "a", 1},
        {1, 3, {"\xc8", "a"}, "a", 1},                // every other prompt stops at 127
        {3, 43, {"\x7f"}, "\x7f", 0},
        {90, 3, {"\x07", "a"}, "a", 1},               // below Backspace
        {2, 1, {"\t"}, "\t", 0},                      // control characters from 9 up are text
        {5, 25, {"\x0b", "\x1a"}, "\x0b\x1a", 0},
        {400, 45, {f1, "a"}, "a", 0},                 // F1 opens the ASCII chart
        {1, 3, {f1, "a"}, "a", 1},                    // and is refused elsewhere
        {4, 40, {up, "a"}, "a", 1},
        {6, 3, {"1", "2", "3", "4"}, "123", 1},
        {2, 1, {"C", "D"}, "C", 1},
        {1, 3, {"\b"}, "", 1},
        {1, 3, {"1", "2", "\b", "3"}, "13", 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("context " + std::to_string(c.context) + ", " + std::to_string(c.keys.size()) + " keys");
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        for (const std::string& k : c.keys) m.host().wait_passes(2).key(k);
        qtmenu::QtMenu state;
        qtmenu::start_editor(state, 10, c.context, c.max_length);
        EXPECT_THROW(qtmenu::run_editor(m.machine(), state), qt::ScriptEnded);
        EXPECT_EQ(state.editor.entry_text, c.text);
        int beeps = 0;
        for (const qt::Tone& t : m.speaker().tones)
            if (t.frequency == 580 && t.ticks == 1) ++beeps;
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(m.machine().console.column(), 10 + static_cast<int>(c.text.size()));
    }
}

TEST_F(PromptEditorTest, TypedCharactersShowInTheirContextsColour) {
    // Default scheme: text colour 6, names colour 7, on background 0.
    host().type("ab");
    edit_until_the_keys_run_out(qtmenu::context::kCommand, 40);
    EXPECT_EQ(row_text(22, 10, 2), "ab");
    EXPECT_EQ(hm.attr(22, 10), 0x07);
    EXPECT_TRUE(machine().video.state().cursor_visible == 1);
}

TEST_F(PromptEditorTest, LogoTextShowsInTheTextColour) {
    host().type("\xc8");
    edit_until_the_keys_run_out(qtmenu::context::kLogoText, 45);
    EXPECT_EQ(machine().video.char_at(22, 10), 0xC8);
    EXPECT_EQ(hm.attr(22, 10), 0x06);
}

TEST_F(PromptEditorTest, UnlockPasswordShowsStarsWithTheCursorHidden) {
    host().type("se");
    edit_until_the_keys_run_out(qtmenu::context::kPasswordUnlock, 10);
    EXPECT_EQ(s.editor.entry_text, "se");
    EXPECT_EQ(row_text(22, 10, 3), "** ");
    EXPECT_FALSE(machine().video.state().cursor_visible == 1);
}

struct EscCase {
    int context;
    qtmenu::Next next;
    const char* fresh_start;  // QTL.14 field 1 afterwards
};

TEST_F(PromptEditorTest, EscLeadsWhereTheContextSays) {
    using qtmenu::Next;
    const EscCase cases[] = {
        {1, Next::MenuInit, "N"},   {100, Next::MenuInit, "N"}, {200, Next::MenuInit, "N"},
        {9, Next::MenuInit, "N"},   {2, Next::End, "Y"},        {3, Next::End, "Y"},
        {4, Next::End, "Y"},        {5, Next::End, "Y"},        {6, Next::End, "Y"},
        {70, Next::End, "Y"},       {80, Next::End, "Y"},       {90, Next::End, "Y"},
    };
    for (const EscCase& c : cases) {
        SCOPED_TRACE(c.context);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.host().wait_passes(2).type("x\x1b");
        qtmenu::QtMenu state;
        qtmenu::start_editor(state, 10, c.context, 5);
        EXPECT_EQ(qtmenu::run_editor(m.machine(), state), c.next);
        EXPECT_EQ(m.read_file("QTL.14").substr(0, 1), c.fresh_start);
    }
}

}  // namespace
}  // namespace menu_test
