// The DOS clock texts, the clock offset and the waits on the virtual clock.
#include <gtest/gtest.h>

#include "platform/machine/headless.h"

namespace {

// Drives a HeadlessMachine through its host, which sets the start time and holds a script of keys
// and mouse events. Waits, tones and counting loops move a virtual clock, so the tests can expect
// exact seconds. Scripted input reaches the machine only as it makes passes or waits, so a script
// is queued before the call that is to consume it.
TEST(Clock, TextsAreDosFormsAndSettingMovesOnlyTheOffset) {
    qt::HeadlessMachine hm;
    hm.host().set_time(2026, 3, 7, 8, 5, 9);
    qt::Clock& clock = hm.machine().clock;
    EXPECT_EQ(clock.time_text(), "08:05:09");
    EXPECT_EQ(clock.date_text(), "03-07-2026");
    std::int64_t saved = 0;
    clock.on_offset_change([&](std::int64_t s) { saved = s; });
    clock.set_time(23, 59, 30);
    EXPECT_EQ(clock.time_text(), "23:59:30");
    EXPECT_EQ(saved, clock.offset_seconds());
    clock.set_date(1999, 12, 31);
    EXPECT_EQ(clock.date_text(), "12-31-1999");
    EXPECT_EQ(clock.time_text(), "23:59:30");
    hm.host().grace = std::chrono::hours(1);
    // 23:59:30 plus 31 seconds is one second past midnight, enough to carry the set date over the
    // year's end.
    hm.machine().clock.sleep(std::chrono::seconds(31));
    EXPECT_EQ(clock.date_text(), "01-01-2000");
}

TEST(Clock, WaitOfSecondsEndsEarlyAtAKey) {
    qt::HeadlessMachine hm;
    hm.host().set_time(2026, 12, 20, 10, 0, 0);
    hm.host().wait_seconds(3).type("x");
    // The key is due after 3 of the 10 seconds. The wait leaves it unread, so inkey still finds
    // it; the next wait has no key and runs its full 2 seconds.
    EXPECT_TRUE(hm.machine().wait_seconds(10));
    EXPECT_EQ(hm.machine().clock.time_text(), "10:00:03");
    EXPECT_EQ(hm.machine().inkey(), "x");
    EXPECT_FALSE(hm.machine().wait_seconds(2));
    EXPECT_EQ(hm.machine().clock.time_text(), "10:00:05");
}

TEST(Clock, CountingLoopsAndTonesTakeVirtualTime) {
    qt::HeadlessMachine hm;
    hm.host().set_time(2026, 12, 20, 10, 0, 0);
    hm.machine().clock.count_loop(40000);  // 40000 x 25 us = 1 s
    EXPECT_EQ(hm.machine().clock.time_text(), "10:00:01");
    // The length is in timer ticks: 18.2 of them at 18.2 a second make one second.
    hm.machine().tone(580, 18.2);
    EXPECT_EQ(hm.machine().clock.time_text(), "10:00:02");
    ASSERT_EQ(hm.speaker().tones.size(), 1u);
    EXPECT_EQ(hm.speaker().tones[0].frequency, 580);
}

TEST(HeadlessMachine, ScriptDeliversOneEventPerPassAndThenEnds) {
    qt::HeadlessMachine hm;
    hm.host().type("ab").mouse(22, 67, 1);
    qt::Machine& m = hm.machine();
    EXPECT_EQ(m.inkey(), "");
    m.pass();
    EXPECT_EQ(m.inkey(), "a");
    m.pass();
    EXPECT_EQ(m.inkey(), "b");
    m.pass();
    // Function 3 reports buttons in BX and the pixel column in CX: text column 67 gives (67 - 1) *
    // 8 = 528.
    EXPECT_EQ(m.mouse.call(3).bx, 1);
    EXPECT_EQ(m.mouse.call(3).cx, 528);
    hm.host().grace = std::chrono::seconds(1);
    EXPECT_THROW(
        while (true) m.pass(), qt::ScriptEnded);
}

TEST(HeadlessMachine, LineInputEditsWithBackspaceAndKeepsTheLimit) {
    qt::HeadlessMachine hm;
    hm.host().type("abX\bc\r");
    qt::Machine& m = hm.machine();
    m.console.locate(5, 1);
    EXPECT_EQ(m.line_input("? "), "abc");
    EXPECT_EQ(hm.row(5).substr(0, 6), "? abc ");
    hm.host().type("12345\r");
    // "4" and "5" come after the limit of 3 is reached and are dropped.
    EXPECT_EQ(m.line_input({}, 3), "123");
    EXPECT_FALSE(hm.speaker().tones.empty());
}

TEST(HeadlessMachine, LineInputBackspaceAtTheEndOfARow) {
    // The 80th character leaves the cursor on column 80; Backspace takes
    // that character away, not the one before it.
    struct Case {
        const char* name;
        std::string typed;
        std::string line;
        std::string row5, row6_start;
    } cases[] = {
        {"last column erased", std::string(80, 'a') + "\b\r", std::string(79, 'a'), std::string(79, 'a') + " ", " "},
        {"last column retyped", std::string(80, 'a') + "\bZ\r", std::string(79, 'a') + "Z",
         std::string(79, 'a') + "Z", " "},
        {"back over the row end", std::string(81, 'a') + "\b\b\r", std::string(79, 'a'), std::string(79, 'a') + " ",
         " "},
        {"wrapped and kept", std::string(81, 'a') + "\bbc\r", std::string(80, 'a') + "bc", std::string(80, 'a'),
         "bc"},
    };
    for (const Case& c : cases) {
        // A fresh machine for each case, so no text or keys carry over.
        qt::HeadlessMachine hm;
        hm.host().type(c.typed);
        qt::Machine& m = hm.machine();
        m.console.locate(5, 1);
        EXPECT_EQ(m.line_input(), c.line) << c.name;
        EXPECT_EQ(hm.row(5), c.row5) << c.name;
        EXPECT_EQ(hm.row(6).substr(0, c.row6_start.size()), c.row6_start) << c.name;
    }
}

}  // namespace
