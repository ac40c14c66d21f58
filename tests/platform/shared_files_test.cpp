// The shared record files of C:\QUINTREL through their typed accessors.
#include <gtest/gtest.h>

#include <functional>

#include "platform/machine/headless.h"
#include "platform/machine/shared_files.h"

namespace {

namespace files = qt::files;

TEST(SharedFiles, ColourSchemeDefaultsWriteAsNumberTexts) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    bool present = true;
    // Without the file the reader returns the defaults and reports the absence through the flag,
    // which starts as true so that the check proves it was set.
    qt::ColourScheme scheme = files::read_colour_scheme(fv, &present);
    EXPECT_FALSE(present);
    files::write_colour_scheme(fv, scheme);
    // The first field is two bytes wide and the other seven are four, 30 in all. Each number keeps
    // its leading blank, so " 204" just fills its field while " 6" is followed by two blanks.
    EXPECT_EQ(hm.read_file("QTL.18"), " 0 6   8   7   6   204 8   6  ");
    hm.write_file("QTL.18", " 3 6   8   7   6   204 8   6  ");
    EXPECT_EQ(files::read_colour_scheme(fv).background, 3);
}

// An entry is spread over four files, and its number is the record number in each of them. Writing
// one past the count must therefore extend them all together, or names, locations, commands and
// memory flags would no longer line up.
TEST(SharedFiles, MenuEntryAtCountPlusOneExtendsAllFourFiles) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    files::write_menu_entry(fv, 1, {"Accounts", "C:CD\\ACCOUNTS", "BUSINESS.EXE", "1"});
    files::write_menu_entry(fv, 2, {"Editor", "D:CD\\", "EDIT.COM", "0"});
    EXPECT_EQ(files::menu_count_names(fv), 2);
    EXPECT_EQ(files::menu_count_locations(fv), 2);
    // The memory flag is a one-byte record: "1" from the first entry followed by "0" from the
    // second.
    EXPECT_EQ(hm.read_file("MEMRES.QTL"), "10");
    // A number within the count replaces that entry in place, so the count stays at 2.
    files::write_menu_entry(fv, 1, {"Ledger", "C:CD\\LEDGER", "LEDGER.EXE", "0"});
    EXPECT_EQ(files::menu_count_names(fv), 2);
    qt::MenuEntry e = files::read_menu_entry(fv, 1);
    // Fields come back at their full width with the filling blanks, so a caller comparing them
    // with plain text must fit or trim first.
    EXPECT_EQ(e.name, qt::fit_field("Ledger", 25));
    EXPECT_EQ(e.location, qt::fit_field("C:CD\\LEDGER", 45));
    EXPECT_EQ(e.command.size(), 40u);
    EXPECT_EQ(e.memory, "0");
}

TEST(SharedFiles, QthelpModeCountsOnlyTheFirstCharacter) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    hm.write_file("qtl.21", "F" + std::string(127, 'z'));
    EXPECT_EQ(files::read_qthelp_mode(fv)[0], 'F');
    // Upper and lower case name the same file.
    files::write_qthelp_mode(fv, "M");
    // The write lands in the file under the lower-case name it already has on the host; a second
    // file in upper case would split the setting in two.
    EXPECT_EQ(hm.read_file("qtl.21")[0], 'M');
    EXPECT_FALSE(hm.file_exists("QTL.21"));
    hm.write_file("qtl.21", "");
    // A file that exists but is empty reads as a blank record, so the mode is a blank and the read
    // does not fail.
    EXPECT_EQ(files::read_qthelp_mode(fv)[0], ' ');
}

// Closing touches just the last record, and that one only while its time off is blank. A record
// left open before a later one was appended stays open, as record 1 does here.
TEST(SharedFiles, LogRecordsAppendAndTheLastOneCloses) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    files::close_last_log(fv, "10:00:00");  // an empty log stays empty
    EXPECT_EQ(files::log_count(fv), 0);
    files::append_log(fv, {"Accounts", "12-20-2026", "09:00:00", ""});
    files::append_log(fv, {"Nimbrel", "12-20-2026", "09:10:00", ""});
    files::close_last_log(fv, "09:20:00");
    EXPECT_EQ(files::read_log(fv, 1).time_off, "        ");
    EXPECT_EQ(files::read_log(fv, 2).time_off, "09:20:00");
    files::close_last_log(fv, "11:00:00");  // a closed record keeps its time off
    EXPECT_EQ(files::read_log(fv, 2).time_off, "09:20:00");
    // Two records of 48 bytes: closing writes into the existing record and adds none.
    EXPECT_EQ(hm.read_file("QTL.LOG").size(), 96u);
}

TEST(SharedFiles, DisarmedTimerAndFlags) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    files::write_timer(fv, files::disarmed_timer());
    // Hour 25, month 13 and day 0 occur on no clock or calendar, so this record matches no real
    // moment. The fields are 8, 8 and 3 bytes wide, which puts the program number at the end as "
    // 0".
    EXPECT_EQ(hm.read_file("QTL.3"), "25:00:0013-00-20  0");
    files::write_spooler_flag(fv, 1);
    EXPECT_EQ(hm.read_file("QTL.7"), " 1");
    EXPECT_EQ(files::read_spooler_flag(fv), 1);
    files::write_menu_flags(fv, {"N", " ", " 0"});
    // Widths of 1, 1 and 2: "N", a blank and " 0" run together as "N  0".
    EXPECT_EQ(hm.read_file("QTL.14"), "N  0");
}

// Every shared file through its writer and its reader: the file holds one
// record of the right length with each field fitted to its width, and the
// reader gives the same fields back.
TEST(SharedFiles, EveryFileHasItsRecordLengthAndFieldWidths) {
    // Longer than the 45 characters the preferences keep of it, so the cut shows.
    const std::string logo(50, 'L');
    // A row with no writer checks a file that an earlier row has filled. QTL.5, QTL.6 and
    // MEMRES.QTL all depend on the menu entry written by the QTL.2 row, so that row must stay
    // ahead of them.
    struct Case {
        const char* file;  // the host name the file is created under
        std::function<void(dos::FileView&)> write;
        std::function<std::string(dos::FileView&)> read;  // the fields read back, joined
        std::string bytes;
        std::string read_back = {};  // empty: the bytes of the file
    } cases[] = {
        {"QTL.2",
         [](dos::FileView& fv) {
             // Each text is longer than its field: 30 letters are cut to 25, the location to 45
             // (its 5 leading characters and 40 of the 50 letters), the command from 45 to 40, and
             // "10" to "1".
             files::write_menu_entry(fv, 1, {std::string(30, 'N'), "C:CD\\" + std::string(50, 'D'),
                                             std::string(45, 'X'), "10"});
         },
         [](dos::FileView& fv) { return files::read_menu_name(fv, 1); }, std::string(25, 'N')},
        {"QTL.5", nullptr, [](dos::FileView& fv) { return files::read_menu_entry(fv, 1).location; },
         "C:CD\\" + std::string(40, 'D')},
        {"QTL.6", nullptr, [](dos::FileView& fv) { return files::read_menu_entry(fv, 1).command; },
         std::string(40, 'X')},
        {"MEMRES.QTL", nullptr, [](dos::FileView& fv) { return files::read_menu_entry(fv, 1).memory; }, "1"},
        {"QTL.0", [](dos::FileView& fv) { files::write_home_drive(fv, "D:\\"); },
         [](dos::FileView& fv) { return files::read_home_drive(fv); }, "D:"},
        {"QTL.18",
         [](dos::FileView& fv) {
             // The numbers have one, two and three digits, to show how each fills its field: " 1"
             // in two bytes, then " 15 " and " 176" in four.
             files::write_colour_scheme(fv, qt::ColourScheme::from_array({1, 15, 8, 7, 6, 176, 8, 6}));
         },
         [](dos::FileView& fv) {
             std::string out;
             // The reader returns numbers here, not field texts, so the commas keep neighbours
             // such as 1 and 15 apart, and the row needs its own text for the values read back.
             for (int v : files::read_colour_scheme(fv).as_array()) out += std::to_string(v) + ",";
             return out;
         },
         " 1 15  8   7   6   176 8   6  ", "1,15,8,7,6,176,8,6,"},
        {"QTL.14", [](dos::FileView& fv) { files::write_menu_flags(fv, {"YN", "NY", " 1 0"}); },
         [](dos::FileView& fv) {
             // "YN", "NY" and " 1 0" are cut to "Y", "N" and " 1", which join to "YN 1".
             qt::MenuFlags f = files::read_menu_flags(fv);
             return f.fresh_start + f.exit_block + f.saver_off;
         },
         "YN 1"},
        {"QTL.10", [](dos::FileView& fv) { files::write_pending_launch(fv, {"10", "01", " 12 "}); },
         [](dos::FileView& fv) {
             // The widths are 1, 1 and 3: "10" keeps its "1", "01" its "0", and " 12 " loses the
             // last blank, giving "10 12".
             qt::PendingLaunch p = files::read_pending_launch(fv);
             return p.pending + p.at_once + p.entry;
         },
         "10 12"},
        {"QTL.19", [](dos::FileView& fv) { files::write_qttools_mode(fv, "HF"); },
         [](dos::FileView& fv) { return files::read_qttools_mode(fv); }, "H"},
        {"QTL.21", [](dos::FileView& fv) { files::write_qthelp_mode(fv, "F"); },
         [](dos::FileView& fv) { return files::read_qthelp_mode(fv); }, "F" + std::string(127, ' ')},
        {"QTL.4", [](dos::FileView& fv) { files::write_memo_alarm(fv, {"12-24-2026x", "09:30:00x", "Tx"}); },
         [](dos::FileView& fv) {
             // The trailing x of each value must be gone: the fields hold 10, 8 and 1 characters.
             qt::MemoAlarm a = files::read_memo_alarm(fv);
             return a.date + a.time + a.kind;
         },
         "12-24-202609:30:00T"},
        {"QTL.LOG",
         [](dos::FileView& fv) {
             files::append_log(fv, {std::string(25, 'P'), "12-20-2026x", "09:00:00x", "10:00:00x"});
         },
         [](dos::FileView& fv) {
             // The program name is cut from 25 letters to 22; the date and both times lose their
             // x.
             qt::LogRecord l = files::read_log(fv, 1);
             return l.program + l.date + l.time_on + l.time_off;
         },
         std::string(22, 'P') + "12-20-202609:00:0010:00:00"},
        {"QTL.1", [logo](dos::FileView& fv) { files::write_preferences(fv, {" 1x", logo, "2x", "3x"}); },
         [](dos::FileView& fv) {
             // The sound keeps two characters, the logo 45 of its 50, and the line and place one
             // each.
             qt::Preferences p = files::read_preferences(fv);
             return p.alarm_sound + p.logo_text + p.logo_line + p.logo_place;
         },
         " 1" + std::string(45, 'L') + "23"},
        {"QTL.3", [](dos::FileView& fv) { files::write_timer(fv, {"10:15:00x", "12-20-20x", " 12x"}); },
         [](dos::FileView& fv) {
             // The date has eight characters here, a short year, against ten in the log and the
             // memo alarm; the program number has three.
             qt::TimerRecord t = files::read_timer(fv);
             return t.start_time + t.start_date + t.program;
         },
         "10:15:0012-20-20 12"},
        {"QTL.7", [](dos::FileView& fv) { files::write_spooler_flag(fv, 0); },
         [](dos::FileView& fv) { return std::to_string(files::read_spooler_flag(fv)); }, " 0", "0"},
        {"SPEED.QTL", [](dos::FileView& fv) { files::write_title_delay(fv, " 1500"); },
         [](dos::FileView& fv) { return files::read_title_delay(fv); }, " 1500   "},
        {"MSPD.QTL", [](dos::FileView& fv) { files::write_mouse_delay(fv, " 175"); },
         [](dos::FileView& fv) { return files::read_mouse_delay(fv); }, " 175" + std::string(28, ' ')},
        {"DOSVER.QTL", [](dos::FileView& fv) { files::write_dos_version(fv, "3.30x"); },
         [](dos::FileView& fv) { return files::read_dos_version(fv); }, "3.30"},
    };
    // One machine serves every row, which is what lets the rows without a writer find their files.
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    for (const Case& c : cases) {
        if (c.write) c.write(fv);
        EXPECT_EQ(hm.read_file(c.file), c.bytes) << c.file;
        // The bytes on the host are checked before the reader, so a writer and reader that share
        // the same wrong layout cannot pass by agreeing with each other.
        EXPECT_EQ(c.read(fv), c.read_back.empty() ? c.bytes : c.read_back) << c.file;
    }
    // ALARMS.QTL is written by Zephrin: eleven flags, read as they stand.
    hm.write_file("ALARMS.QTL", "YNNNNNNNNNY");
    EXPECT_EQ(files::read_appointment_flags(fv), "YNNNNNNNNNY");
}

}  // namespace
