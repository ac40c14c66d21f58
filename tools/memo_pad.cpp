// The memo pad: ten lines of 32 characters in MEMO.PAD, shown in a box over
// the lower right of the menu screen, with the clock line and the hints in
// the menu's hint area. Opening it also switches off a reached alarm.
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

constexpr int kLines = 10;
constexpr std::size_t kLineWidth = 32;
constexpr int kFirstLineRow = 15;
constexpr int kLineColumn = 46;

qt::RecordFile memo_file(qt::Machine& m) {
    return qt::RecordFile(m.files, "MEMO.PAD",
                          qt::RecordLayout{kLineWidth, kLineWidth, kLineWidth, kLineWidth, kLineWidth, kLineWidth,
                                           kLineWidth, kLineWidth, kLineWidth, kLineWidth});
}

// The edge of the menu's hint area that the memo hints are written into.
void hint_area_edge(qt::Machine& m, const QtTools& s) {
    on_background(m, s, s.colours.border);
    m.console.print_at(18, 5, rep(205, 30) + chr(187) + " ");
    m.console.print_at(19, 35, chr(186) + " ");
    m.console.print_at(20, 35, chr(186) + " ");
    m.console.print_at(21, 35, chr(202));
}

void draw_box(qt::Machine& m, const QtTools& s) {
    const Colours& c = s.colours;
    on_background(m, s, c.border);
    m.console.print_at(12, 45, "     " + chr(201) + rep(205, 22) + chr(187) + "  ");
    m.console.print_at(13, 50, chr(186) + " --***{");
    text_at(m, s, 13, 58, c.names, "Memo Pad");
    text_at(m, s, 13, 66, c.border, "}***-- " + chr(186) + " ");
    on_background(m, s, c.general);
    for (int row = 14; row <= 25; ++row) m.console.print_at(row, 45, std::string(34, ' '));
    on_background(m, s, c.border);
    m.console.print_at(14, 45, rep(223, 35));
    for (int row = 14; row <= 25; ++row) {
        m.console.print_at(row, 44, chr(219));
        m.console.print_at(row, 79, chr(219));
    }
    m.console.print_at(25, 45, rep(220, 34));
    m.console.color(0, 0);
    for (int row = 15; row <= 25; ++row) m.console.print_at(row, 80, " ");
}

void show_alarm_message(qt::Machine& m, QtTools& s) {
    if (s.alarm_message == AlarmMessage::DateOff) text_at(m, s, 25, 50, s.colours.names, "Date alarm off ");
    if (s.alarm_message == AlarmMessage::TimeOff)
        text_at(m, s, 25, 50, s.colours.names, "Time alarm off " + s.old_alarm_time);
    s.alarm_message = AlarmMessage::None;
}

}  // namespace

void clock_line(qt::Machine& m, const QtTools& s) {
    m.console.cursor(false);
    text_at(m, s, 22, 6, s.colours.names, m.clock.time_text() + "  Computer Time               ");
    const bool caps_without_num = (m.bios.keyboard_flags() & 0x60) == 0x40;
    text_at(m, s, 22, 34, s.colours.numbers, caps_without_num ? "Cap" : "   ");
}

Next memo_open(qt::Machine& m, QtTools& s) {
    switch_off_reached_alarms(m, s);
    hint_area_edge(m, s);
    clock_line(m, s);
    return Next::MemoShow;
}

Next memo_show(qt::Machine& m, QtTools& s) {
    qt::RecordFile pad = memo_file(m);
    s.pad_created_now = false;
    if (pad.count() == 0) {
        s.new_pad = true;
        s.pad_created_now = true;
        pad.write_raw(1, std::string(kLines * kLineWidth, ' '));
    }
    const qt::Record lines = pad.read(1);
    if (!s.frame_drawn) {
        s.frame_drawn = true;
        draw_box(m, s);
    }
    show_alarm_message(m, s);
    for (int i = 1; i <= kLines; ++i) text_at(m, s, kFirstLineRow + i - 1, kLineColumn, s.colours.names, lines[i - 1]);
    if (s.new_pad) {
        text_at(m, s, 15, 46, s.colours.names, "Welcome to the Quintrel");
        text_at(m, s, 22, 46, s.colours.names, "Press ESC to return");
        // Only the pad's creation marks the alarm as a date alarm: a time
        // alarm set later in this run must survive the pad being shown again.
        if (s.pad_created_now) {
            qt::MemoAlarm alarm = qt::files::read_memo_alarm(m.files);
            alarm.kind = "D";
            qt::files::write_memo_alarm(m.files, alarm);
        }
    }
    return edit_memo_line(s, 1);
}

Next edit_memo_line(QtTools& s, int k) {
    s.editor = EditorState{};
    s.editor.line_number = k;
    s.editor.row = kFirstLineRow + k - 1;
    s.editor.column = kLineColumn;
    s.editor.max_length = static_cast<int>(kLineWidth);
    return Next::LineEditor;
}

void store_memo_line(qt::Machine& m, int k, const std::string& text) {
    qt::RecordFile pad = memo_file(m);
    qt::Record lines = pad.read(1);
    lines[static_cast<std::size_t>(k - 1)] = qt::fit_field(text, kLineWidth);
    pad.write(1, lines);
}

}  // namespace qttools
