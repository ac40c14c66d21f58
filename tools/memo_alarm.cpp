// The memo alarm in QTL.4: the check that switches off a reached date or
// time when the pad opens, and ALT-A, which sets a date or a time alarm
// through the line editor. Dates are judged in time order (an alarm for
// 01-15-2027 has not come on 12-20-2026); the disarmed values "13-31-2000"
// and "99:99:99" never come, and a blank one has come at once.
#include "platform/devices/date_text.h"
#include "platform/devices/error.h"
#include "platform/machine/shared_files.h"
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

constexpr const char* kDateOff = "13-31-2000";
constexpr const char* kTimeOff = "99:99:99";

// The entry of the date or time alarm, its template on row 25 of the box.
Next start_alarm_entry(qt::Machine& m, QtTools& s, bool date) {
    const Colours& c = s.colours;
    s.hint_suppress = true;
    text_at(m, s, 19, 6, c.numbers, "Tap ENTER after setting alarm");
    if (!date) m.console.cursor(false);
    text_at(m, s, 20, 6, c.general, date ? "  Date format = MM-DD-YYYY  " : "   Time format = HH:MM:SS    ");
    text_at(m, s, 25, 50, c.text, "{");
    on_background(m, s, c.numbers);
    m.console.print(date ? "Set Date     -  -    " : "Set Time     :  :    ");
    on_background(m, s, c.text);
    m.console.print("}");
    s.editor = EditorState{};
    s.editor.line_number = date ? kDateEntryLine : kTimeEntryLine;
    s.editor.row = 25;
    s.editor.column = 62;
    s.editor.max_length = date ? 10 : 8;
    return Next::LineEditor;
}

}  // namespace

void switch_off_reached_alarms(qt::Machine& m, QtTools& s) {
    s.alarm_record_open = true;
    qt::MemoAlarm alarm = qt::files::read_memo_alarm(m.files);
    if (qt::date_text::date_reached(m.clock.date_text(), alarm.date)) {
        s.alarm_message = AlarmMessage::DateOff;
        alarm.date = kDateOff;
        qt::files::write_memo_alarm(m.files, alarm);
    }
    if (qt::date_text::time_reached(m.clock.time_text(), alarm.time)) {
        s.alarm_message = AlarmMessage::TimeOff;
        s.old_alarm_time = alarm.time;
        alarm.kind = "D";
        alarm.time = kTimeOff;
        qt::files::write_memo_alarm(m.files, alarm);
    }
}

Next alarm_question(qt::Machine& m, QtTools& s) {
    const Colours& c = s.colours;
    s.saved_editor = s.editor;
    m.beep();
    text_at(m, s, 19, 6, c.text, "  Enter (");
    on_background(m, s, c.names);
    m.console.print("T");
    on_background(m, s, c.text);
    m.console.print(")ime or (");
    on_background(m, s, c.names);
    m.console.print("D");
    on_background(m, s, c.text);
    m.console.print(")ate     ");
    m.console.cursor(false);
    m.console.print_at(20, 6, std::string(29, ' '));
    while (true) {
        const std::string key = wait_key(m);
        if (key == "T" || key == "t") return start_alarm_entry(m, s, false);
        if (key == "D" || key == "d") return start_alarm_entry(m, s, true);
        if (key == "\x1b") {
            s.editor = s.saved_editor;
            return Next::LineEditor;
        }
        m.beep();
    }
}

Next alarm_entered(qt::Machine& m, QtTools& s) {
    const Colours& c = s.colours;
    const bool date = s.editor.line_number == kDateEntryLine;
    // The assisted add shares the line editor but never opened QTL.4.
    if (!s.alarm_record_open) qt::raise_error(qt::err::kBadFileNumber, "QTL.4");
    qt::MemoAlarm alarm = qt::files::read_memo_alarm(m.files);
    if (date) {
        m.beep();
        alarm.date = s.editor.entry_text;
        alarm.kind = "D";
    } else {
        alarm.time = s.editor.entry_text;
        alarm.kind = "T";
    }
    qt::files::write_memo_alarm(m.files, alarm);
    s.hint_counter = 11450;
    text_at(m, s, 25, 50, c.border, rep(220, 25));
    m.beep();
    text_at(m, s, 14, 69, c.numbers, "{ ");
    on_background(m, s, c.text);
    m.console.print(chr(14));
    on_background(m, s, c.numbers);
    m.console.print(" SET }");
    s.editor = s.saved_editor;
    s.hint_suppress = false;
    return Next::LineEditor;
}

}  // namespace qttools
