// The clock and the alarms on the virtual clock: the clock field and the
// date line, the clicks that set the DOS clock, the appointment alarms with
// their beep counter, the memo alarm checks and the alarm sound switch.
#include "menu/clock.h"
#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

int tones_of(qt::HeadlessMachine& m, double frequency) {
    int count = 0;
    for (const qt::Tone& t : m.speaker().tones)
        if (t.frequency == frequency) ++count;
    return count;
}

TEST(ClockTexts, HoursAroundNoonAndMidnight) {
    const std::pair<const char*, const char*> cases[] = {
        {"00:07:00", "12:07a"}, {"00:59:59", "12:59a"}, {"01:00:00", "1:00a"}, {"09:05:00", "9:05a"},
        {"11:59:59", "11:59a"}, {"12:00:00", "12:00p"}, {"12:40:00", "12:40p"}, {"13:05:00", "1:05p"},
        {"23:59:59", "11:59p"},
    };
    for (const auto& [time, shown] : cases) {
        SCOPED_TRACE(time);
        EXPECT_EQ(qtmenu::clock_text(time), shown);
    }
}

TEST(ClockTexts, WeekdayByZellersCongruence) {
    const std::pair<const char*, const char*> cases[] = {
        {"03-05-2025", "Wed"}, {"01-01-2000", "Sat"}, {"02-29-2024", "Thu"}, {"03-01-2024", "Fri"},
        {"12-20-2026", "Sun"}, {"01-31-2027", "Sun"}, {"03-01-2100", "Mon"}, {"12-31-1999", "Fri"},
    };
    for (const auto& [date, weekday] : cases) {
        SCOPED_TRACE(date);
        EXPECT_EQ(qtmenu::weekday_name(date), weekday);
    }
}

TEST(ClockTexts, ClickCommandsWrapAtTheHourAndMinuteEdges) {
    struct Case {
        const char* time;
        bool hour;
        int delta;
        const char* line;
    } cases[] = {
        {"08:41:07", true, 1, "time  9:41:07"},  {"23:30:15", true, 1, "time  0:30:15"},
        {"00:10:00", true, -1, "time  23:10:00"}, {"09:06:07", false, -1, "time 09:5:07"},
        {"14:00:15", false, -1, "time 14:59:15"}, {"14:59:15", false, 1, "time 14:0:15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(c.hour ? qtmenu::hour_command(c.time, c.delta) : qtmenu::minute_command(c.time, c.delta), c.line);
    }
}

class ClockTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        return_start();
        add_entries(3);
    }
    std::string clock_field() const { return row_text(11, 67, 7); }
};

// The clock is drawn at the start and again at pass 400 of each cycle:
// a shorter text leaves no character of the longer one behind.
TEST_F(ClockTest, RefreshLeavesNoStrayCharacter) {
    struct Case {
        int month, day, hour, minute, second;
        int passes;
        const char* clock;
        const char* date;
    } cases[] = {
        {5, 4, 12, 59, 59, 60, " 12:59p", "Mon May 4 "},  {5, 4, 12, 59, 59, 450, " 1:00p ", "Mon May 4 "},
        {3, 31, 23, 59, 59, 60, " 11:59p", "Tue Mar 31"}, {3, 31, 23, 59, 59, 450, " 12:00a", "Wed Apr 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clock) + " after " + std::to_string(c.passes));
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        m.host().set_time(2026, c.month, c.day, c.hour, c.minute, c.second);
        m.host().grace = std::chrono::milliseconds(1);
        m.host().wait_passes(c.passes);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.row_text(11, 67, 7), c.clock);
        EXPECT_EQ(m.row_text(22, 6, 10), c.date);
        EXPECT_EQ(m.attr(22, 6), 0x07);   // weekday in the names colour
        EXPECT_EQ(m.attr(22, 10), 0x08);  // month in the numbers colour
    }
}

TEST_F(ClockTest, ClicksSetTheDosClockNotTheHosts) {
    struct Case {
        int hour, minute, second;
        int column, buttons;
        const char* shown;
    } cases[] = {
        {23, 30, 15, 67, 1, " 12:30a"},  // hour +1: 0, the date stays
        {0, 30, 15, 69, 2, " 11:30p"},   // hour -1: 23
        {14, 0, 15, 71, 2, " 2:59p "},   // minute -1: the hour is not carried
        {14, 59, 15, 73, 1, " 2:00p "},  // minute +1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        m.host().set_time(2026, 5, 4, c.hour, c.minute, c.second);
        const auto host_time = m.host().virtual_now();
        m.host().grace = std::chrono::milliseconds(20);
        m.host().wait_passes(5).click(11, c.column, c.buttons);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.row_text(11, 67, 7), c.shown);
        EXPECT_EQ(m.machine().clock.date_text(), "05-04-2026");
        EXPECT_NE(m.machine().clock.offset_seconds(), 0);
        EXPECT_LT(m.host().virtual_now() - host_time, std::chrono::seconds(5));
    }
}

TEST_F(ClockTest, PointerOnTheHoursShowsTheHint) {
    host().wait_passes(5).mouse(11, 67, 0).wait_passes(5);
    run_menu();
    EXPECT_EQ(message_line(), "Just click on the time to change the time.  L = +, R = -");
}

// --- appointment alarms -------------------------------------------------------------

class AppointmentTest : public ClockTest {
protected:
    // ALARMS.QTL with "Y" in the fields of these hours (8 to 18).
    void flag_hours(std::initializer_list<int> hours) {
        std::string flags(11, 'N');
        for (int h : hours) flags[h - 8] = 'Y';
        hm.write_file("ALARMS.QTL", flags);
    }
};

TEST_F(AppointmentTest, EveryBegunFlaggedHourIsAnnouncedTheLatestLast) {
    flag_hours({9, 10, 14});
    host().set_time(2026, 5, 4, 10, 15, 0);
    host().wait_passes(20);
    run_menu();
    EXPECT_EQ(message_line(), " 10 O'Clock appointment alarm");
    EXPECT_EQ(hm.attr(8, 7), 0x07);
}

TEST_F(AppointmentTest, AfternoonHoursAreAnnouncedByTheirClockNumber) {
    flag_hours({13});
    host().set_time(2026, 5, 4, 13, 0, 0);
    host().wait_passes(20);
    run_menu();
    EXPECT_EQ(message_line(), " 1 O'Clock appointment alarm");
}

TEST_F(AppointmentTest, NothingFromHalfPastSixEvenForTheSixOClockFlag) {
    flag_hours({8, 18});
    host().set_time(2026, 5, 4, 18, 30, 0);
    host().wait_passes(20);
    run_menu();
    EXPECT_EQ(message_line(), "");
}

// Two flagged hours advance the counter by two a pass: the tones come at
// the threshold (1425 AT class, 500 PC class), not before.
TEST_F(AppointmentTest, BeepCounterSoundsTheToneAtItsThreshold) {
    struct Case {
        bool at_class;
        int passes;
        int tones;
    } cases[] = {{true, 650, 0}, {true, 760, 1}, {false, 220, 0}, {false, 280, 1}, {false, 600, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at_class) + " " + std::to_string(c.passes));
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.write_file("ALARMS.QTL", "YYNNNNNNNNN");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        if (!c.at_class) m.machine().bios.set_machine_class(qt::MachineClass::PC);
        m.host().set_time(2026, 5, 4, 9, 15, 0);
        m.host().grace = std::chrono::milliseconds(1);
        m.host().wait_passes(c.passes);
        m.run("QTMENU.EXE");
        EXPECT_EQ(tones_of(m, 2400), c.tones);
        EXPECT_EQ(tones_of(m, 3400), c.tones);
    }
}

TEST_F(AppointmentTest, ADescriptionOnTheMessageLineHoldsTheAnnouncementBack) {
    flag_hours({9});
    hm.machine().bios.set_machine_class(qt::MachineClass::PC);
    host().set_time(2026, 5, 4, 9, 15, 0);
    host().wait_passes(2).key(ext(61)).wait_passes(600);
    host().grace = std::chrono::milliseconds(1);
    run_menu();
    EXPECT_EQ(message_line(), "Press (M) for Memo Pad");
    EXPECT_EQ(tones_of(hm, 2400), 0);
}

TEST_F(AppointmentTest, SoundOffShowsTheAlarmsSilently) {
    flag_hours({9});
    hm.write_file("QTL.1", " 1" + std::string(47, ' '));
    hm.write_file("QTL.4", "05-04-202699:99:99D");
    hm.machine().bios.set_machine_class(qt::MachineClass::PC);
    host().set_time(2026, 5, 4, 9, 15, 0);
    host().wait_passes(600);
    run_menu();
    EXPECT_EQ(qt::rtrim(row_text(8, 6, 40)), " 9 O'Clock appointment alarm");
    EXPECT_EQ(row_text(8, 55, 10), "Memo Alarm");
    EXPECT_TRUE(hm.speaker().tones.empty());
}

// --- memo alarm ---------------------------------------------------------------------

// The memo alarm signals once at the loop head for a reached date, and
// once at the timed checks (which follow the loop head) for a reached
// time; a short run has one of each.
TEST_F(ClockTest, MemoAlarmChecksCompareInTimeOrder) {
    struct Case {
        const char* record;  // date 10, time 8, kind 1
        const char* today;   // MM-DD-YYYY
        const char* now;     // HH:MM:SS
        int signals;
    } cases[] = {
        {"12-20-202699:99:99D", "12-20-2026", "10:00:00", 1},  // today
        {"12-01-202699:99:99D", "12-20-2026", "10:00:00", 1},  // earlier
        {"01-15-202799:99:99D", "12-20-2026", "10:00:00", 0},  // next January
        {"12-20-202599:99:99D", "01-15-2026", "10:00:00", 1},  // last December
        {"13-31-200099:99:99D", "12-20-2026", "10:00:00", 0},  // switched off
        {"13-31-200009:30   T", "12-20-2026", "09:45:00", 1},  // 9:30 reached
        {"13-31-200009:30   T", "12-20-2026", "09:15:00", 0},
        {"13-31-200010:00:00T", "12-20-2026", "09:45:00", 0},
        {"13-31-200099:99:99T", "12-20-2026", "23:59:59", 0},
        {"12-20-2026        D", "12-20-2026", "10:00:00", 2},  // date and a blank time
        {"", "12-20-2026", "10:00:00", 2},                      // never written: blank
        {"garbage", "12-20-2026", "10:00:00", 2},               // a short record reads blank
        {"xx-xx-xxxxxx:xx:xxD", "12-20-2026", "10:00:00", 0},  // garbage compares as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.record + "' " + c.today + " " + c.now);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.4", c.record);
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        const int month = std::stoi(std::string(c.today).substr(0, 2));
        const int day = std::stoi(std::string(c.today).substr(3, 2));
        const int year = std::stoi(std::string(c.today).substr(6, 4));
        m.host().set_time(year, month, day, std::stoi(std::string(c.now).substr(0, 2)),
                          std::stoi(std::string(c.now).substr(3, 2)), 0);
        m.host().grace = std::chrono::milliseconds(1);
        m.host().wait_passes(200);  // the tones take their time; no clock refresh yet
        m.run("QTMENU.EXE");
        EXPECT_EQ(tones_of(m, 100), c.signals);
        EXPECT_EQ(tones_of(m, 251), c.signals);
        EXPECT_EQ(m.row_text(8, 55, 10) == "Memo Alarm", c.signals > 0);
        if (c.signals > 0) {
            EXPECT_EQ(m.attr(8, 55), 0x8E);  // blinking yellow
        }
    }
}

TEST_F(ClockTest, MemoDateAlarmAlsoRingsAtEachClockRefreshOnceItsTimeHasCome) {
    hm.write_file("QTL.4", "05-04-202610:30:01D");
    host().grace = std::chrono::milliseconds(1);
    host().wait_passes(520);  // past pass 400 (10:30:02), not yet at the next cycle
    run_menu();
    // Loop head (date), timed checks (time not yet), pass 400 and 401
    // (time reached).
    EXPECT_EQ(tones_of(hm, 100), 3);
}

// --- the alarm sound switch -------------------------------------------------------

TEST_F(ClockTest, SoundToggleWritesOnlyItsFieldAndConfirmsTurningOn) {
    const std::string logo = qt::fit_field("MY LOGO", 45);
    hm.write_file("QTL.1", " 0" + logo + "32");
    run_menu();
    host().grace = std::chrono::hours(1);
    qtmenu::QtMenu s;
    s.preferences = qt::files::read_preferences(files());
    s.idle_count = 500;

    qtmenu::toggle_alarm_sound(machine(), s);
    EXPECT_EQ(hm.read_file("QTL.1"), " 1" + logo + "32");
    EXPECT_EQ(message_line(), "Alarm Sound OFF");
    EXPECT_TRUE(hm.speaker().tones.empty());
    EXPECT_EQ(s.description_state, 2);
    EXPECT_EQ(s.idle_count, 0);

    qtmenu::toggle_alarm_sound(machine(), s);
    EXPECT_EQ(hm.read_file("QTL.1"), " 0" + logo + "32");
    EXPECT_EQ(message_line(), "Alarm Sound ON");
    ASSERT_EQ(hm.speaker().tones.size(), 1u);
    EXPECT_EQ(hm.speaker().tones[0].frequency, 1580);
    EXPECT_EQ(hm.speaker().tones[0].ticks, 4);
}

}  // namespace
}  // namespace menu_test
