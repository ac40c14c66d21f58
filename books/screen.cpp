// The frame, the message line, keys, mouse presses, key labels and the
// field editor of both books.
#include <algorithm>
#include <cctype>

#include "books/book_screen.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/record_file.h"

namespace books {

std::string repeat_char(int code, int count) {
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

void draw_frame(qt::Machine& m, const Book& s, std::initializer_list<int> rules, int title_column,
                std::string_view title) {
    qt::Console& c = m.console;
    c.color(s.colours.text, s.colours.background);
    c.cls();
    c.color(s.colours.border, s.colours.background);
    c.print_at(1, 1, repeat_char(201, 1) + repeat_char(205, 78) + repeat_char(187, 1));
    for (int row = 2; row <= 24; ++row) {
        c.print_at(row, 1, repeat_char(186, 1));
        c.print_at(row, 80, repeat_char(186, 1));
    }
    c.print_at(25, 1, repeat_char(200, 1) + repeat_char(205, 78) + repeat_char(188, 1));
    // The rules come after the sides, because their joints 199 and 182 replace the side characters
    // at columns 1 and 80.
    for (int row : rules) c.print_at(row, 1, repeat_char(199, 1) + repeat_char(196, 78) + repeat_char(182, 1));
    c.color(s.colours.general, s.colours.background);
    c.print_at(1, title_column, std::string(title));
}

void show_message(qt::Machine& m, const Book& s, std::string_view text) {
    m.console.color(s.colours.names, s.colours.background);
    // 78 blanks from column 2 end at column 79 and spare both sides of the frame; a text of 76
    // from column 3 ends at column 78.
    m.console.print_at(kMessageRow, 2, std::string(78, ' '));
    m.console.print_at(kMessageRow, 3, std::string(text.substr(0, 76)));
}

void refuse(qt::Machine& m) { m.tone(580, 1); }

bool is_extended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

int scan_code(const std::string& key) { return is_extended(key) ? static_cast<unsigned char>(key[1]) : 0; }

std::string upper_case(std::string_view text) {
    std::string out(text);
    // Through unsigned char, since toupper is undefined for the negative values of a signed char.
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

std::optional<Click> mouse_press(qt::Machine& m, int button) {
    // Call 5 gives in bx the presses since the last call and in cx and dx the place in pixels, 8
    // to a cell: x 632 gives 632 / 8 + 1 = column 80.
    qt::MouseRegisters r = m.mouse.call(5, button);
    if (r.bx == 0) return std::nullopt;
    return Click{r.dx / 8 + 1, r.cx / 8 + 1};
}

Event wait_event(qt::Machine& m) {
    while (true) {
        m.pass_until_input();
        std::string key = m.inkey();
        // A key goes before a press: the mouse is not asked in that pass, so the press is left for
        // a later call.
        if (!key.empty()) return {key, std::nullopt};
        if (auto click = mouse_press(m, 0)) return {{}, click};
        if (mouse_press(m, 1)) return {"\x1b", std::nullopt};
    }
}

std::string wait_key(qt::Machine& m) {
    while (true) {
        Event event = wait_event(m);
        if (!event.key.empty()) return event.key;
    }
}

void draw_key_labels(qt::Machine& m, const Book& s, std::span<const KeyLabel> labels) {
    for (const KeyLabel& label : labels) {
        m.console.color(s.colours.names, s.colours.background);
        m.console.print_at(kKeyRow, label.column, label.key);
        m.console.color(s.colours.text, s.colours.background);
        // print goes on at the cursor, so the rest follows the key directly; label_at counts on
        // this when it adds the two lengths.
        m.console.print(label.rest);
    }
}

std::optional<std::size_t> label_at(std::span<const KeyLabel> labels, const Click& click) {
    if (click.row != kKeyRow) return std::nullopt;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const KeyLabel& label = labels[i];
        int width = static_cast<int>(std::string_view(label.key).size() + std::string_view(label.rest).size());
        // A label at column 5 with a key of 2 and a rest of 6 characters takes clicks from column
        // 5 to 12.
        if (click.column >= label.column && click.column < label.column + width) return i;
    }
    return std::nullopt;
}

namespace {

bool typable(const std::string& key) {
    if (key.size() != 1) return false;
    unsigned char u = static_cast<unsigned char>(key[0]);
    // Codes below 32 and 127, once stored in a record, would make is_damaged take it for a damaged
    // one.
    return u >= 32 && u != 127 && u != 255;
}

}  // namespace

FieldResult edit_field(qt::Machine& m, const Book& s, int row, int column, std::size_t width, std::string text,
                       FieldMoves moves) {
    if (text.size() > width) text.resize(width);
    while (true) {
        m.console.color(s.colours.names, s.colours.background);
        m.console.print_at(row, column, qt::fit_field(text, width));
        // A full field keeps the cursor on its last cell: width 8 and 8 characters give column +
        // 7. The width must be at least 1, as width - 1 would wrap round at 0.
        m.console.locate(row, column + static_cast<int>(std::min(text.size(), width - 1)), 1);
        std::string key = wait_key(m);
        if (key == "\r") return {FieldEnd::Enter, text};
        if (key == "\x1b") return {FieldEnd::Escape, text};
        // Without BetweenFields these keys fall through to typable, which passes over them: Tab is
        // below 32 and the arrows are two bytes long.
        if (moves == FieldMoves::BetweenFields) {
            if (key == "\t" || scan_code(key) == qt::scan::kDown) return {FieldEnd::Down, text};
            if (scan_code(key) == qt::scan::kUp) return {FieldEnd::Up, text};
        }
        if (key == "\x08") {
            if (!text.empty()) text.pop_back();
        } else if (typable(key) && text.size() < width) {
            text += key;
        }
    }
}

}  // namespace books
