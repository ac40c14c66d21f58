// What Zephrin's screens share: the frame, the message line, keys and
// mouse presses, and the field editor of the hour texts and the date.
#include "platform/keyboard.h"
#include "zephrin/zephrin_flow.h"

namespace zephrin {

std::string repeat_char(int code, int count) {
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

void draw_frame(qt::Machine& m, const Zephrin& s) {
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
    // Drawn after the sides, because each rule replaces the side characters at columns 1 and 80 of
    // its row with its own end pieces.
    for (int row : {4, 18}) c.print_at(row, 1, repeat_char(199, 1) + repeat_char(196, 78) + repeat_char(182, 1));
    c.color(s.colours.general, s.colours.background);
    c.print_at(1, 27, " Zephrin - appointment book ");
}

// Blanks columns 2 to 79 first so that no tail of a longer message stays, leaving the frame at 1
// and 80 intact. Text starts at column 3 and is cut to 76 characters, so it ends at column 78 at
// the latest.
void show_message(qt::Machine& m, const Zephrin& s, std::string_view text) {
    m.console.color(s.colours.names, s.colours.background);
    m.console.print_at(kMessageRow, 2, std::string(78, ' '));
    m.console.print_at(kMessageRow, 3, std::string(text.substr(0, 76)));
}

void refuse(qt::Machine& m) { m.tone(580, 1); }

bool is_extended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

// Gives 0 for an ordinary key, so a caller can compare scan codes without testing the key's kind
// first.
int scan_code(const std::string& key) { return is_extended(key) ? static_cast<unsigned char>(key[1]) : 0; }

std::optional<Click> mouse_press(qt::Machine& m, int button) {
    qt::MouseRegisters r = m.mouse.call(5, button);
    if (r.bx == 0) return std::nullopt;
    // Mouse positions count 8 units to a cell from 0, text cells from 1: dx 40 and cx 96 give row
    // 6, column 13.
    return Click{r.dx / 8 + 1, r.cx / 8 + 1};
}

// The keyboard is asked first, so a press that arrives together with a key waits for the next
// call.
Event wait_event(qt::Machine& m) {
    while (true) {
        m.pass_until_input();
        std::string key = m.inkey();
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

// On Escape the result still carries the edited text, so callers must check end before using it.
// The width must be at least 1.
FieldResult edit_field(qt::Machine& m, const Zephrin& s, int row, int column, std::size_t width,
                       std::string text) {
    if (text.size() > width) text.resize(width);
    while (true) {
        m.console.color(s.colours.names, s.colours.background);
        m.console.print_at(row, column, qt::fit_field(text, width));
        // A full field keeps the cursor on its last cell: column 28 and width 10 give 37, not 38.
        m.console.locate(row, column + static_cast<int>(std::min(text.size(), width - 1)), 1);
        std::string key = wait_key(m);
        if (key == "\r") return {FieldEnd::Enter, text};
        if (key == "\x1b") return {FieldEnd::Escape, text};
        if (key == "\x08") {
            if (!text.empty()) text.pop_back();
            continue;
        }
        // Two-character extended keys become 0 here and so fail the test below, which keeps arrows
        // and function keys out of the text.
        const unsigned char u = key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0;
        if (u >= 32 && u != 127 && u != 255 && text.size() < width) text += key;
    }
}

}  // namespace zephrin
