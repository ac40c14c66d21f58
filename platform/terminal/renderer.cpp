// The renderer: frame differences as cursor moves, SGR colours and UTF-8
// glyphs inside one synchronized update, each in its shortest form: only
// the colours that change, relative moves, blank runs erased rather than
// written, and a full repaint that erases in the colours most blank cells
// have and leaves those cells alone.
#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codec/cp437.h"

namespace qt::render {

namespace {

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// ANSI's (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int n) { out += std::to_string(n); }

// Positions from the shared state are forced onto the screen, since frame_of turns the pointer's
// into an index into cells; a row of 0 becomes 1.
int clamp_row(int row) { return std::clamp(row, 1, kScreenRows); }
int clamp_column(int column) { return std::clamp(column, 1, kScreenColumns); }

}  // namespace

// The mask flips the three colour bits of foreground and background and leaves bits 3 and 7 alone:
// 0x1F becomes 0x68. Applying it twice gives the first value back.
std::uint8_t pointer_attribute(std::uint8_t attribute) { return attribute ^ 0x77; }

Frame frame_of(const ScreenState& state) {
    Frame f;
    f.valid = true;
    // The frame is a copy, so inverting the pointer cell below never touches the page itself.
    std::memcpy(f.cells, state.page, kVisibleBytes);
    f.cursor_row = clamp_row(state.cursor_row);
    f.cursor_column = clamp_column(state.cursor_column);
    f.cursor_visible = state.cursor_visible != 0;
    f.pointer_row = clamp_row(state.pointer_row);
    f.pointer_column = clamp_column(state.pointer_column);
    f.pointer_visible = state.pointer_visible != 0;
    if (f.pointer_visible) {
        // Each cell is a character byte followed by its attribute byte, hence the final + 1: row
        // 2, column 3 of an 80-column page gives (80 + 2) * 2 + 1 = 165.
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
    f.pen = f.valid ? state.terminal_pen : -1;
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
    state.terminal_pen = frame.pen;
}

std::string sgr(std::uint8_t attribute, Options options) { return sgr(attribute, false, options); }

// Each sequence starts with a reset, so it depends on nothing set before and ends an earlier
// blink. Attribute 0x9E (foreground 14, background 1, bit 7 set) gives 0;5;93;44 when it blinks
// and 0;93;104 with the bright background.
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

namespace {

// A cell's look on the terminal: its attribute, and 0x100 where bit 7
// shows the bright background. -1: not known.
int pen_of(const Frame& f, std::size_t cell) {
    return f.cells[cell * 2 + 1] | (f.bright[cell] ? 0x100 : 0);
}

struct Look {
    int fg, bg;
    bool bright_bg, blink;
};

Look look_of(int pen, Options options) {
    const std::uint8_t attribute = static_cast<std::uint8_t>(pen & 0xFF);
    const bool bit7 = attribute & 0x80;
    const bool bright = bit7 && ((pen & 0x100) || options.bit7 == Bit7::BrightBackground);
    return {attribute & 0x0F, (attribute >> 4) & 0x07, bright, bit7 && !bright};
}

// The background a pen shows: its colour, 8 more for the bright ones.
int background_of(int pen, Options options) {
    const Look look = look_of(pen, options);
    return look.bg | (look.bright_bg ? 8 : 0);
}

std::size_t cursor_cell(const Frame& f) {
    return static_cast<std::size_t>((f.cursor_row - 1) * kScreenColumns + (f.cursor_column - 1));
}

bool same_cell(const Frame& next, const Frame& last, std::size_t cell) {
    return next.cells[cell * 2] == last.cells[cell * 2] && next.cells[cell * 2 + 1] == last.cells[cell * 2 + 1] &&
           next.bright[cell] == last.bright[cell];
}

// A blank that shows as the terminal has it, though its colours differ.
bool same_looking_blank(const Frame& next, const Frame& last, std::size_t cell, Options options) {
    if (next.cells[cell * 2] != ' ' || last.cells[cell * 2] != ' ') return false;
    if (next.cursor_visible && cell == cursor_cell(next)) return false;
    return background_of(pen_of(next, cell), options) == background_of(pen_of(last, cell), options);
}

// The SGR that takes the terminal from pen `from` to pen `to`: only the
// parts that differ, or the whole selection when `from` is not known.
void change_pen(std::string& out, int from, int to, Options options) {
    if (from == to) return;
    if (from < 0) {
        out += sgr(static_cast<std::uint8_t>(to & 0xFF), (to & 0x100) != 0, options);
        return;
    }
    const Look was = look_of(from, options), now = look_of(to, options);
    std::string params;
    const auto add = [&params](int n) {
        if (!params.empty()) params += ';';
        append_number(params, n);
    };
    if (was.blink != now.blink) add(now.blink ? 5 : 25);
    if (was.fg != now.fg) add((now.fg < 8 ? 30 : 90) + kAnsiColour[now.fg & 7]);
    if (was.bg != now.bg || was.bright_bg != now.bright_bg) add((now.bright_bg ? 100 : 40) + kAnsiColour[now.bg]);
    if (params.empty()) return;  // two pens that look the same
    out += "\x1b[" + params + "m";
}

// The cursor from (row, column) to (to_row, to_column); a column of 0 is
// not known. Chooses the shortest form the terminal reads alike.
void move_cursor(std::string& out, int row, int column, int to_row, int to_column) {
    if (row == to_row && column > 0 && to_column > column) {
        out += "\x1b[";
        if (to_column - column > 1) append_number(out, to_column - column);
        out += 'C';
        return;
    }
    // Autowrap is off and the cursor never on the last row here, so a line
    // feed cannot scroll.
    if (row > 0 && to_row == row + 1 && row < kScreenRows && to_column == 1) {
        out += "\r\n";
        return;
    }
    out += "\x1b[";
    if (to_row > 1 || to_column > 1) append_number(out, to_row);
    if (to_column > 1) {
        out += ';';
        append_number(out, to_column);
    }
    out += 'H';
}

// The pen blank cells have most often: a full repaint erases in it and
// leaves those cells as the erase left them.
int erase_pen(const Frame& f) {
    std::vector<int> counts(0x200, 0);
    for (std::size_t cell = 0; cell < kScreenCells; ++cell)
        if (f.cells[cell * 2] == ' ') ++counts[static_cast<std::size_t>(pen_of(f, cell))];
    const auto most = std::max_element(counts.begin(), counts.end());
    return *most > 0 ? static_cast<int>(most - counts.begin()) : -1;
}

}  // namespace

// tmux repeats only a plain ASCII character: after a glyph of several
// bytes (a block, a shade) its REP draws nothing, so it is not named here.
bool term_knows_repeat(std::string_view term) {
    for (std::string_view kind : {"xterm", "foot", "alacritty", "wezterm", "kitty"})
        if (term.substr(0, kind.size()) == kind) return true;
    return false;
}

bool shows_cells(const Frame& next, const Frame& last, Options options) {
    if (!last.valid) return false;
    if (std::memcmp(next.cells, last.cells, kVisibleBytes) == 0 && std::memcmp(next.bright, last.bright, kScreenCells) == 0)
        return true;
    for (std::size_t cell = 0; cell < kScreenCells; ++cell)
        if (!same_cell(next, last, cell) && !same_looking_blank(next, last, cell, options)) return false;
    return true;
}

std::string render(const Frame& next, const Frame& last, Options options, Frame* shown) {
    bool full = !last.valid;
    if (shown) *shown = next;
    if (!full && next.cursor_visible == last.cursor_visible &&
        (!next.cursor_visible ||
         (next.cursor_row == last.cursor_row && next.cursor_column == last.cursor_column)) &&
        shows_cells(next, last, options)) {
        if (shown) *shown = last;
        return {};
    }

    std::string out = "\x1b[?2026h";
    // The cursor is hidden while drawing; one the terminal does not show
    // needs no hiding.
    if (full || last.cursor_visible) out += "\x1b[?25l";
    // The pen the terminal draws in: the one the last frame left, which
    // nothing between two frames changes.
    int pen = full ? -1 : last.pen;
    int erased = -1;  // full repaint: the pen of the blank cells the erase made
    // A full repaint also turns autowrap off (something else may have
    // written on the terminal): the bottom-right cell must not scroll it.
    // The screen is erased in the pen of most of its blank cells (a
    // terminal erases in its current colours), which are then left alone.
    if (full) {
        out += "\x1b[?7l";
        erased = erase_pen(next);
        if (erased >= 0) change_pen(out, -1, erased, options);
        else out += "\x1b[0m";
        pen = erased;
        out += "\x1b[H\x1b[2J";
    }
    int at_row = full ? 1 : 0, at_column = full ? 1 : 0;  // the terminal's cursor; 0 not known
    const auto cell_at = [](int row, int column) {
        return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
    };
    // The blanks left alone that keep the colours `last` gave them.
    std::vector<bool> kept(full ? 0 : kScreenCells, false);
    const auto unchanged = [&](std::size_t cell) {
        if (full) return next.cells[cell * 2] == ' ' && pen_of(next, cell) == erased;
        if (same_cell(next, last, cell)) return true;
        if (!same_looking_blank(next, last, cell, options)) return false;
        kept[cell] = true;
        return true;
    };
    // Cells of one byte in the pen the terminal draws in: cheaper written
    // again than moved over.
    const auto rewritable = [&](int row, int from, int to) {
        if (to - from > 3) return false;
        for (int c = from; c < to; ++c) {
            const std::size_t between = cell_at(row, c);
            const std::uint8_t glyph = next.cells[between * 2];
            if (pen_of(next, between) != pen || glyph < 0x20 || glyph >= 0x7F) return false;
        }
        return true;
    };
    const auto rewrite = [&](int row, int from, int to) {
        for (int c = from; c < to; ++c) {
            out += static_cast<char>(next.cells[cell_at(row, c) * 2]);
            if (!full) kept[cell_at(row, c)] = false;
        }
    };
    // The cursor to (row, column) by the shortest way: the cells between
    // written again, a line feed and the row's first cells, or a move.
    const auto go_to = [&](int row, int column) {
        if (at_row == row && at_column == column) return;
        if (at_row == row && at_column > 0 && at_column < column && rewritable(row, at_column, column)) {
            rewrite(row, at_column, column);
        } else if (at_row > 0 && row == at_row + 1 && at_row < kScreenRows && column > 1 && rewritable(row, 1, column)) {
            out += "\r\n";
            rewrite(row, 1, column);
        } else {
            move_cursor(out, at_row, at_column, row, column);
        }
        at_row = row;
        at_column = column;
    };
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const std::size_t cell = cell_at(row, column);
            if (unchanged(cell)) continue;
            const std::uint8_t ch = next.cells[cell * 2];
            const int cell_pen = pen_of(next, cell);
            // The blank cells of one pen from here: to the end of the row,
            // one erase to the line's end; a long run, one erase of them.
            if (ch == ' ') {
                int end = column;
                while (end < kScreenColumns && next.cells[cell_at(row, end + 1) * 2] == ' ' &&
                       pen_of(next, cell_at(row, end + 1)) == cell_pen)
                    ++end;
                const int run = end - column + 1;
                if ((end == kScreenColumns && run >= 3) || run >= 8) {
                    go_to(row, column);
                    change_pen(out, pen, cell_pen, options);
                    pen = cell_pen;
                    if (end == kScreenColumns) {
                        out += "\x1b[K";
                    } else {
                        out += "\x1b[";
                        append_number(out, run);
                        out += 'X';
                    }
                    column = end;
                    continue;
                }
            }
            go_to(row, column);
            change_pen(out, pen, cell_pen, options);
            pen = cell_pen;
            const std::size_t glyph_start = out.size();
            cp437::append_utf8(out, cp437::to_unicode(ch));
            // The same glyph in the same pen on along the row: repeated.
            if (options.repeat) {
                int last_same = column;
                while (last_same < kScreenColumns && next.cells[cell_at(row, last_same + 1) * 2] == ch &&
                       pen_of(next, cell_at(row, last_same + 1)) == cell_pen)
                    ++last_same;
                const int times = last_same - column;
                const std::size_t glyph_bytes = out.size() - glyph_start;
                const std::size_t repeat_bytes = 3 + std::to_string(times).size();
                if (times > 0 && static_cast<std::size_t>(times) * glyph_bytes > repeat_bytes) {
                    out += "\x1b[";
                    append_number(out, times);
                    out += 'b';
                    column = last_same;
                }
            }
            // After the last column the terminal may wait to wrap: treat the
            // position as not known.
            at_column = column < kScreenColumns ? column + 1 : 0;
        }
    }
    if (next.cursor_visible) {
        go_to(next.cursor_row, next.cursor_column);
        out += "\x1b[?25h";
    }
    out += "\x1b[?2026l";
    if (shown) {
        shown->pen = pen;
        for (std::size_t cell = 0; cell < kept.size(); ++cell) {
            if (!kept[cell]) continue;
            shown->cells[cell * 2 + 1] = last.cells[cell * 2 + 1];
            shown->bright[cell] = last.bright[cell];
        }
    }
    return out;
}

std::string render_state(ScreenState& state, Options options) {
    const Frame next = frame_of(state);
    Frame shown;
    std::string out = render(next, shown_frame(state), options, &shown);
    if (!out.empty() || !state.terminal_frame_valid) store_shown_frame(state, shown);
    return out;
}

}  // namespace qt::render
