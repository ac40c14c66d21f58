// The main loop asleep between the passes that act: the same scripted
// sessions run pass by pass and with quiet stretches slept through show the
// same screens at the same virtual times and sound the same tones, while
// the sleeping run wakes only a few times a second.
#include <gtest/gtest.h>

#include <functional>

#include "menu_fixture.h"

namespace menu_test {
namespace {

using namespace std::chrono_literals;

// A screen as shown, and when (virtual time since the start of the run).
struct Shown {
    // Compared exactly between two runs, with no tolerance, which works because the clock is
    // virtual.
    std::chrono::microseconds at;
    std::string screen;  // the visible cells, the cursor and the pointer
};

// What one run leaves for comparison. Screens and tones must agree between the two ways of
// running, while the number of waits is expected to differ.
struct SessionRun {
    std::vector<Shown> shown;
    std::vector<qt::Tone> tones;
    // Counts how often the host was asked to wait during the run, so a long sleep adds far less
    // than the many single passes it replaces.
    std::uint64_t waits = 0;
    std::chrono::microseconds length{0};
};

std::string shown_screen(const qt::ScreenState& s) {
    // The length is passed because the page may hold zero bytes, at which a plain C string would
    // end.
    std::string screen(reinterpret_cast<const char*>(s.page), qt::kVisibleBytes);
    for (int value : {s.cursor_row, s.cursor_column, s.cursor_visible, s.pointer_row, s.pointer_column,
                      s.pointer_visible})
        screen += std::to_string(value) + ",";
    // The cells fill a fixed number of bytes and the six numbers follow, each closed by a comma so
    // that 1 and 12 cannot read like 11 and 2. difference() relies on this split.
    return screen;
}

// The cells in which two shown screens differ, as row, column, character
// and attribute of each.
std::string difference(const std::string& a, const std::string& b) {
    std::string out;
    for (std::size_t cell = 0; cell < qt::kScreenCells; ++cell) {
        // Two bytes a cell, character then attribute. On 80 columns, cell 85 is bytes 170 and 171
        // and is reported as row 2, column 6, both counted from 1.
        const std::size_t i = cell * 2;
        if (a[i] == b[i] && a[i + 1] == b[i + 1]) continue;
        out += std::to_string(cell / qt::kScreenColumns + 1) + "," + std::to_string(cell % qt::kScreenColumns + 1) +
               ": " + std::to_string(static_cast<unsigned char>(a[i])) + "/" +
               std::to_string(static_cast<unsigned char>(a[i + 1])) + " against " +
               std::to_string(static_cast<unsigned char>(b[i])) + "/" +
               std::to_string(static_cast<unsigned char>(b[i + 1])) + "\n";
        // A full redraw would list nearly every cell, so the report stops soon after 2000
        // characters.
        if (out.size() > 2000) break;
    }
    if (a.substr(qt::kVisibleBytes) != b.substr(qt::kVisibleBytes))
        out += "cursor and pointer: " + a.substr(qt::kVisibleBytes) + " against " + b.substr(qt::kVisibleBytes);
    return out;
}

using Session = std::function<void(MenuMachine&)>;

// Both modes get a machine built in the same way, so whatever differs between their results comes
// from the mode.
SessionRun run_session(const Session& session, bool pass_by_pass) {
    MenuMachine hm;
    hm.host().grace = 500ms;
    hm.write_file("QTL.14", "NN 0");
    for (int n = 1; n <= 30; ++n)
        qt::files::write_menu_entry(hm.machine().files, n,
                                    {"PROGRAM " + std::to_string(n), "C:CD\\P", "P.EXE", "1"});
    // Runs after the default files are written, so a session can replace QTL.14 or the time. It
    // only queues input; the program starts further down.
    session(hm);
    hm.machine().clock.set_pass_by_pass(pass_by_pass);
    SessionRun run;
    const auto start = hm.host().virtual_now();
    const auto since_start = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(hm.host().virtual_now() - start);
    };
    // Must be set before the run, or the first screens would be missed.
    hm.host().on_present = [&] {
        std::string screen = shown_screen(hm.machine().video.state());
        // Records changes only. A run that acts on every pass may present the same screen many
        // times, and those repeats must not count as a difference.
        if (run.shown.empty() || run.shown.back().screen != screen) run.shown.push_back({since_start(), screen});
    };
    // Taken just before the run, so that only waits made by the program itself are counted.
    const auto waits = hm.host().passes_waited();
    hm.run("QTMENU.EXE");
    run.tones = hm.speaker().tones;
    run.waits = hm.host().passes_waited() - waits;
    run.length = since_start();
    return run;
}

// Reports the first difference and stops there, as the screens after it would mostly repeat the
// same fault.
void expect_same_run(const SessionRun& by_pass, const SessionRun& asleep) {
    const std::size_t common = std::min(by_pass.shown.size(), asleep.shown.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Shown& a = by_pass.shown[i];
        const Shown& b = asleep.shown[i];
        if (a.at != b.at || a.screen != b.screen) {
            // The first screen has none before it, so it is compared with itself and the
            // pass-by-pass part of the report stays empty.
            const std::string& before = i > 0 ? by_pass.shown[i - 1].screen : a.screen;
            ADD_FAILURE() << "screen " << i << " differs: pass by pass at " << a.at.count() << " us, asleep at "
                          << b.at.count() << " us\nchanged from the screen before, pass by pass:\n"
                          << difference(before, a.screen) << "asleep:\n"
                          << difference(before, b.screen);
            return;
        }
    }
    // Reached only when the common part agrees, so a failure here means that one run showed
    // further screens at its end.
    EXPECT_EQ(by_pass.shown.size(), asleep.shown.size());
    // Ends this function when the numbers differ, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(by_pass.tones.size(), asleep.tones.size());
    for (std::size_t i = 0; i < by_pass.tones.size(); ++i) {
        EXPECT_EQ(by_pass.tones[i].frequency, asleep.tones[i].frequency) << "tone " << i;
        EXPECT_EQ(by_pass.tones[i].ticks, asleep.tones[i].ticks) << "tone " << i;
    }
}

struct Case {
    const char* what;
    Session session;
    // Whether the run is quiet long enough to sleep for the most part (the
    // title twinkles on every pass, a pointer resting on an arrow or the
    // clock acts on every pass).
    bool mostly_quiet = true;
};

// Each session is played twice, on a fresh machine each time, so it must not keep anything between
// calls.
const Case kSessions[] = {
    {"an idle main screen for a minute: the clock turns over, descriptions time out",
     [](MenuMachine& hm) {
         // Ten seconds before the minute, so the 65 seconds cross 10:31:00 and run on to 10:31:55.
         hm.host().set_time(2026, 5, 4, 10, 30, 50);
         hm.host().wait_seconds(65).type("x");
     }},
    {"the title twinkles until a key",
     [](MenuMachine& hm) {
         hm.write_file("QTL.14", "YN 0");
         hm.host().wait_seconds(1.2).type(" ").wait_seconds(3);
     },
     false},
    {"the title with no delay left after Esc sleeps until a key",
     [](MenuMachine& hm) {
         hm.write_file("QTL.14", "YN 0");
         hm.write_file("SPEED.QTL", "2400");
         hm.host().wait_passes(3).type("\x1b").wait_passes(3).wait_seconds(4).type("q").wait_seconds(2);
     }},
    {"a description that disarms after its passes, then a click on row 3 does nothing",
     [](MenuMachine& hm) {
         // 63 is the scan code of F5. The click comes 2850 passes later, when the description is
         // no longer armed.
         hm.host().wait_passes(7).key(ext(63)).wait_passes(2700).wait_passes(150).click(3, 20).wait_seconds(3);
     }},
    {"a description armed and run by a click within its passes",
     [](MenuMachine& hm) { hm.host().wait_passes(7).key(ext(65)).wait_seconds(4.1).click(3, 20).wait_seconds(1); }},
    {"a page turned by a pointer resting on an arrow, then moved away",
     [](MenuMachine& hm) { hm.host().wait_seconds(1).mouse(14, 68).wait_seconds(1.5).mouse(20, 40).wait_seconds(3); },
     false},
    {"keys arriving mid-sleep",
     [](MenuMachine& hm) {
         // Uneven times let keys fall inside a sleep and not on a round boundary. The second comes
         // 13.7 ms after the first, less than one BIOS clock tick of about 55 ms.
         hm.host().wait_seconds(7.3021).type("x").wait_seconds(0.0137).key(ext(81)).wait_seconds(13.9).key(ext(73));
         hm.host().wait_seconds(2);
     }},
    {"the saver's warnings and its blank screen, then a key",
     [](MenuMachine& hm) { hm.host().wait_passes(34100).wait_seconds(8).type("\x1b").wait_seconds(2); }},
    {"the saver of the PC class",
     [](MenuMachine& hm) {
         hm.machine().bios.set_machine_class(qt::MachineClass::PC);
         // Half the 34100 passes of the session before the last one changed the class: the saver
         // comes after fewer passes on this machine.
         hm.host().wait_passes(17050).wait_seconds(7).type("x");
     }},
    {"the Cap/Num mark appears and a lock key changes it",
     [](MenuMachine& hm) {
         // Bits 0x40 and 0x20 of the BIOS keyboard flags, Caps Lock and Num Lock, both on.
         hm.machine().bios.forced_keyboard_flags = 0x60;
         hm.host().wait_seconds(3).type("x").wait_seconds(3);
     }},
    {"the pointer resting on the clock's hours shows the hint",
     [](MenuMachine& hm) { hm.host().wait_seconds(1).mouse(11, 67).wait_seconds(2).mouse(20, 40).wait_seconds(2); },
     false},
    {"appointment alarms announce and beep across the hour",
     [](MenuMachine& hm) {
         hm.write_file("ALARMS.QTL", "NNYYNNNNNNN");
         // Twenty seconds before the hour; the wait of 40 seconds ends at 11:00:20, with the alarm
         // behind it.
         hm.host().set_time(2026, 5, 4, 10, 59, 40);
         hm.host().wait_seconds(40).type("x").wait_seconds(1);
     }},
    {"appointment alarms with the alarm sound switched off, up to 18:30",
     [](MenuMachine& hm) {
         hm.write_file("ALARMS.QTL", "NNNNNNNNNNY");
         hm.write_file("QTL.1", " 1");
         // The 25 seconds run from 18:29:45 to 18:30:10, across the half hour.
         hm.host().set_time(2026, 5, 4, 18, 29, 45);
         hm.host().wait_seconds(25);
     }},
    {"a memo alarm coming due at a time",
     [](MenuMachine& hm) {
         hm.write_file("QTL.4", "13-31-200010:31:10T");
         hm.host().wait_seconds(40).type("x");
     }},
};

TEST(MainLoopAsleep, ShowsTheSameScreensAtTheSameTimesAsPassByPass) {
    for (const Case& c : kSessions) {
        SCOPED_TRACE(c.what);
        const SessionRun by_pass = run_session(c.session, true);
        const SessionRun asleep = run_session(c.session, false);
        // Demands at least two screens, so that two runs which showed almost nothing cannot pass
        // as equal.
        ASSERT_GT(by_pass.shown.size(), 1u);
        expect_same_run(by_pass, asleep);
        if (c.mostly_quiet) {
            // The sleeping run must need less than a fifth of the waits: against 1000 pass by
            // pass, 199 are allowed and 200 are not.
            EXPECT_LT(asleep.waits * 5, by_pass.waits) << asleep.waits << " waits";
        }
    }
}

TEST(MainLoopAsleep, AnIdleMainScreenWakesAFewTimesASecond) {
    // Only the sleeping mode is run, as the limit below is absolute and needs no second run to
    // compare with.
    const SessionRun asleep = run_session([](MenuMachine& hm) { hm.host().wait_seconds(120).type("x"); }, false);
    const double seconds = std::chrono::duration<double>(asleep.length).count();
    // Guards the division, and makes sure the rate is taken over the whole two minutes.
    ASSERT_GT(seconds, 120);
    // An average below one wait a second: in a run of 120.5 seconds, 120 waits pass and 121 fail.
    EXPECT_LT(static_cast<double>(asleep.waits) / seconds, 1.0) << asleep.waits << " waits in " << seconds << " s";
}

}  // namespace
}  // namespace menu_test
