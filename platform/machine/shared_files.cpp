// The shared record files of C:\QUINTREL, one accessor per file.
#include "platform/machine/shared_files.h"

#include "platform/dos/file_view.h"

namespace qt {

namespace {

// Reads and writes small shared files as typed records, mostly at record 1. The accessors keep no
// state between calls: an accessor opens its file with the layout from this table, moves one
// record or field and returns, so the files themselves carry data from one program to the next.
// The widths add up to the record length and so decide where a record starts and how many a file
// holds: a log record is 22 + 10 + 8 + 8 = 48 bytes. Changing a width misplaces the data in
// existing files.
const RecordLayout kNameLayout{25};
const RecordLayout kLocationLayout{45};
const RecordLayout kCommandLayout{40};
const RecordLayout kMemoryLayout{1};
const RecordLayout kColourLayout{2, 4, 4, 4, 4, 4, 4, 4};
const RecordLayout kFlagsLayout{1, 1, 2};
const RecordLayout kPendingLayout{1, 1, 3};
const RecordLayout kQttoolsModeLayout{1};
const RecordLayout kQthelpModeLayout{128};
const RecordLayout kMemoAlarmLayout{10, 8, 1};
const RecordLayout kLogLayout{22, 10, 8, 8};
const RecordLayout kPreferencesLayout{2, 45, 1, 1};
const RecordLayout kAppointmentLayout{11};
const RecordLayout kTimerLayout{8, 8, 3};
const RecordLayout kSpoolerLayout{2};
const RecordLayout kHomeLayout{2};
const RecordLayout kTitleDelayLayout{8};
const RecordLayout kMouseDelayLayout{32};
const RecordLayout kDosVersionLayout{4};

// Returns record 1 as unsplit text, padding included. Opening creates an absent file, so even a
// read can leave an empty one behind.
std::string read_one(dos::FileView& fv, const char* name, const RecordLayout& layout) {
    return RecordFile(fv, name, layout).read_raw(1);
}

// Writes through write_raw, without the whole-or-nothing promise of replace_first, which the
// hand-over records use instead.
void write_one(dos::FileView& fv, const char* name, const RecordLayout& layout, const std::string& text) {
    RecordFile(fv, name, layout).write_raw(1, text);
}

}  // namespace

// The order here is the field order of QTL.18 and must match from_array; swapping two entries in
// only one of them would exchange colours on reading back.
std::array<int, 8> ColourScheme::as_array() const {
    return {background, text, numbers, names, general, backdrop_char, backdrop, border};
}

// Takes the values as they come; range checks are left to usable_colours.
ColourScheme ColourScheme::from_array(const std::array<int, 8>& v) {
    ColourScheme s;
    s.background = v[0];
    s.text = v[1];
    s.numbers = v[2];
    s.names = v[3];
    s.general = v[4];
    s.backdrop_char = v[5];
    s.backdrop = v[6];
    s.border = v[7];
    return s;
}

// Judges each entry alone, both limits included, so one bad value does not cost the rest of the
// scheme. A bad value is replaced, not moved to the nearest limit: a backdrop_char of 300 becomes
// 204, not 255.
ColourScheme usable_colours(const ColourScheme& read) {
    const ColourScheme defaults;
    auto within = [](int value, int low, int high, int fallback) {
        return value >= low && value <= high ? value : fallback;
    };
    ColourScheme s;
    s.background = within(read.background, 0, 15, defaults.background);
    s.text = within(read.text, 0, 31, defaults.text);
    s.numbers = within(read.numbers, 0, 31, defaults.numbers);
    s.names = within(read.names, 0, 31, defaults.names);
    s.general = within(read.general, 0, 31, defaults.general);
    s.backdrop_char = within(read.backdrop_char, 0, 255, defaults.backdrop_char);
    s.backdrop = within(read.backdrop, 0, 31, defaults.backdrop);
    s.border = within(read.border, 0, 31, defaults.border);
    return s;
}

namespace files {

long menu_count_names(dos::FileView& fv) { return RecordFile(fv, "QTL.2", kNameLayout).count(); }
long menu_count_locations(dos::FileView& fv) { return RecordFile(fv, "QTL.5", kLocationLayout).count(); }

// The record number is the only link between the four files, so an entry must have the same n in
// all of them.
MenuEntry read_menu_entry(dos::FileView& fv, long n) {
    MenuEntry entry;
    entry.name = RecordFile(fv, "QTL.2", kNameLayout).read_raw(n);
    entry.location = RecordFile(fv, "QTL.5", kLocationLayout).read_raw(n);
    entry.command = RecordFile(fv, "QTL.6", kCommandLayout).read_raw(n);
    entry.memory = RecordFile(fv, "MEMRES.QTL", kMemoryLayout).read_raw(n);
    return entry;
}

std::string read_menu_name(dos::FileView& fv, long n) { return RecordFile(fv, "QTL.2", kNameLayout).read_raw(n); }

// QTL.2 is written first, so for a new entry the count from menu_count_names grows before the one
// from menu_count_locations.
void write_menu_entry(dos::FileView& fv, long n, const MenuEntry& entry) {
    RecordFile(fv, "QTL.2", kNameLayout).write_raw(n, entry.name);
    RecordFile(fv, "QTL.5", kLocationLayout).write_raw(n, entry.location);
    RecordFile(fv, "QTL.6", kCommandLayout).write_raw(n, entry.command);
    RecordFile(fv, "MEMRES.QTL", kMemoryLayout).write_raw(n, entry.memory);
}

ColourScheme read_colour_scheme(dos::FileView& fv, bool* has_record) {
    RecordFile file(fv, "QTL.18", kColourLayout);
    // Must be tested before reading: a record beyond the end reads as blanks, which numeric_int
    // would turn into eight zeros instead of the defaults.
    bool present = file.count() >= 1;
    if (has_record) *has_record = present;
    if (!present) return ColourScheme{};
    Record r = file.read(1);
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < 8; ++i) values[i] = static_cast<int>(numeric_int(r[i]));
    return ColourScheme::from_array(values);
}

void write_colour_scheme(dos::FileView& fv, const ColourScheme& scheme) {
    Record r;
    // Each number gets a leading blank, so 204 becomes " 204" and exactly fills its four-character
    // field.
    for (int v : scheme.as_array()) r.fields.push_back(number_text(v));
    RecordFile(fv, "QTL.18", kColourLayout).write(1, r);
}

// Tells a file without a record from one holding blank flags, which read_menu_flags returns alike.
long menu_flags_count(dos::FileView& fv) { return RecordFile(fv, "QTL.14", kFlagsLayout).count(); }

MenuFlags read_menu_flags(dos::FileView& fv) {
    Record r = RecordFile(fv, "QTL.14", kFlagsLayout).read(1);
    return {r[0], r[1], r[2]};
}

void write_menu_flags(dos::FileView& fv, const MenuFlags& flags) {
    RecordFile(fv, "QTL.14", kFlagsLayout).write(1, Record{{flags.fresh_start, flags.exit_block, flags.saver_off}});
}

PendingLaunch read_pending_launch(dos::FileView& fv) {
    Record r = RecordFile(fv, "QTL.10", kPendingLayout).read(1);
    return {r[0], r[1], r[2]};
}

void write_pending_launch(dos::FileView& fv, const PendingLaunch& p) {
    // replace_first takes plain bytes, so each part is brought to its width here to keep the later
    // ones in place: "Y", "" and "7" give "Y 7  ", five bytes with the entry starting at the
    // third.
    RecordFile(fv, "QTL.10", kPendingLayout)
        .replace_first(fit_field(p.pending, 1) + fit_field(p.at_once, 1) + fit_field(p.entry, 3));
}

std::string read_qttools_mode(dos::FileView& fv) { return read_one(fv, "QTL.19", kQttoolsModeLayout); }
// The mode files hand work to the next program: written whole or not at all.
void write_qttools_mode(dos::FileView& fv, const std::string& mode) {
    RecordFile(fv, "QTL.19", kQttoolsModeLayout).replace_first(mode);
}
// Returns all 128 characters, not just the mode character at the front.
std::string read_qthelp_mode(dos::FileView& fv) { return read_one(fv, "qtl.21", kQthelpModeLayout); }
void write_qthelp_mode(dos::FileView& fv, const std::string& mode) {
    RecordFile(fv, "qtl.21", kQthelpModeLayout).replace_first(mode);
}

MemoAlarm read_memo_alarm(dos::FileView& fv) {
    Record r = RecordFile(fv, "QTL.4", kMemoAlarmLayout).read(1);
    return {r[0], r[1], r[2]};
}

void write_memo_alarm(dos::FileView& fv, const MemoAlarm& a) {
    RecordFile(fv, "QTL.4", kMemoAlarmLayout).write(1, Record{{a.date, a.time, a.kind}});
}

long log_count(dos::FileView& fv) { return RecordFile(fv, "QTL.LOG", kLogLayout).count(); }

LogRecord read_log(dos::FileView& fv, long n) {
    Record r = RecordFile(fv, "QTL.LOG", kLogLayout).read(n);
    return {r[0], r[1], r[2], r[3]};
}

void write_log(dos::FileView& fv, long n, const LogRecord& l) {
    RecordFile(fv, "QTL.LOG", kLogLayout).write(n, Record{{l.program, l.date, l.time_on, l.time_off}});
}

// The next number comes from the file length: 144 bytes are three records, so the new one becomes
// record 4.
void append_log(dos::FileView& fv, const LogRecord& record) { write_log(fv, log_count(fv) + 1, record); }

void close_last_log(dos::FileView& fv, const std::string& time_off) {
    RecordFile file(fv, "QTL.LOG", kLogLayout);
    long n = file.count();
    // The n > 0 test comes first because reading record 0 raises error 63. Trimming is needed
    // since an unset time off is stored as eight blanks, not as empty text.
    if (n > 0 && trim_blanks(file.read(n)[3]).empty()) file.write_field(n, 3, time_off);
}

Preferences read_preferences(dos::FileView& fv) {
    Record r = RecordFile(fv, "QTL.1", kPreferencesLayout).read(1);
    return {r[0], r[1], r[2], r[3]};
}

void write_preferences(dos::FileView& fv, const Preferences& p) {
    RecordFile(fv, "QTL.1", kPreferencesLayout).write(1, Record{{p.alarm_sound, p.logo_text, p.logo_line, p.logo_place}});
}

std::string read_appointment_flags(dos::FileView& fv) { return read_one(fv, "ALARMS.QTL", kAppointmentLayout); }
void write_appointment_flags(dos::FileView& fv, const std::string& flags) {
    write_one(fv, "ALARMS.QTL", kAppointmentLayout, flags);
}

// Without a record the fields come back blank, not as the disarmed_timer values.
TimerRecord read_timer(dos::FileView& fv) {
    Record r = RecordFile(fv, "QTL.3", kTimerLayout).read(1);
    return {r[0], r[1], r[2]};
}

void write_timer(dos::FileView& fv, const TimerRecord& t) {
    RecordFile(fv, "QTL.3", kTimerLayout).write(1, Record{{t.start_time, t.start_date, t.program}});
}

// Hour 25 and month 13 cannot occur, so no real time or date equals these texts. This only builds
// the record; write_timer has to store it.
TimerRecord disarmed_timer() { return {"25:00:00", "13-00-20", "  0"}; }

// A blank record reads as 0, the same as no list waiting.
int read_spooler_flag(dos::FileView& fv) {
    return static_cast<int>(numeric_int(read_one(fv, "QTL.7", kSpoolerLayout)));
}
void write_spooler_flag(dos::FileView& fv, int flag) { write_one(fv, "QTL.7", kSpoolerLayout, number_text(flag)); }

// A QTL.0 that does not hold "C:" to "H:" (empty, damaged, or copied in
// from another installation with its menu) reads as the home drive of
// quintrel.conf: a program must never go on to an entry's drive instead.
std::string read_home_drive(dos::FileView& fv) {
    std::string drive = read_one(fv, "QTL.0", kHomeLayout);
    const char letter = drive[0];
    // Only a capital letter with its colon passes: "D:" is returned, while "d:", "A:" and blanks
    // fall through to the configured drive.
    if (letter >= 'C' && letter <= 'H' && drive[1] == ':') return drive;
    return std::string(1, fv.config().home_drive) + ":";
}
// Stores the text unchecked; a drive outside "C:" to "H:" is replaced by the configured one when
// read back.
void write_home_drive(dos::FileView& fv, const std::string& drive) { write_one(fv, "QTL.0", kHomeLayout, drive); }
// Looks only for a record, not at its content, so a damaged one still counts as recorded although
// read_home_drive passes over it.
bool home_drive_recorded(dos::FileView& fv) { return RecordFile(fv, "QTL.0", kHomeLayout).count() > 0; }

std::string read_title_delay(dos::FileView& fv) { return read_one(fv, "SPEED.QTL", kTitleDelayLayout); }
void write_title_delay(dos::FileView& fv, const std::string& t) { write_one(fv, "SPEED.QTL", kTitleDelayLayout, t); }
std::string read_mouse_delay(dos::FileView& fv) { return read_one(fv, "MSPD.QTL", kMouseDelayLayout); }
void write_mouse_delay(dos::FileView& fv, const std::string& t) { write_one(fv, "MSPD.QTL", kMouseDelayLayout, t); }
std::string read_dos_version(dos::FileView& fv) { return read_one(fv, "dosver.qtl", kDosVersionLayout); }
void write_dos_version(dos::FileView& fv, const std::string& t) { write_one(fv, "dosver.qtl", kDosVersionLayout, t); }

}  // namespace files
}  // namespace qt
