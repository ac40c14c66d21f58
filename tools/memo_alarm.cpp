// The memo alarm in QTL.4: the check that switches off a reached date or
// time when the pad opens, and ALT-A, which sets a date or a time alarm
// through the line editor. Dates are judged in time order (an alarm for
// 01-15-2027 has not come on 12-20-2026); the disarmed values "13-31-2000"
// and "99:99:99" never come, and a blank one has come at once.
#include <optional>

#include "platform/error.h"
#include "platform/shared_files.h"
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

constexpr const char* kDateOff = "13-31-2000";
constexpr const char* kTimeOff = "99:99:99";

bool digits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

int number_at(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

std::string_view without_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// "MM-DD-YYYY" as a number that grows with time, or nothing.
std::optional<long> date_order(std::string_view text) {
    text = without_blanks(text);
    if (text.size() != 10 || !digits(text, 0, 2) || !digits(text, 3, 2) || !digits(text, 6, 4)) return std::nullopt;
    if ((text[2] != '-' && text[2] != '/') || text[5] != text[2]) return std::nullopt;
    const int month = number_at(text, 0, 2), day = number_at(text, 3, 2), year = number_at(text, 6, 4);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return (static_cast<long>(year) * 100 + month) * 100 + day;
}

// "HH:MM:SS", "H:MM:SS", "HH:MM" or "H:MM" as seconds of the day, or nothing.
std::optional<long> time_order(std::string_view text) {
    text = without_blanks(text);
    const std::size_t hour_digits = text.find(':');
    if (hour_digits != 1 && hour_digits != 2) return std::nullopt;
    if (!digits(text, 0, hour_digits) || !digits(text, hour_digits + 1, 2)) return std::nullopt;
    std::size_t end = hour_digits + 3;
    int second = 0;
    if (text.size() > end) {
        if (text[end] != ':' || !digits(text, end + 1, 2)) return std::nullopt;
        second = number_at(text, end + 1, 2);
        end += 3;
    }
    if (text.size() != end) return std::nullopt;
    const int hour = number_at(text, 0, hour_digits), minute = number_at(text, hour_digits + 1, 2);
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return (hour * 60L + minute) * 60L + second;
}

// The entry of the date or time alarm, its template on row 25 of the box.
Next start_alarm_entry(qt::Machine& m, ToolsState& s, bool date) {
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

bool memo_date_reached(std::string_view alarm_date, std::string_view today) {
    if (without_blanks(alarm_date) == kDateOff) return false;
    const auto alarm = date_order(alarm_date);
    const auto now = date_order(today);
    if (alarm && now) return *now >= *alarm;
    return today >= alarm_date;
}

bool memo_time_reached(std::string_view alarm_time, std::string_view now_text) {
    if (without_blanks(alarm_time) == kTimeOff) return false;
    const auto alarm = time_order(alarm_time);
    const auto now = time_order(now_text);
    if (alarm && now) return *now >= *alarm;
    return now_text >= alarm_time;
}

void switch_off_reached_alarms(qt::Machine& m, ToolsState& s) {
    s.alarm_record_open = true;
    qt::MemoAlarm alarm = qt::files::read_memo_alarm(m.files);
    if (memo_date_reached(alarm.date, m.clock.date_text())) {
        s.alarm_message = AlarmMessage::DateOff;
        alarm.date = kDateOff;
        qt::files::write_memo_alarm(m.files, alarm);
    }
    if (memo_time_reached(alarm.time, m.clock.time_text())) {
        s.alarm_message = AlarmMessage::TimeOff;
        s.old_alarm_time = alarm.time;
        alarm.kind = "D";
        alarm.time = kTimeOff;
        qt::files::write_memo_alarm(m.files, alarm);
    }
}

Next alarm_question(qt::Machine& m, ToolsState& s) {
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

Next alarm_entered(qt::Machine& m, ToolsState& s) {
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
