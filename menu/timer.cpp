// The timer: the three prompts that set it, the check at the loop head and
// at every clock refresh, the two ways it fires (a menu entry through the
// launch path, or the saved DOS command list for 250), and its disarming.
#include "menu/timer.h"

#include "menu/launch.h"
#include "menu/main_screen.h"
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "platform/devices/date_text.h"
#include "platform/machine/machine.h"
#include "platform/machine/record_file.h"

namespace qtmenu {

namespace {

constexpr int kPromptRow = 22;
constexpr const char* kArmedFlagFile = "QTL.9";
// The whole start date as typed (QTL.3 keeps only its first eight
// characters, which end in the first two digits of the year).
constexpr const char* kStartDateFile = "TIMEDATE.QTL";
const qt::RecordLayout kStartDateLayout{10};
constexpr std::size_t kCutDateWidth = 8;

void prompt(qt::Machine& m, QtMenu& s, const std::string& message, const std::string& question) {
    on_background(m, s, s.colours.text);
    m.console.print_at(8, 6, message);
    m.console.print_at(kPromptRow, 6, question);
}

std::string read_armed_flag(qt::Machine& m) {
    return qt::RecordFile(m.files, kArmedFlagFile, qt::RecordLayout{1}).read(1)[0];
}

void write_armed_flag(qt::Machine& m, const std::string& flag) {
    qt::RecordFile(m.files, kArmedFlagFile, qt::RecordLayout{1}).write(1, qt::Record{{flag}});
}

void write_start_date(qt::Machine& m, const std::string& date) {
    qt::RecordFile(m.files, kStartDateFile, kStartDateLayout).write(1, qt::Record{{date}});
}

// The start date to compare: the whole date of TIMEDATE.QTL when it is the
// one QTL.3 was cut from, else QTL.3's own eight characters.
std::string start_date_of(qt::Machine& m, const qt::TimerRecord& record) {
    const std::string whole = qt::RecordFile(m.files, kStartDateFile, kStartDateLayout).read(1)[0];
    if (qt::fit_field(whole, kCutDateWidth) == qt::fit_field(record.start_date, kCutDateWidth) &&
        !qt::trim_blanks(whole).empty())
        return whole;
    return record.start_date;
}

// The timer fires for a menu entry: the pending-launch record tells the
// launch path to take the number without asking.
Next fire_for_entry(qt::Machine& m, QtMenu& s, long n) {
    qt::files::write_pending_launch(m.files, {"1", "1", qt::number_text(static_cast<double>(n))});
    return launch_prompt(m, s);
}

std::optional<Next> fire_for_spooler(qt::Machine& m, QtMenu& s) {
    s.timer_disarm_request = true;
    read_timer(m, s);
    if (s.spooler_flag != 1) return std::nullopt;
    s.spooler_flag = 0;
    return run_saved_commands(m, s);
}

Next ask_date(qt::Machine& m, QtMenu& s) {
    prompt(m, s, "Todays date " + m.clock.date_text(),
           "Enter Date (            ) Format=MM-DD-YYYY .. ENTER=Today");
    return start_editor(s, 19, context::kTimerDate, 10);
}

Next ask_number(qt::Machine& m, QtMenu& s) {
    clear_prompt_line(m, s);
    prompt(m, s, "Enter # <250> to time the DOS Spooler", "Enter # of program to run:");
    return start_editor(s, 33, context::kTimerProgram, 3);
}

Next store_timer(qt::Machine& m, QtMenu& s) {
    const std::string number = qt::trim_blanks(s.editor.entry_text);
    qt::files::write_timer(m.files, {s.timer.typed_time, s.timer.typed_date, number});
    write_start_date(m, s.timer.typed_date);
    write_armed_flag(m, "2");
    qt::files::write_pending_launch(m.files, {"0", "1", " 0"});
    return Next::MenuInit;
}

}  // namespace

bool timer_due(const TimerState& timer, const std::string& date_text, const std::string& time_text) {
    return qt::date_text::moment_reached(date_text, time_text, timer.start_date, timer.record.start_time);
}

void read_timer(qt::Machine& m, QtMenu& s) {
    if (s.timer_disarm_request) {
        disarm_timer(m, s);
        return;
    }
    s.timer.record = qt::files::read_timer(m.files);
    s.timer.start_date = start_date_of(m, s.timer.record);
}

void disarm_timer(qt::Machine& m, QtMenu& s) {
    if (!s.timer_disarm_request) return;
    s.timer.record = qt::files::disarmed_timer();
    s.timer.start_date = s.timer.record.start_date;
    qt::files::write_timer(m.files, s.timer.record);
    write_start_date(m, "");
    s.timer_disarm_request = false;
}

std::optional<Next> timer_check(qt::Machine& m, QtMenu& s) {
    read_timer(m, s);
    if (!timer_due(s.timer, m.clock.date_text(), m.clock.time_text())) return std::nullopt;
    const long n = qt::numeric_int(s.timer.record.program);
    if (n == kSpoolerTimerNumber) return fire_for_spooler(m, s);
    return fire_for_entry(m, s, n);
}

Next timer_launch_failed(qt::Machine& m, QtMenu& s) {
    // A timer whose own launch failed is disarmed too, whatever QTL.9 holds:
    // left armed and due, it would fire again at once, for ever.
    const bool timer_launch = qt::files::read_pending_launch(m.files).pending == "1";
    const bool armed = read_armed_flag(m) == "2";
    if (armed) write_armed_flag(m, "0");
    if (armed || timer_launch) {
        s.timer_disarm_request = true;
        read_timer(m, s);
    }
    return Next::MenuInit;
}

Next set_timer(qt::Machine& m, QtMenu& s) {
    clear_prompt_line(m, s);
    clear_message_line(m, s);
    prompt(m, s, "Time now " + m.clock.time_text(), "Enter Time (          ) Format=HH:MM:SS .. ENTER=Now");
    return start_editor(s, 19, context::kTimerTime, 8);
}

Next timer_prompt_entered(qt::Machine& m, QtMenu& s, int context_code) {
    const std::string& typed = s.editor.entry_text;
    switch (context_code) {
    case context::kTimerTime:
        s.timer.typed_time = typed.empty() ? m.clock.time_text() : typed;
        return ask_date(m, s);
    case context::kTimerDate:
        s.timer.typed_date = typed.empty() ? m.clock.date_text() : typed;
        return ask_number(m, s);
    default: return store_timer(m, s);
    }
}

}  // namespace qtmenu
