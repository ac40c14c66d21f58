// The prompt line editor on row 22: reads keys until one is accepted, edits
// the entry (Backspace, the maximum length), and on Enter or Esc goes on to
// the place the caller's context code names.
#include "menu/prompt_editor.h"

#include "menu/launch.h"
#include "menu/main_screen.h"
#include "menu/manual_add.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "menu/utilities.h"
#include "menu/spooler.h"
#include "menu/timer.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kBackspace = 8, kEnter = 13, kEsc = 27;
constexpr int kPromptRow = 22;
constexpr int kF1Key = -1;  // F1, kept apart from a typed ";" (code 59)

// Reads keys (one pass per poll) until one is accepted; returns its code.
// F1 comes back (as kF1Key) only in the logo text, where it opens the ASCII
// chart; elsewhere it is refused like the other extended keys.
int read_accepted_key(qt::Machine& m, const EditorState& e) {
    while (true) {
        const std::string key = m.inkey();
        // A typed character that no key can carry is refused as any other.
        if (m.keyboard.take_refused()) refuse_beep(m);
        if (key.empty()) {
            m.pass_until_input();
            continue;
        }
        if (key.size() >= 2) {
            const int scan = static_cast<unsigned char>(key.back());
            if (scan == qt::scan::kF1 && e.context == context::kLogoText) return kF1Key;
        } else {
            const int code = static_cast<unsigned char>(key[0]);
            if (code >= kBackspace && code <= e.highest_code) return code;
        }
        refuse_beep(m);
    }
}

// Moves the cursor to the next character's column, keeping it shown or
// hidden as the last key left it.
void place_cursor(qt::Machine& m, const EditorState& e) {
    if (e.current_column <= qt::kScreenColumns) m.console.locate(kPromptRow, e.current_column);
}

void backspace(qt::Machine& m, QtMenu& s) {
    EditorState& e = s.editor;
    if (e.entry_text.empty()) {
        refuse_beep(m);
        return;
    }
    e.entry_text.pop_back();
    --e.current_column;
    --e.position;
    m.console.print_at(kPromptRow, e.current_column, " ");
    place_cursor(m, e);
}

void append(qt::Machine& m, QtMenu& s, int code) {
    EditorState& e = s.editor;
    if (e.position == e.max_length + 1 || e.current_column > qt::kScreenColumns) {
        refuse_beep(m);
        return;
    }
    if (e.context == context::kPasswordUnlock) {
        m.console.print_at(kPromptRow, e.current_column, "*");
        m.console.cursor(false);
    } else {
        on_background(m, s, e.context == context::kLogoText ? s.colours.text : s.colours.names);
        m.console.print_at(kPromptRow, e.current_column, chr(code));
        m.console.cursor(true);
    }
    e.entry_text.push_back(static_cast<char>(code));
    ++e.position;
    ++e.current_column;
    place_cursor(m, e);
}

Next escaped(qt::Machine& m, QtMenu& s) {
    switch (s.editor.context) {
    case context::kLogoText:
        on_background(m, s, s.colours.text);
        load_screen_image(m);
        setup_pointer(m);
        show_pointer(m);
        return logo_entry_escaped(m, s);
    case context::kPlaceNumber: return Next::MenuInit;
    case context::kPasswordNew:
    case context::kPasswordRepeat:
        // The password dialog's saved screen is not needed by the menu
        // initialisation, which draws the whole screen.
        discard_screen_image(m);
        return Next::MenuInit;
    case context::kSpoolerCommand:
        spooler_reset(m, s);
        return Next::MenuInit;
    case context::kPasswordUnlock: return password_entered(m, s, context::kPasswordUnlock);
    default: return exit_request(m, s);
    }
}

Next entered(qt::Machine& m, QtMenu& s) {
    const int c = s.editor.context;
    if (c == context::kLogoText) return logo_placement(m, s);
    if (c >= context::kPlaceNumber && c <= context::kName) return manual_add_entered(m, s, c);
    if (c == context::kLaunchNumber) return launch_number_entered(m, s);
    if (c == context::kPasswordNew || c == context::kPasswordRepeat || c == context::kPasswordUnlock)
        return password_entered(m, s, c);
    if (c == context::kSpoolerCommand) return spooler_prompt_entered(m, s);
    if (c == context::kTimerTime || c == context::kTimerDate || c == context::kTimerProgram)
        return timer_prompt_entered(m, s, c);
    // A context that no prompt answers draws the menu again.
    return Next::MenuInit;
}

}  // namespace

void refuse_beep(qt::Machine& m) { m.tone(580, 1); }

Next start_editor(QtMenu& s, int start_column, int context_code, int max_length) {
    EditorState& e = s.editor;
    e.start_column = start_column;
    e.context = context_code;
    e.max_length = max_length;
    e.entry_text.clear();
    e.position = 1;
    e.current_column = start_column;
    e.highest_code = context_code == context::kLogoText ? 238 : 127;
    return Next::Editor;
}

Next run_editor(qt::Machine& m, QtMenu& s) {
    EditorState& e = s.editor;
    m.console.locate(kPromptRow, e.start_column, 1);
    while (true) {
        const int code = read_accepted_key(m, e);
        if (code == kBackspace) {
            backspace(m, s);
        } else if (code == kF1Key) {
            ascii_chart(m, s);
            place_cursor(m, e);
        } else if (code == kEnter) {
            return entered(m, s);
        } else if (code == kEsc) {
            return escaped(m, s);
        } else {
            append(m, s, code);
        }
    }
}

}  // namespace qtmenu
