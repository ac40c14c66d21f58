// qttools' start and driver loop: the mode letter in QTL.19 picks the tool,
// every entry point returns the next one here, and the tool's error trap
// (format menu and assisted add only) decides where a failure leads. Every
// way out writes "M" into QTL.19, so that qtmenu's next plain start of
// qttools opens the memo pad.
#include "tools/qttools.h"

#include "platform/devices/error.h"
#include "platform/machine/shared_files.h"
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

Next step(qt::Machine& m, QtTools& s, Next next) {
    switch (next) {
    case Next::MemoOpen: return memo_open(m, s);
    case Next::MemoShow: return memo_show(m, s);
    case Next::LineEditor: return line_editor(m, s);
    case Next::AlarmQuestion: return alarm_question(m, s);
    case Next::AlarmEntered: return alarm_entered(m, s);
    case Next::FormatStart: return format_start(m, s);
    case Next::FormatWarning: return format_warning(m, s);
    case Next::SpecialFormats: return special_formats(m, s);
    case Next::Format: return format_disk(m, s);
    case Next::DriveQuestion: return drive_question(m, s);
    case Next::Search: return search_drive(m, s);
    case Next::ListScreen: return list_screen(m, s);
    case Next::ListStart: return list_start(m, s);
    case Next::ListFill: return list_fill(m, s);
    case Next::ListWait: return list_wait(m, s);
    case Next::ListKeys: return list_keys(m, s);
    case Next::AddDialog: return add_dialog(m, s);
    case Next::NameEntered: return name_entered(m, s);
    case Next::HelpScreen: return help_screen(m, s);
    case Next::MemoExit: return memo_exit(m, s);
    case Next::MenuExit: return menu_exit(m, s);
    case Next::End: break;
    }
    return Next::End;
}

// The scheme's entries as qttools uses them. An empty QTL.18 gives colour 0
// throughout; an entry the console cannot show takes the scheme's default,
// so that a damaged file still leaves the tools usable.
Colours read_colours(qt::Machine& m) {
    bool has_record = false;
    const qt::ColourScheme read = qt::files::read_colour_scheme(m.files, &has_record);
    if (!has_record) return Colours{};
    const qt::ColourScheme defaults;
    auto within = [](int value, int high, int fallback) { return value >= 0 && value <= high ? value : fallback; };
    Colours c;
    c.background = within(read.background, 15, defaults.background);
    c.text = within(read.text, 31, defaults.text);
    c.numbers = within(read.numbers, 31, defaults.numbers);
    c.names = within(read.names, 31, defaults.names);
    c.general = within(read.general, 31, defaults.general);
    c.border = within(read.border, 31, defaults.border);
    return c;
}

Next start_up(qt::Machine& m, QtTools& s) {
    m.mouse.call(0);
    m.mouse.call(5, 0);
    s.hint_counter = 11499;
    s.start_path = m.files.current_path();
    s.colours = read_colours(m);
    const std::string mode = qt::files::read_qttools_mode(m.files);
    switch (mode.empty() ? ' ' : mode[0]) {
    case 'F': s.mode = Mode::Format; return Next::FormatStart;
    case 'H': s.mode = Mode::Assist; return Next::DriveQuestion;
    case 'N': s.mode = Mode::Help; return Next::HelpScreen;
    default: s.mode = Mode::Memo; return Next::MemoOpen;
    }
}

void leave_mode_letter(qt::Machine& m, const QtTools& s) {
    back_to_start_drive(m, s);
    qt::files::write_qttools_mode(m.files, "M");
}

void leave_mode_letter_if_possible(qt::Machine& m, const QtTools& s) {
    try {
        leave_mode_letter(m, s);
    } catch (const qt::BasicError&) {
    }
}

// A memo line or pad that could not be written (a full disk) is said at
// the foot of the pad, and the pad is shown as it stands in its file; a pad
// that cannot even be shown is left after the notice.
Next memo_not_saved(qt::Machine& m, const QtTools& s, Next failed, const qt::BasicError& error) {
    text_at(m, s, 25, 50, s.colours.names, qt::not_saved_text(error.number()));
    if (failed == Next::LineEditor) return Next::MemoShow;
    m.wait_seconds(3);
    return Next::MemoExit;
}

// The trap of the format menu and of the assisted add, and the memo pad's
// notice of a write that failed; help mode has none, and an exit that
// fails ends qttools. A drive question that fails itself is not asked
// again, which could go on for ever.
std::optional<Next> trapped(qt::Machine& m, const QtTools& s, Next failed, const qt::BasicError& error) {
    if (failed == Next::MemoExit || failed == Next::MenuExit) return Next::End;
    switch (s.mode) {
    case Mode::Format: return Next::MenuExit;
    case Mode::Assist:
        return asks_drive_again(error.number()) && failed != Next::DriveQuestion ? Next::DriveQuestion
                                                                                 : Next::MemoExit;
    case Mode::Memo:
        if (error.number() == qt::err::kDiskFull && (failed == Next::LineEditor || failed == Next::MemoShow))
            return memo_not_saved(m, s, failed, error);
        break;
    case Mode::Help: break;
    }
    return std::nullopt;
}

}  // namespace

void back_to_start_drive(qt::Machine& m, const QtTools& s) {
    if (!s.start_path.empty() && m.files.current_drive() != s.start_path[0])
        m.files.set_current_drive(s.start_path[0]);
}

Next memo_exit(qt::Machine& m, QtTools& s) {
    leave_mode_letter(m, s);
    return Next::End;
}

Next menu_exit(qt::Machine& m, QtTools& s) {
    leave_mode_letter(m, s);
    m.run_in_place("QTMENU.EXE");
    return Next::End;
}

int run(qt::Machine& m) {
    QtTools s;
    Next next = start_up(m, s);
    while (next != Next::End) {
        const Next current = next;
        try {
            next = step(m, s, current);
        } catch (const qt::BasicError& error) {
            if (auto where = trapped(m, s, current, error)) {
                next = *where;
                continue;
            }
            // The failure ends qttools with its message; the mode letter is
            // still left as every exit leaves it.
            leave_mode_letter_if_possible(m, s);
            throw;
        } catch (const qt::TerminalClosed&) {
            leave_mode_letter_if_possible(m, s);
            throw;
        }
    }
    return 0;
}

}  // namespace qttools
