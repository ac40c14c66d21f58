// The title screen: a field of stars, the welcome line, the product name in
// block letters in two bands, and the loop that twinkles eleven stars until a
// key or a mouse button ends it (Esc slows the twinkling, kept in SPEED.QTL).
// A pass of the loop is the twinkle, so it wakes once a pass while the stars
// show.
#include <array>
#include <cstdint>

#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/start.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

struct TwinklePoint {
    int row, column, code;
};

constexpr std::array<TwinklePoint, 11> kTwinklePoints = {{
    {17, 60, '.'}, {22, 23, '.'}, {19, 12, 249}, {19, 78, '.'}, {1, 44, '.'}, {13, 6, 249},
    {2, 16, '.'}, {3, 70, 250}, {12, 60, 249}, {20, 51, '.'}, {9, 76, 249},
}};

// Block letters, six rows each: '#' full block (219), 'a' upper half (223),
// 'v' lower half (220).
using Glyph = std::array<const char*, 6>;
constexpr Glyph kQ = {" v#####v ", "##     ##", "##     ##", "##  ## ##", "##   ### ", " a#####a#"};
constexpr Glyph kU = {"##     ##", "##     ##", "##     ##", "##     ##", "##     ##", " a#####a "};
constexpr Glyph kI = {" ####### ", "   ###   ", "   ###   ", "   ###   ", "   ###   ", " ####### "};
constexpr Glyph kN = {"###    ##", "####   ##", "## ##  ##", "##  ## ##", "##   ####", "##    ###"};
constexpr Glyph kT = {"#########", "   ###   ", "   ###   ", "   ###   ", "   ###   ", "   ###   "};
constexpr Glyph kR = {"#######v ", "##     ##", "##    v#a", "#######  ", "##   a#v ", "##     ##"};
constexpr Glyph kE = {"#########", "##       ", "#######  ", "##       ", "##       ", "#########"};
constexpr Glyph kL = {"##       ", "##       ", "##       ", "##       ", "##       ", "#########"};

constexpr int kLetterColumn = 13;  // first column of the letters
constexpr int kLetterWidth = 9;
constexpr int kLetterGap = 2;
constexpr int kBandRows[2] = {5, 12};
constexpr int kRowColours[6] = {1, 9, 5, 13, 12, 4};
constexpr int kLoneStarColumn = 74;  // a bare row's star, right of the letters

bool in_letters(int row, int column) {
    const int right = kLetterColumn + 4 * kLetterWidth + 3 * kLetterGap + 1;
    const bool band = (row >= 5 && row <= 10) || (row >= 12 && row <= 17);
    return band && column >= kLetterColumn - 1 && column <= right;
}

bool keep_free(int row, int column) {
    if (in_letters(row, column)) return true;
    if (row == 2 && column >= 17 && column <= 50) return true;   // the welcome line
    if (row == 16 && column >= 55 && column <= 68) return true;  // the version
    if (row == 25 && column >= 3 && column <= 20) return true;   // the rule
    for (const TwinklePoint& p : kTwinklePoints)
        if (p.row == row && p.column == column) return true;
    return false;
}

// The fixed scatter of stars: the same field at every start.
void draw_stars(qt::Machine& m) {
    std::uint32_t seed = 0x51u;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    constexpr int kStarCodes[3] = {249, 250, '.'};
    constexpr int kRunColours[8] = {7, 7, 7, 8, 7, 15, 11, 12};
    for (int row = 1; row <= 25; ++row) {
        bool starred = false;
        for (int column = 1; column <= 80; ++column) {
            // The welcome line's row carries light grey stars only.
            const int colour = row == 2 ? 7 : kRunColours[((row * 7 + column / 10) * 5) % 8];
            const unsigned roll = next();
            if (roll % 9 != 0 || keep_free(row, column)) continue;
            m.console.color(colour, 0);
            m.console.print_at(row, column, chr(kStarCodes[(roll / 9) % 3]));
            starred = true;
        }
        // Every row has its stars, even where the roll left one bare.
        if (!starred) {
            int column = kLoneStarColumn;
            while (keep_free(row, column)) --column;
            m.console.color(7, 0);
            m.console.print_at(row, column, chr(250));
        }
    }
}

void draw_letters(qt::Machine& m, int band_row, const std::array<const Glyph*, 4>& letters) {
    for (int line = 0; line < 6; ++line) {
        m.console.color(kRowColours[line], 0);
        for (int i = 0; i < 4; ++i) {
            const int column = kLetterColumn + i * (kLetterWidth + kLetterGap);
            const char* cells = (*letters[static_cast<std::size_t>(i)])[static_cast<std::size_t>(line)];
            for (int c = 0; cells[c] != '\0'; ++c) {
                const int code = cells[c] == '#' ? 219 : cells[c] == 'a' ? 223 : cells[c] == 'v' ? 220 : 0;
                if (code != 0) m.console.print_at(band_row + line, column + c, chr(code));
            }
        }
    }
}

// The seven flashes of a pass: the points in white, the counting loop, the
// points blank, seven times over. Between two flashes the screen shows the
// points white again at once, so the seven loops run as one, which shows the
// same screens at the same times with one wake-up instead of seven.
void flash_points(qt::Machine& m, long delay) {
    constexpr int kFlashes = 7;
    m.console.color(15, 0);
    for (const TwinklePoint& p : kTwinklePoints) m.console.print_at(p.row, p.column, chr(p.code));
    m.clock.count_loop(static_cast<double>(delay) * kFlashes);
    for (const TwinklePoint& p : kTwinklePoints) m.console.print_at(p.row, p.column, " ");
}

// With no delay the flashes are never shown (the points are blank again
// before the screen is), so nothing happens until a key or the mouse.
qt::QuietPasses title_quiet_passes(const QtMenu& s) {
    qt::QuietPasses quiet;
    if (s.title_delay_count != 0) quiet.act_next();
    return quiet;
}

}  // namespace

void draw_title_screen(qt::Machine& m) {
    draw_stars(m);
    m.console.color(8, 0);
    m.console.print_at(2, 9, rep(250, 7));
    m.console.color(1, 0);
    m.console.print_at(2, 18, "   W E L C O M E  T O  T H E  ");
    m.console.color(7, 0);
    m.console.print_at(2, 48, chr(249) + " " + chr(250));
    draw_letters(m, kBandRows[0], {&kQ, &kU, &kI, &kN});
    draw_letters(m, kBandRows[1], {&kT, &kR, &kE, &kL});
    m.console.color(8, 0);
    m.console.print_at(16, 55, "   Ver 3.2b  ");
    m.console.print_at(25, 3, "**" + rep(205, 7) + "*" + rep(205, 7) + "**");
    m.console.color(7, 0);
}

Next title_loop(qt::Machine& m, QtMenu& s) {
    while (true) {
        m.pass(title_quiet_passes(s));
        const std::string key = m.inkey();
        flash_points(m, s.title_delay_count);
        if (s.title_delay_count >= 2500) {
            s.title_delay_count = 0;
            qt::files::write_title_delay(m.files, "   0");
            continue;
        }
        if (m.mouse.call(s.title_mouse_function, 0).bx > 0) return Next::MenuInitReset;
        if (key.empty()) continue;
        if (key != "\x1b") return Next::MenuInitReset;
        s.title_delay_count += 200;
        qt::files::write_title_delay(m.files, qt::number_text(static_cast<double>(s.title_delay_count)));
    }
}

}  // namespace qtmenu
