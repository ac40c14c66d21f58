// The renderer, checked by feeding its bytes to a terminal emulator
// (libvterm) and reading the cells back, and by the size of its updates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/devices/console.h"
#include "platform/codec/cp437.h"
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

    void put(int row, int column, std::uint8_t ch, std::uint8_t attr, bool bright = false) {
        std::size_t cell = (row - 1) * kScreenColumns + (column - 1);
        state.page[cell * 2] = ch;
        state.page[cell * 2 + 1] = attr;
        mark_bright(row, column, bright);
    }
    void mark_bright(int row, int column, bool bright) {
        state.page[kBrightPlaneOffset + (row - 1) * kScreenColumns + (column - 1)] = bright ? kBrightMark : 0;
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
    // Every cell of the emulated terminal looks as the page has it (a blank
    // away from the cursor by its background: its foreground and blink do
    // not show), and is what the stored frame says the terminal holds.
    void expect_terminal_shows_page() {
        const Frame want = render::frame_of(state), stored = render::shown_frame(state);
        for (int row = 1; row <= kScreenRows; ++row)
            for (int column = 1; column <= kScreenColumns; ++column) {
                const std::size_t index = (row - 1) * kScreenColumns + (column - 1);
                const bool under_cursor = want.cursor_visible && row == want.cursor_row && column == want.cursor_column;
                const bool background_only = want.cells[index * 2] == ' ' && !under_cursor;
                expect_cell(row, column, want, background_only, "page");
                expect_cell(row, column, stored, false, "stored frame");
            }
    }
    void expect_cell(int row, int column, const Frame& frame, bool background_only, const char* against) {
        const std::size_t index = (row - 1) * kScreenColumns + (column - 1), at = index * 2;
        const std::uint8_t ch = frame.cells[at], attr = frame.cells[at + 1];
        const bool bright = frame.bright[index] != 0;
        const auto cell = terminal.cell(row, column);
        SCOPED_TRACE(std::string(against) + " at " + std::to_string(row) + "," + std::to_string(column));
        ASSERT_EQ(cell.ch, cp437::to_unicode(ch));
        ASSERT_EQ(cell.bg, ansi_index(((attr >> 4) & 7) | (bright ? 8 : 0)));
        if (background_only) return;
        ASSERT_EQ(cell.fg, ansi_index(attr & 15));
        ASSERT_EQ(cell.blink, (attr & 0x80) != 0 && !bright);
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

// The bottom-right cell is drawn without the terminal scrolling, even on a
// terminal that wraps as soon as a character lands in the last column (as
// the one here does when one more character follows).
TEST_F(RendererTest, BottomRightCellNeverScrollsTheTerminal) {
    print(1, 1, "top row", 0x07);
    print(25, 71, "last cell", 0x1F);
    state.cursor_visible = 0;
    draw();
    terminal.feed("!");
    EXPECT_EQ(terminal.cell(1, 1).ch, U't') << terminal.dump();
    EXPECT_EQ(terminal.cell(25, 79).ch, U'l');
    EXPECT_EQ(terminal.cell(24, 71).ch, U' ');

    // A repaint after something else wrote on the terminal (and turned
    // autowrap back on) does the same.
    terminal.feed("\x1b[?7h");
    state.terminal_frame_valid = 0;
    draw();
    terminal.feed("!");
    EXPECT_EQ(terminal.cell(1, 1).ch, U't') << terminal.dump();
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
    EXPECT_LT(line.size(), 80u + 50u) << "a byte a character, one move and colour, the cursor hidden and shown";
    EXPECT_LT(full, 120u) << "a screen of blanks is erased, not written";
    expect_terminal_shows_page();
}

// Frames in their shortest forms (colours that change, relative moves,
// blank runs erased, a repaint erasing in the blanks' colours) show the
// page cell for cell: random screens and random changes of them, every
// frame compared with the emulated terminal.
TEST_F(RendererTest, ShortFormsShowEveryCellAsTheFullForm) {
    std::mt19937 rng(2026);
    const std::uint8_t attrs[] = {0x07, 0x1E, 0x17, 0x9F, 0x70, 0x4F, 0x8C, 0x07};
    const auto random_attr = [&] { return attrs[rng() % 8]; };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        if (round % 15 == 0) state.terminal_frame_valid = 0;  // a full repaint now and then
        const int changes = 1 + static_cast<int>(rng() % 12);
        for (int n = 0; n < changes; ++n) {
            const int row = 1 + static_cast<int>(rng() % 25), column = 1 + static_cast<int>(rng() % 80);
            const int length = 1 + static_cast<int>(rng() % 40);
            const std::uint8_t attr = random_attr();
            const bool bright = rng() % 5 == 0;
            const int kind = static_cast<int>(rng() % 4);
            for (int c = column; c < column + length && c <= 80; ++c) {
                const std::uint8_t ch = kind == 0   ? ' '
                                        : kind == 1 ? static_cast<std::uint8_t>('a' + rng() % 26)
                                        : kind == 2 ? static_cast<std::uint8_t>(0xB0 + rng() % 48)
                                                    : static_cast<std::uint8_t>(0xB2);
                put(row, c, ch, attr, bright);
            }
        }
        state.cursor_visible = rng() % 2;
        state.cursor_row = 1 + static_cast<int>(rng() % 25);
        state.cursor_column = 1 + static_cast<int>(rng() % 80);
        render::Options options;
        options.repeat = round % 2 == 1;
        terminal.feed(render::render_state(state, options));
        expect_terminal_shows_page();
        if (state.cursor_visible) {
            EXPECT_EQ(terminal.cursor_row(), state.cursor_row);
            EXPECT_EQ(terminal.cursor_column(), state.cursor_column);
        }
        EXPECT_EQ(terminal.cursor_visible(), state.cursor_visible != 0);
    }
}

// With REP, runs of one glyph go as the glyph and a count, and the screen
// is the same; a terminal without it (the Linux console) gets the glyphs.
TEST_F(RendererTest, RunsOfOneGlyphAreRepeatedWhereTheTerminalKnowsHow) {
    for (int c = 1; c <= 80; ++c) put(1, c, 0xB2, 0x78);  // a bar of shade blocks
    print(3, 5, "=========================", 0x1E);
    print(3, 40, "x", 0x1E);
    render::Options repeat;
    repeat.bit7 = render::Bit7::Blink;
    repeat.repeat = true;
    const std::string bytes = render::render_state(state, repeat);
    terminal.feed(bytes);
    expect_terminal_shows_page();
    EXPECT_NE(bytes.find("\x1b[79b"), std::string::npos) << "the bar in one glyph and a count";
    EXPECT_LT(bytes.size(), 120u);

    state.terminal_frame_valid = 0;
    const std::string plain = render::render_state(state);
    EXPECT_EQ(plain.find("b\x1b"), std::string::npos);
    EXPECT_GT(plain.size(), 240u) << "every glyph sent";
    EXPECT_TRUE(render::term_knows_repeat("xterm-256color"));
    EXPECT_FALSE(render::term_knows_repeat("linux"));
    EXPECT_FALSE(render::term_knows_repeat("screen"));
}

// The screen a real tmux shows of a frame drawn for its TERM: a run of
// blocks and a run of letters come out whole. (tmux's REP repeats only an
// ASCII character, so a run of blocks sent as one block and a count lost
// all but its first.)
TEST_F(RendererTest, ARealTmuxShowsRunsOfBlocksWhole) {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    for (int c = 1; c <= 30; ++c) put(1, c, 0xDB, 0x07);
    print(2, 1, "==========", 0x07);
    render::Options options;
    options.repeat = render::term_knows_repeat("tmux-256color");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("quintrel-tmux-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "frame");
        out << render::render_state(state, options);
    }
    const std::string socket = (dir / "socket").string(), frame = (dir / "frame").string();
    const std::string tmux = "tmux -S '" + socket + "' -f /dev/null ";
    ASSERT_EQ(std::system((tmux + "new-session -d -x 80 -y 25 \"cat '" + frame + "'; sleep 30\"").c_str()), 0);
    std::string shown;
    for (int tries = 0; tries < 50 && shown.find("=====") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::FILE* pane = ::popen((tmux + "capture-pane -p -S 0 -E 1").c_str(), "r");
        ASSERT_NE(pane, nullptr);
        shown.clear();
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pane)) > 0;) shown.append(buffer, got);
        ::pclose(pane);
    }
    std::system((tmux + "kill-server >/dev/null 2>&1").c_str());
    std::filesystem::remove_all(dir);
    std::string blocks;
    for (int c = 0; c < 30; ++c) blocks += "\xe2\x96\x88";  // U+2588, the full block
    EXPECT_NE(shown.find(blocks), std::string::npos) << shown;
    EXPECT_NE(shown.find("=========="), std::string::npos) << shown;
}

TEST_F(RendererTest, AChangedCellSendsOnlyItsMoveItsColourAndItsGlyph) {
    state.cursor_visible = 0;
    print(1, 70, "12:05", 0x1E);
    print(3, 1, "x", 0x07);
    draw();
    print(1, 74, "6", 0x1E);
    std::string bytes = draw();
    // The bracket (16), a move (7), the colour (10) and the glyph; no
    // cursor to hide when none is shown.
    EXPECT_LE(bytes.size(), 34u) << bytes;
    EXPECT_EQ(bytes.find("\x1b[?25l"), std::string::npos);
    expect_terminal_shows_page();
    // The next change in the colours this frame left needs none.
    print(1, 74, "7", 0x1E);
    bytes = draw();
    EXPECT_LE(bytes.size(), 24u) << bytes;
    EXPECT_EQ(bytes.find('m'), std::string::npos) << bytes;
    expect_terminal_shows_page();
}

// A blank shows only its background: one whose foreground or blink alone
// changed is left as the terminal has it, except under the cursor, which
// a terminal draws in its cell's colours; the cursor coming onto such a
// blank later draws it in its own colours.
TEST_F(RendererTest, ABlankWhoseForegroundAloneChangedIsNotSent) {
    state.cursor_visible = 1;
    state.cursor_row = 22;
    state.cursor_column = 64;
    print(8, 55, std::string(11, ' '), 0x03);
    put(22, 64, ' ', 0x07);
    draw();
    print(8, 55, std::string(11, ' '), 0x8E);  // blinking yellow on black
    EXPECT_EQ(render::render_state(state), "");
    expect_terminal_shows_page();

    put(8, 60, ' ', 0x17);  // another background shows
    const std::string bytes = draw();
    EXPECT_NE(bytes.find("\x1b[8;60H"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\x1b[8;55H"), std::string::npos) << bytes;
    expect_terminal_shows_page();

    put(22, 64, ' ', 0x0E);
    EXPECT_NE(draw(), "");
    EXPECT_EQ(terminal.cell(22, 64).fg, ansi_index(14));
    expect_terminal_shows_page();

    state.cursor_row = 8;
    state.cursor_column = 56;
    draw();
    EXPECT_EQ(terminal.cell(8, 56).fg, ansi_index(14));
    EXPECT_TRUE(terminal.cell(8, 56).blink);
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
    state = other;  // the one record both map, as the second left it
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

TEST_F(RendererTest, AChangeOfTheBrightMarkAloneIsSent) {
    print(6, 10, "mark", 0x9F);
    put(6, 14, 'x', 0x1F, true);  // a mark without bit 7
    put(6, 15, 'y', 0x9F);
    put(6, 16, 'z', 0x9F, true);  // the same attribute next to it, shown otherwise
    draw();
    expect_terminal_shows_page();
    EXPECT_TRUE(terminal.cell(6, 10).blink);

    mark_bright(6, 11, true);
    std::string bytes = draw();
    EXPECT_LT(bytes.size(), 60u);
    EXPECT_NE(bytes.find("\x1b[6;11H"), std::string::npos);
    expect_terminal_shows_page();
    EXPECT_EQ(terminal.cell(6, 11).bg, ansi_index(9));
    EXPECT_FALSE(terminal.cell(6, 11).blink);
    EXPECT_TRUE(terminal.cell(6, 12).blink);

    mark_bright(6, 14, false);  // shows the same either way
    EXPECT_EQ(render::render_state(state), "");

    // The pointer over a bright cell inverts it and keeps the bright background.
    state.pointer_visible = 1;
    state.pointer_row = 6;
    state.pointer_column = 11;
    draw();
    expect_terminal_shows_page();
    EXPECT_EQ(terminal.cell(6, 11).fg, ansi_index(8));
    EXPECT_EQ(terminal.cell(6, 11).bg, ansi_index(14));
    state.pointer_column = 12;
    draw();
    expect_terminal_shows_page();
    EXPECT_EQ(terminal.cell(6, 11).bg, ansi_index(9));

    mark_bright(6, 11, false);
    draw();
    EXPECT_TRUE(terminal.cell(6, 11).blink);
    expect_terminal_shows_page();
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
        bool bright;  // the cell's bright background mark
        const char* sgr;
    } cases[] = {
        {0x07, render::Bit7::Blink, false, "\x1b[0;37;40m"},
        {0x1E, render::Bit7::Blink, false, "\x1b[0;93;44m"},
        {0x4F, render::Bit7::Blink, false, "\x1b[0;97;41m"},
        {0x8C, render::Bit7::Blink, false, "\x1b[0;5;91;40m"},
        {0x9F, render::Bit7::BrightBackground, false, "\x1b[0;97;104m"},
        {0x71, render::Bit7::Blink, false, "\x1b[0;34;47m"},
        {0x9F, render::Bit7::Blink, true, "\x1b[0;97;104m"},
        {0xF0, render::Bit7::Blink, true, "\x1b[0;30;107m"},
        {0x1E, render::Bit7::Blink, true, "\x1b[0;93;44m"},  // no bit 7: the mark changes nothing
    };
    for (const auto& c : cases) EXPECT_EQ(render::sgr(c.attr, c.bright, {c.bit7}), c.sgr) << int(c.attr);
    EXPECT_EQ(render::sgr(0x8C), "\x1b[0;5;91;40m");
}

// The console's colours on the terminal: background 8-15 as the bright
// background without blink, foreground 16-31 blinking on the dark one.
TEST(RendererBrightBackground, ConsoleColoursReachTheTerminal) {
    VideoMemory video;
    Console con(video);
    con.color(14, 9);
    con.print_at(2, 1, "bright");
    con.color(16 + 14, 1);
    con.print_at(3, 1, "blink");
    con.color(16 + 15, 12);  // both: one attribute bit, and the background wins
    con.print_at(4, 1, "both");
    con.color(14, 9);
    con.locate(25, 1);
    con.print_line("scrolled");
    test::VirtualTerminal terminal(25, 80);
    terminal.feed(render::render_state(video.state()));

    auto cell = terminal.cell(1, 1);  // row 2 after the scroll
    EXPECT_EQ(cell.ch, U'b');
    EXPECT_EQ(cell.fg, ansi_index(14));
    EXPECT_EQ(cell.bg, ansi_index(9));
    EXPECT_FALSE(cell.blink);
    cell = terminal.cell(2, 5);
    EXPECT_EQ(cell.bg, ansi_index(1));
    EXPECT_TRUE(cell.blink);
    cell = terminal.cell(3, 1);
    EXPECT_EQ(cell.fg, ansi_index(15));
    EXPECT_EQ(cell.bg, ansi_index(12));
    EXPECT_FALSE(cell.blink);
    EXPECT_EQ(terminal.cell(24, 1).bg, ansi_index(9));   // the text scrolled up with its mark
    EXPECT_EQ(terminal.cell(25, 80).bg, ansi_index(9));  // the new row in the current colours
    EXPECT_FALSE(terminal.cell(25, 80).blink);
}

}  // namespace
}  // namespace qt
