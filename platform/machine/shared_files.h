// Typed access to the record files that more than one program or subsystem
// reads or writes, each in the current directory (C:\QUINTREL while the
// programs run). Field widths are spelled here and nowhere else.
#pragma once
#include <array>
#include <string>

#include "platform/machine/record_file.h"

namespace dos {
class FileView;
}

namespace qt {

constexpr int kMaxMenuEntries = 220;

// Menu entries: record n of QTL.2 (name 25), QTL.5 (location 45), QTL.6
// (command 40) and MEMRES.QTL (memory flag 1).
struct MenuEntry {
    std::string name;      // 25
    std::string location;  // 45: drive (2) then the directory command
    std::string command;   // 40
    std::string memory;    // 1: "1" child, anything else: launch batch
};
namespace files {
// Entry count: the record count of QTL.2 (qtmenu) or of QTL.5 (qttools).
long menu_count_names(dos::FileView& fv);
long menu_count_locations(dos::FileView& fv);
MenuEntry read_menu_entry(dos::FileView& fv, long n);
std::string read_menu_name(dos::FileView& fv, long n);
void write_menu_entry(dos::FileView& fv, long n, const MenuEntry& entry);
}  // namespace files

// QTL.18: the colour scheme, eight whole numbers.
struct ColourScheme {
    int background = 0, text = 6, numbers = 8, names = 7, general = 6;
    int backdrop_char = 204, backdrop = 8, border = 6;
    std::array<int, 8> as_array() const;
    static ColourScheme from_array(const std::array<int, 8>& values);
};
// The scheme with every entry that the console cannot show (foreground
// 0-31, background 0-15, character 0-255) put back to its default, so that
// a damaged QTL.18 still gives a screen.
ColourScheme usable_colours(const ColourScheme& read);
namespace files {
// has_record tells whether the file held record 1 (false: defaults given).
ColourScheme read_colour_scheme(dos::FileView& fv, bool* has_record = nullptr);
void write_colour_scheme(dos::FileView& fv, const ColourScheme& scheme);
}  // namespace files

// QTL.14: the menu flags.
struct MenuFlags {
    std::string fresh_start;  // 1: "Y" or "N"
    std::string exit_block;   // 1: "Y" blocked
    std::string saver_off;    // 2: " 1" off, " 0" on
};
namespace files {
long menu_flags_count(dos::FileView& fv);
MenuFlags read_menu_flags(dos::FileView& fv);
void write_menu_flags(dos::FileView& fv, const MenuFlags& flags);
}  // namespace files

// QTL.10: the pending-launch record.
struct PendingLaunch {
    std::string pending;      // 1
    std::string at_once;      // 1
    std::string entry;        // 3, decimal text
};
// QTL.4: the memo alarm record.
struct MemoAlarm {
    std::string date;  // 10 "MM-DD-YYYY"
    std::string time;  // 8 "HH:MM:SS"
    std::string kind;  // 1 "T" or "D"
};
// QTL.LOG: one user log record.
struct LogRecord {
    std::string program;   // 22
    std::string date;      // 10
    std::string time_on;   // 8
    std::string time_off;  // 8
};
// QTL.1: the preferences record.
struct Preferences {
    std::string alarm_sound;  // 2: " 1" off, " 0" on
    std::string logo_text;    // 45
    std::string logo_line;    // 1: "0".."3"
    std::string logo_place;   // 1: "1".."4"
};
// QTL.3: the timer record.
struct TimerRecord {
    std::string start_time;  // 8
    std::string start_date;  // 8
    std::string program;     // 3
};

namespace files {
PendingLaunch read_pending_launch(dos::FileView& fv);
void write_pending_launch(dos::FileView& fv, const PendingLaunch& record);

// QTL.19 (record length 1) and qtl.21 (record length 128, first character).
std::string read_qttools_mode(dos::FileView& fv);
void write_qttools_mode(dos::FileView& fv, const std::string& mode);
std::string read_qthelp_mode(dos::FileView& fv);
void write_qthelp_mode(dos::FileView& fv, const std::string& mode);

MemoAlarm read_memo_alarm(dos::FileView& fv);
void write_memo_alarm(dos::FileView& fv, const MemoAlarm& alarm);

long log_count(dos::FileView& fv);
LogRecord read_log(dos::FileView& fv, long n);
void write_log(dos::FileView& fv, long n, const LogRecord& record);
void append_log(dos::FileView& fv, const LogRecord& record);
// Writes the time off into the last record, when there is one and its time
// off is still blank: a record already closed keeps its time.
void close_last_log(dos::FileView& fv, const std::string& time_off);

Preferences read_preferences(dos::FileView& fv);
void write_preferences(dos::FileView& fv, const Preferences& prefs);

// ALARMS.QTL: eleven one-character flags for the hours 08:00 to 18:00.
std::string read_appointment_flags(dos::FileView& fv);
// Written only by Zephrin, the appointment book.
void write_appointment_flags(dos::FileView& fv, const std::string& flags);

TimerRecord read_timer(dos::FileView& fv);
void write_timer(dos::FileView& fv, const TimerRecord& timer);
// The disarmed timer: "25:00:00", "13-00-20", "  0".
TimerRecord disarmed_timer();

// QTL.7: " 1" a saved command list waits, " 0" not.
int read_spooler_flag(dos::FileView& fv);
void write_spooler_flag(dos::FileView& fv, int flag);

// QTL.0: the home drive, "C:" to "H:".
std::string read_home_drive(dos::FileView& fv);
void write_home_drive(dos::FileView& fv, const std::string& drive);
// Whether QTL.0 holds a record: the first-run set-up has been done.
bool home_drive_recorded(dos::FileView& fv);

// SPEED.QTL (8) title delay, MSPD.QTL (32) mouse delay, dosver.qtl (4).
std::string read_title_delay(dos::FileView& fv);
void write_title_delay(dos::FileView& fv, const std::string& text);
std::string read_mouse_delay(dos::FileView& fv);
void write_mouse_delay(dos::FileView& fv, const std::string& text);
std::string read_dos_version(dos::FileView& fv);
void write_dos_version(dos::FileView& fv, const std::string& text);
}  // namespace files

}  // namespace qt
