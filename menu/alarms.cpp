// The alarms that ring while the main screen waits: the hourly appointment
// alarms flagged in ALARMS.QTL by the appointment book, the memo alarm that
// the memo pad sets in QTL.4, and the switch in QTL.1 that silences them.
#include "menu/clock.h"
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/quiet_passes.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/devices/date_text.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

struct AppointmentHour {
    const char* starts;  // time text at which the hour begins
    int announced;       // the hour number the message gives
};
constexpr AppointmentHour kAppointmentHours[11] = {
    {"08:00", 8}, {"09:00", 9}, {"10:00", 10}, {"11:00", 11}, {"12:00", 12}, {"13:00", 1},
    {"14:00", 2}, {"15:00", 3}, {"16:00", 4}, {"17:00", 5},   {"18:00", 6},
};

bool alarm_sound_off(const QtMenu& s) { return qt::numeric_int(s.preferences.alarm_sound) == 1; }

int beep_threshold(const QtMenu& s) { return s.at_class ? 1425 : 500; }

void show_announcement(qt::Machine& m, QtMenu& s) {
    const CursorKept cursor(m);
    on_background(m, s, s.colours.names);
    m.console.print_at(8, 6, qt::number_text(s.clock.announced_hour) + " " + "O'Clock appointment alarm ");
}

void announce_appointment(qt::Machine& m, QtMenu& s) {
    if (s.description_state == 2) return;
    ++s.clock.announced_per_pass;
    show_announcement(m, s);
    s.clock.beep_counter += 1;
    if (s.clock.beep_counter == static_cast<float>(s.clock.beep_threshold)) {
        s.clock.beep_counter = 0;
        if (!alarm_sound_off(s)) {
            m.tone(2400, 1);
            m.tone(3400, 2);
        }
    }
}

void memo_alarm_signal(qt::Machine& m, QtMenu& s) {
    {
        const CursorKept cursor(m);
        m.console.color(30, m.console.background());
        m.console.print_at(8, 55, "Memo Alarm");
        m.console.color_foreground(s.colours.names);
    }
    if (!alarm_sound_off(s)) {
        m.tone(100, 1);
        m.tone(251, 1);
    }
}

}  // namespace

std::optional<Next> appointment_alarm_check(qt::Machine& m, QtMenu& s) {
    s.clock.beep_threshold = beep_threshold(s);
    const std::string now = m.clock.time_text();
    for (std::size_t k = 0; k < std::size(kAppointmentHours); ++k) {
        if (k >= s.appointment_flags.size() || s.appointment_flags[k] != 'Y') continue;
        if (!qt::date_text::time_reached(now, kAppointmentHours[k].starts)) continue;
        s.clock.announced_hour = kAppointmentHours[k].announced;
        announce_appointment(m, s);
    }
    return std::nullopt;
}

void appointment_quiet_passes(qt::Machine& m, const QtMenu& s, qt::QuietPasses& quiet) {
    // The hours reached change, and the check stops at 18:30, only as the
    // minute turns.
    if (s.appointment_flags.substr(0, std::size(kAppointmentHours)).find('Y') != std::string::npos)
        quiet.act_at(m.clock.passes_until(m.clock.next_minute()));
    if (s.clock.announced_per_pass > 0)
        quiet.count_reaches(s.clock.beep_counter, beep_threshold(s), s.clock.announced_per_pass);
}

void count_appointment_quiet_passes(qt::Machine& m, QtMenu& s, long passes) {
    if (s.clock.announced_per_pass == 0) return;
    s.clock.beep_counter += static_cast<float>(passes * s.clock.announced_per_pass);
    // Each quiet pass wrote the same announcements again, the last one
    // last: the cells are as they were, the colour is where that one leaves
    // it.
    show_announcement(m, s);
}

std::optional<Next> memo_date_check(qt::Machine& m, QtMenu& s) {
    s.clock.memo_alarm = qt::files::read_memo_alarm(m.files);
    if (s.clock.memo_alarm.kind == "T") {
        s.clock.memo_armed = true;
    } else if (qt::date_text::date_reached(m.clock.date_text(), s.clock.memo_alarm.date)) {
        s.clock.memo_armed = true;
        memo_alarm_signal(m, s);
    }
    return std::nullopt;
}

std::optional<Next> memo_time_check(qt::Machine& m, QtMenu& s) {
    if (s.clock.memo_armed && qt::date_text::time_reached(m.clock.time_text(), s.clock.memo_alarm.time))
        memo_alarm_signal(m, s);
    return std::nullopt;
}

void toggle_alarm_sound(qt::Machine& m, QtMenu& s) {
    s.pass_counter = 0;
    s.description_state = 2;
    clear_message_line(m, s);
    s.idle_count = 0;
    on_background(m, s, s.colours.text);
    int flag = 1;
    if (alarm_sound_off(s)) {
        m.tone(1580, 4);
        m.console.print_at(8, 6, "Alarm Sound ON");
        flag = 0;
    } else {
        m.console.print_at(8, 6, "Alarm Sound OFF");
    }
    s.preferences.alarm_sound = qt::number_text(flag);
    qt::Preferences stored = qt::files::read_preferences(m.files);
    stored.alarm_sound = s.preferences.alarm_sound;
    qt::files::write_preferences(m.files, stored);
}

}  // namespace qtmenu
