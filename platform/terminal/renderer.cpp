// The renderer: frame differences as cursor moves, SGR colours and UTF-8
// glyphs inside one synchronized update.
#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/codec/cp437.h"

namespace qt::render {

namespace {

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// ANSI's (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int n) { out += std::to_string(n); }

void move_to(std::string& out, int row, int column) {
    out += "\x1b[";
    append_number(out, row);
    out += ';';
    append_number(out, column);
    out += 'H';
}

int clamp_row(int row) { return std::clamp(row, 1, kScreenRows); }
int clamp_column(int column) { return std::clamp(column, 1, kScreenColumns); }

}  // namespace

std::uint8_t pointer_attribute(std::uint8_t attribute) { return attribute ^ 0x77; }

Frame frame_of(const ScreenState& state) {
    Frame f;
    f.valid = true;
    std::memcpy(f.cells, state.page, kVisibleBytes);
    f.cursor_row = clamp_row(state.cursor_row);
    f.cursor_column = clamp_column(state.cursor_column);
    f.cursor_visible = state.cursor_visible != 0;
    f.pointer_row = clamp_row(state.pointer_row);
    f.pointer_column = clamp_column(state.pointer_column);
    f.pointer_visible = state.pointer_visible != 0;
    if (f.pointer_visible) {
        std::size_t at = ((f.pointer_row - 1) * kScreenColumns + (f.pointer_column - 1)) * 2 + 1;
        f.cells[at] = pointer_attribute(f.cells[at]);
    }
    // The mark counts only where bit 7 is set, so a mark left under a cell
    // without it changes nothing on the terminal.
    for (std::size_t cell = 0; cell < kScreenCells; ++cell)
        f.bright[cell] = (f.cells[cell * 2 + 1] & 0x80) && bright_cell(state.page, cell) ? 1 : 0;
    return f;
}

Frame shown_frame(const ScreenState& state) {
    Frame f;
    f.valid = state.terminal_frame_valid != 0;
    std::memcpy(f.cells, state.terminal_frame, kVisibleBytes);
    std::memcpy(f.bright, state.terminal_bright, kScreenCells);
    f.cursor_row = state.terminal_cursor_row;
    f.cursor_column = state.terminal_cursor_column;
    f.cursor_visible = state.terminal_cursor_visible != 0;
    f.pointer_row = state.terminal_pointer_row;
    f.pointer_column = state.terminal_pointer_column;
    f.pointer_visible = state.terminal_pointer_visible != 0;
    return f;
}

void store_shown_frame(ScreenState& state, const Frame& frame) {
    state.terminal_frame_valid = frame.valid ? 1 : 0;
    std::memcpy(state.terminal_frame, frame.cells, kVisibleBytes);
    std::memcpy(state.terminal_bright, frame.bright, kScreenCells);
    state.terminal_cursor_row = frame.cursor_row;
    state.terminal_cursor_column = frame.cursor_column;
    state.terminal_cursor_visible = frame.cursor_visible ? 1 : 0;
    state.terminal_pointer_row = frame.pointer_row;
    state.terminal_pointer_column = frame.pointer_column;
    state.terminal_pointer_visible = frame.pointer_visible ? 1 : 0;
}

std::string sgr(std::uint8_t attribute, Options options) { return sgr(attribute, false, options); }

std::string sgr(std::uint8_t attribute, bool bright_background, Options options) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    bool bit7 = attribute & 0x80;
    bool bright = bit7 && (bright_background || options.bit7 == Bit7::BrightBackground);
    std::string out = "\x1b[0;";
    if (bit7 && !bright) out += "5;";
    append_number(out, (fg < 8 ? 30 : 90) + kAnsiColour[fg & 7]);
    out += ';';
    append_number(out, (bright ? 100 : 40) + kAnsiColour[bg]);
    out += 'm';
    return out;
}

std::string render(const Frame& next, const Frame& last, Options options) {
    bool full = !last.valid;
    if (!full && std::memcmp(next.cells, last.cells, kVisibleBytes) == 0 &&
        std::memcmp(next.bright, last.bright, kScreenCells) == 0 &&
        next.cursor_visible == last.cursor_visible &&
        (!next.cursor_visible ||
         (next.cursor_row == last.cursor_row && next.cursor_column == last.cursor_column)))
        return {};

    std::string out = "\x1b[?2026h\x1b[?25l";
    // A full repaint also turns autowrap off (something else may have
    // written on the terminal): the bottom-right cell must not scroll it.
    if (full) out += "\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
    int pen = -1;  // the attribute (and 0x100 for bright) the terminal draws in: unknown
    for (int row = 1; row <= kScreenRows; ++row) {
        int at_column = 0;  // where the terminal's cursor is on this row; 0 unknown
        for (int column = 1; column <= kScreenColumns; ++column) {
            std::size_t cell = (row - 1) * kScreenColumns + (column - 1), i = cell * 2;
            std::uint8_t ch = next.cells[i], attr = next.cells[i + 1];
            bool bright = next.bright[cell] != 0;
            if (!full && ch == last.cells[i] && attr == last.cells[i + 1] && next.bright[cell] == last.bright[cell])
                continue;
            if (at_column != column) {
                // A short hop along the row is cheaper than a full move.
                if (at_column > 0 && column - at_column <= 4) {
                    out += "\x1b[";
                    if (column - at_column > 1) append_number(out, column - at_column);
                    out += 'C';
                } else {
                    move_to(out, row, column);
                }
            }
            if ((attr | (bright ? 0x100 : 0)) != pen) {
                out += sgr(attr, bright, options);
                pen = attr | (bright ? 0x100 : 0);
            }
            cp437::append_utf8(out, cp437::to_unicode(ch));
            // After the last column the terminal may wait to wrap: treat the
            // position as unknown.
            at_column = column < kScreenColumns ? column + 1 : 0;
        }
    }
    if (next.cursor_visible) {
        move_to(out, next.cursor_row, next.cursor_column);
        out += "\x1b[?25h";
    }
    out += "\x1b[?2026l";
    return out;
}

std::string render_state(ScreenState& state, Options options) {
    Frame next = frame_of(state);
    std::string out = render(next, shown_frame(state), options);
    if (!out.empty() || !state.terminal_frame_valid) store_shown_frame(state, next);
    return out;
}

}  // namespace qt::render
