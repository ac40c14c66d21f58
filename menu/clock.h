// The clock and the alarms of the main screen: the time and the date with
// the weekday, the clock adjustment by clicks, the hourly appointment alarms
// of ALARMS.QTL and the memo alarm of QTL.4.
#pragma once
#include <string>

#include "platform/machine/shared_files.h"

namespace qtmenu {

// The alarms' run state; a menu initialisation without reset keeps it.
struct ClockState {
    bool memo_armed = false;
    qt::MemoAlarm memo_alarm;        // QTL.4 as the last memo date check read it
    float beep_counter = 0;          // announcements since the last alarm tone
    int beep_threshold = 1425;       // 1425 AT class, 500 PC class: the tone's pace
    int announced_hour = 0;
    // Announcements the last idle pass made (one for each appointment hour
    // reached): a quiet pass makes as many.
    int announced_per_pass = 0;
};

// The clock field's text for a time text: "9:05a", "12:40p".
std::string clock_text(const std::string& time_text);
// The date line for a date text, weekday by Zeller's congruence: "Wed Mar 5".
std::string weekday_name(const std::string& date_text);
std::string month_name(const std::string& date_text);
// The TIME command lines of a click on the hours or the minutes (+1 or -1).
std::string hour_command(const std::string& time_text, int delta);
std::string minute_command(const std::string& time_text, int delta);

}  // namespace qtmenu
