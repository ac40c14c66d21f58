// Draws the 80x25 text page on an ANSI terminal: code page 437 glyphs, the
// 16 colours, blink, the cursor and the mouse pointer cell, sending only the
// cells that differ from the frame the terminal shows now.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/devices/video_memory.h"

namespace qt::render {

// What is (or is to be) on the terminal: every cell as shown (the pointer
// cell already inverted), and the cursor.
struct Frame {
    bool valid = false;  // false: the terminal's content is unknown
    std::uint8_t cells[kVisibleBytes] = {};
    // 1 where the cell's attribute bit 7 shows the bright background (the
    // page marks the cell and bit 7 is set), 0 elsewhere.
    std::uint8_t bright[kScreenCells] = {};
    int cursor_row = 1, cursor_column = 1;
    bool cursor_visible = false;
    int pointer_row = 1, pointer_column = 1;
    bool pointer_visible = false;
    // The colours the terminal draws in once the frame is drawn: an
    // attribute, 0x100 more for the bright background; -1 not known.
    int pen = -1;
};

// Attribute bit 7: blink (SGR 5), or the bright background colours 8-15.
// With Blink, a cell the page marks bright still shows its bright background.
enum class Bit7 { Blink, BrightBackground };

struct Options {
    Bit7 bit7 = Bit7::Blink;
    // Runs of one glyph as the glyph and a repeat (REP, CSI n b), which
    // xterm and the terminals of its kind know and the Linux console not.
    bool repeat = false;
};

// Whether a terminal of this TERM knows REP.
bool term_knows_repeat(std::string_view term);

// The frame that shows the page, cursor and pointer of the state.
Frame frame_of(const ScreenState& state);
// What ScreenState.terminal_frame* say the terminal shows, and storing it.
Frame shown_frame(const ScreenState& state);
void store_shown_frame(ScreenState& state, const Frame& frame);

// The attribute the pointer cell shows: colours inverted, as a text-mode
// mouse pointer does (blink and intensity kept).
std::uint8_t pointer_attribute(std::uint8_t attribute);

// The SGR sequence that selects an attribute ("\x1b[0;...m"); with
// bright_background, bit 7 selects the bright background and no blink.
std::string sgr(std::uint8_t attribute, Options options = {});
std::string sgr(std::uint8_t attribute, bool bright_background, Options options = {});

// Whether a terminal that shows `last` shows every cell of `next` as it
// looks: the same glyph in the same colours, or a blank on the same
// background (a blank's foreground and blink do not show), except under
// next's cursor, which a terminal draws in the colours of its cell.
bool shows_cells(const Frame& next, const Frame& last, Options options = {});

// Bytes that change the terminal from `last` to `next`: empty when it
// shows every cell and the cursor already; otherwise one
// synchronized-update bracket with the cursor hidden while drawing. An
// invalid `last` repaints everything. `shown`, when given, gets what the
// terminal holds afterwards: `next`, with the blanks that looked the same
// left as `last` had them.
std::string render(const Frame& next, const Frame& last, Options options = {}, Frame* shown = nullptr);

// Renders the state against the frame stored in it and stores the new one.
std::string render_state(ScreenState& state, Options options = {});

}  // namespace qt::render
