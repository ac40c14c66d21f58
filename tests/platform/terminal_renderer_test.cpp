// The renderer, checked by feeding its bytes to a terminal emulator
// (libvterm) and reading the cells back, and by the size of its updates.
#include <gtest/gtest.h>

#include "platform/terminal/cp437.h"
#include "platform/terminal/renderer.h"
#include "support/pty_screen.h"

namespace qt {
namespace {

using render::Frame;

// DOS colour number to the terminal's colour index (ANSI order).
int ansi_index(int dos_colour) {
    static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kMap[dos_colour & 7] + (dos_colour & 8);
}

class RendererTest : public ::testing::Test {
protected:
    RendererTest() { clear_page(state); }

    void put(int row, int column, std::uint8_t ch, std::uint8_t attr) {
        std::size_t at = ((row - 1) * kScreenColumns + (column - 1)) * 2;
        state.page[at] = ch;
        state.page[at + 1] = attr;
    }
    void print(int row, int column, const std::string& text, std::uint8_t attr) {
        for (std::size_t i = 0; i < text.size(); ++i)
            put(row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
    }
    // Renders the state and shows the bytes on the emulated terminal.
    std::string draw() {
        std::string bytes = render::render_state(state);
        terminal.feed(bytes);
        return bytes;
    }
    // Every cell of the emulated terminal shows what the frame holds.
    void expect_terminal_shows_page() {
        Frame want = render::frame_of(state);
        for (int row = 1; row <= kScreenRows; ++row)
            for (int column = 1; column <= kScreenColumns; ++column) {
                std::size_t at = ((row - 1) * kScreenColumns + (column - 1)) * 2;
                std::uint8_t ch = want.cells[at], attr = want.cells[at + 1];
                auto cell = terminal.cell(row, column);
                ASSERT_EQ(cell.ch, cp437::to_unicode(ch)) << row << "," << column;
                ASSERT_EQ(cell.fg, ansi_index(attr & 15)) << row << "," << column;
                ASSERT_EQ(cell.bg, ansi_index((attr >> 4) & 7)) << row << "," << column;
                ASSERT_EQ(cell.blink, (attr & 0x80) != 0) << row << "," << column;
            }
    }

    ScreenState state;
    test::VirtualTerminal terminal{25, 80};
};

TEST_F(RendererTest, FullFrameShowsEveryGlyphAndColour) {
    for (int i = 0; i < 256; ++i) put(1 + i / 80, 1 + i % 80, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
    print(10, 1, "Quintrel", 0x1E);
    print(25, 73, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 0x4F);  // the last cell too
    std::string bytes = draw();
    EXPECT_EQ(bytes.rfind("\x1b[?2026h\x1b[?25l", 0), 0u);  // one bracket, cursor hidden first
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\x1b[?2026l");
    expect_terminal_shows_page();
    EXPECT_TRUE(state.terminal_frame_valid);
}

TEST_F(RendererTest, SendsOnlyWhatChanged) {
    print(5, 1, "first line", 0x07);
    std::size_t full = draw().size();
    EXPECT_EQ(render::render_state(state), "");  // nothing changed: nothing sent

    print(12, 30, "X", 0x1F);
    std::string one = draw();
    EXPECT_LT(one.size(), 60u);
    EXPECT_NE(one.find("\x1b[12;30H"), std::string::npos);
    expect_terminal_shows_page();

    for (int c = 1; c <= 80; ++c) put(20, c, 'a' + c % 26, 0x2E);
    std::string line = draw();
    EXPECT_LT(line.size(), full / 10);
    expect_terminal_shows_page();
}

TEST_F(RendererTest, ContinuesFromTheFrameAnotherProcessLeft) {
    print(3, 3, "shared", 0x07);
    draw();
    // A second process maps the same state: its renderer sees the stored
    // frame and sends only its own change.
    ScreenState other = state;
    print(3, 3, "S", 0x07);
    other.page[((3 - 1) * 80 + 2) * 2] = 'S';
    std::string bytes = render::render_state(other);
    EXPECT_LT(bytes.size(), 60u);
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
    terminal.feed(bytes);
    expect_terminal_shows_page();
}

TEST_F(RendererTest, InvalidFrameRepaintsEverything) {
    print(1, 1, "abc", 0x07);
    draw();
    terminal.feed("\x1b[Hgarbage");  // something else wrote on the terminal
    state.terminal_frame_valid = 0;
    std::string bytes = draw();
    EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
    expect_terminal_shows_page();
}

TEST_F(RendererTest, LargerTerminalGetsTheScreenAtTheTopLeftAndNothingElse) {
    test::VirtualTerminal big(40, 120);
    big.feed("\x1b[30;100Hleft over");
    print(25, 71, "bottom end", 0x1F);
    big.feed(render::render_state(state));
    EXPECT_EQ(big.cell(25, 80).ch, U'd');
    EXPECT_EQ(big.cell(25, 81).ch, U' ');
    EXPECT_EQ(big.cell(30, 100).ch, U' ');  // cleared by the full repaint
    EXPECT_EQ(big.cell(26, 1).ch, U' ');
}

TEST_F(RendererTest, PointerCellIsInvertedAndRestoredWhenItMoves) {
    put(8, 9, 'P', 0x1E);
    state.pointer_visible = 1;
    state.pointer_row = 8;
    state.pointer_column = 9;
    draw();
    EXPECT_EQ(render::frame_of(state).cells[((8 - 1) * 80 + 8) * 2 + 1], 0x1E ^ 0x77);
    expect_terminal_shows_page();
    EXPECT_EQ(terminal.cell(8, 9).fg, ansi_index(0x09));  // yellow on blue became light blue on brown
    EXPECT_EQ(terminal.cell(8, 9).bg, ansi_index(0x06));

    state.pointer_column = 10;
    std::string bytes = draw();
    EXPECT_LT(bytes.size(), 80u);
    expect_terminal_shows_page();
    EXPECT_EQ(terminal.cell(8, 9).fg, ansi_index(14));
}

TEST_F(RendererTest, CursorIsShownWhereTheStateHasIt) {
    state.cursor_visible = 1;
    state.cursor_row = 22;
    state.cursor_column = 6;
    draw();
    EXPECT_TRUE(terminal.cursor_visible());
    EXPECT_EQ(terminal.cursor_row(), 22);
    EXPECT_EQ(terminal.cursor_column(), 6);

    state.cursor_column = 7;  // only the cursor moves
    std::string bytes = draw();
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(terminal.cursor_column(), 7);

    state.cursor_visible = 0;
    draw();
    EXPECT_FALSE(terminal.cursor_visible());
    EXPECT_EQ(render::render_state(state), "");
}

TEST(RendererSgr, ColoursBlinkAndBrightBackgrounds) {
    struct Case {
        std::uint8_t attr;
        render::Bit7 bit7;
        const char* sgr;
    } cases[] = {
        {0x07, render::Bit7::Blink, "\x1b[0;37;40m"},
        {0x1E, render::Bit7::Blink, "\x1b[0;93;44m"},
        {0x4F, render::Bit7::Blink, "\x1b[0;97;41m"},
        {0x8C, render::Bit7::Blink, "\x1b[0;5;91;40m"},
        {0x9F, render::Bit7::BrightBackground, "\x1b[0;97;104m"},
        {0x71, render::Bit7::Blink, "\x1b[0;34;47m"},
    };
    for (const auto& c : cases) EXPECT_EQ(render::sgr(c.attr, {c.bit7}), c.sgr) << int(c.attr);
}

}  // namespace
}  // namespace qt
