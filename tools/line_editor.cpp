// The line editor of the memo lines, the alarm's date and time entries and
// the assisted add's name entry: one key at a time, with the memo pad's
// hints and clock counted while no key comes, and a left click that leaves
// qttools at once.
#include "platform/devices/keyboard.h"
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

constexpr int kBackspace = 8, kEnter = 13, kEsc = 27;
constexpr int kAltQ = qt::scan::kAltQ, kAltA = qt::scan::kAltA;
constexpr int kLastMemoLine = 10;

// Counts one pass of the hints and the clock; shows them when due.
void count_hints(qt::Machine& m, QtTools& s) {
    if (s.hint_suppress) return;
    ++s.hint_counter;
    if (++s.clock_counter >= 1900) {
        s.clock_counter = 0;
        clock_line(m, s);
    }
    const Colours& c = s.colours;
    if (s.hint_counter == 6300) {
        m.console.cursor(false);
        text_at(m, s, 19, 6, c.general, " Use ALT-A to set the alarm  ");
        text_at(m, s, 20, 6, c.names, " Use BACKSPACE to erase  ");
        on_background(m, s, 15);
        m.console.print(chr(17) + chr(254) + "  ");
    }
    if (s.hint_counter == 11500) {
        text_at(m, s, 19, 6, c.names, "Press ENTER to move down one ");
        text_at(m, s, 20, 6, c.general, "     Press ESC when done    ");
        s.hint_counter = 0;
    }
}

// The passes ahead before the hints or the clock are due.
qt::QuietPasses hint_quiet_passes(const QtTools& s) {
    qt::QuietPasses quiet;
    if (s.hint_suppress) return quiet;
    quiet.act_at(1900 - s.clock_counter);
    quiet.count_reaches(s.hint_counter, 6300);
    quiet.count_reaches(s.hint_counter, 11500);
    return quiet;
}

// The passes slept through, counted as count_hints would have.
void count_quiet_hint_passes(QtTools& s, long passes) {
    if (s.hint_suppress || passes <= 0) return;
    s.hint_counter += passes;
    s.clock_counter += passes;
}

void place_cursor(qt::Machine& m, const EditorState& e) {
    if (e.column >= 1 && e.column <= qt::kScreenColumns) m.console.locate(e.row, e.column, 1);
}

// The code the editor acts on, or nothing for a key it refuses: a plain
// character from 8 to 127, or the extended keys ALT-Q, ALT-A and code 0.
std::optional<int> accepted_code(const std::string& key) {
    if (key.size() == 1) {
        const int code = static_cast<unsigned char>(key[0]);
        if (code >= 8 && code <= 127) return code;
        return std::nullopt;
    }
    const int scan = static_cast<unsigned char>(key[1]);
    if (scan == 0) return 0;
    if (scan == kAltQ) return 16 + 256;  // types character 16
    if (scan == kAltA) return kAltA + 256;
    return std::nullopt;
}

void backspace(qt::Machine& m, QtTools& s) {
    EditorState& e = s.editor;
    s.separator_suppress = e.is_date_or_time();
    --e.entry_position;
    --e.column;
    if (!e.entry_text.empty()) e.entry_text.pop_back();
    if (e.column >= 1) text_at(m, s, e.row, e.column, s.colours.names, " ");
    if (e.entry_position == 0) {
        m.beep();
        ++e.entry_position;
        ++e.column;
    }
}

void type_character(qt::Machine& m, QtTools& s, char character) {
    EditorState& e = s.editor;
    if (e.entry_position == e.max_length + 1) {
        m.beep();
        return;
    }
    if (e.column <= qt::kScreenColumns) text_at(m, s, e.row, e.column, s.colours.names, std::string(1, character));
    e.entry_text += character;
    ++e.entry_position;
    ++e.column;
}

// The template of the date and time entries already shows the separators;
// they are only added to the entry text.
void add_separator(QtTools& s) {
    EditorState& e = s.editor;
    if (s.separator_suppress || !e.is_date_or_time()) return;
    if (e.entry_position != 3 && e.entry_position != 6) return;
    e.entry_text += e.line_number == kDateEntryLine ? '-' : ':';
    ++e.entry_position;
    ++e.column;
}

Next next_memo_line(QtTools& s) {
    const int k = s.editor.line_number;
    if (k >= kLastMemoLine) return Next::MemoShow;
    return edit_memo_line(s, k + 1);
}

Next enter(qt::Machine& m, QtTools& s) {
    const EditorState& e = s.editor;
    if (e.is_date_or_time()) return Next::AlarmEntered;
    if (s.name_entry) return Next::NameEntered;
    if (e.entry_position > 1) store_memo_line(m, e.line_number, e.entry_text);
    return next_memo_line(s);
}

Next escape(qt::Machine& m, QtTools& s) {
    if (s.editor.entry_position > 1) store_memo_line(m, s.editor.line_number, s.editor.entry_text);
    return Next::MemoExit;
}

}  // namespace

Next line_editor(qt::Machine& m, QtTools& s) {
    while (true) {
        place_cursor(m, s.editor);
        std::string key;
        while (true) {
            key = m.inkey();
            if (left_presses(m) == 1) return Next::MemoExit;
            count_hints(m, s);
            place_cursor(m, s.editor);
            if (!key.empty()) break;
            count_quiet_hint_passes(s, m.pass(hint_quiet_passes(s)));
        }
        const std::optional<int> code = accepted_code(key);
        if (!code) {
            m.beep();
            continue;
        }
        const bool in_date_or_time = s.editor.is_date_or_time();
        switch (*code) {
        case kBackspace: backspace(m, s); break;
        case kEnter: return enter(m, s);
        case kEsc:
            // The name entry is given up like the list it came from; in the
            // date and time entries ESC is an ordinary character.
            if (in_date_or_time) {
                type_character(m, s, static_cast<char>(kEsc));
                break;
            }
            if (s.name_entry) return Next::MemoExit;
            return escape(m, s);
            break;
        case kAltA + 256:
            // An alarm entry does not start another one over itself.
            if (in_date_or_time) {
                m.beep();
                continue;
            }
            return Next::AlarmQuestion;
        case 16 + 256: type_character(m, s, static_cast<char>(16)); break;
        default: type_character(m, s, static_cast<char>(*code)); break;
        }
        add_separator(s);
    }
}

}  // namespace qttools
