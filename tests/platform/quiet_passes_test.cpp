// Quiet stretches of a waiting loop on the virtual clock: how far a loop may
// sleep, what wakes it, and the passes it is told it slept through.
#include <gtest/gtest.h>

#include "platform/machine/headless.h"

namespace {

using namespace std::chrono_literals;

// Limits chain onto one QuietPasses and the nearest of them wins: 400, 30 and 2800 give 30. With
// no limit the answer is kMost, which also caps a limit set further out. A limit at or before the
// present gives 1, so the result is never less than one pass.
TEST(QuietPasses, TheFirstPassThatActsIsKept) {
    struct Case {
        const char* what;
        qt::QuietPasses quiet;
        long expected;
    };
    // A count's distance is divided by its step and rounded up. From 1420 to 1425 by 2 is 2.5
    // passes, hence 3, since after two passes the count stands at 1424. A count already past its
    // value, or one with a step of 0, sets no limit at all.
    const Case cases[] = {
        {"nothing named", qt::QuietPasses{}, qt::QuietPasses::kMost},
        {"the earliest of several", qt::QuietPasses{}.act_at(400).act_at(30).act_at(2800), 30},
        {"a pass already due is the next", qt::QuietPasses{}.act_at(-5), 1},
        {"beyond the longest stretch", qt::QuietPasses{}.act_at(10 * qt::QuietPasses::kMost), qt::QuietPasses::kMost},
        {"a count reaching its value", qt::QuietPasses{}.count_reaches(32000, 32500), 500},
        {"a count of several a pass", qt::QuietPasses{}.count_reaches(1420, 1425, 2), 3},
        {"a count already past its value", qt::QuietPasses{}.count_reaches(1500, 1425), qt::QuietPasses::kMost},
        {"a count that does not rise", qt::QuietPasses{}.count_reaches(0, 10, 0), qt::QuietPasses::kMost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.quiet.passes(), c.expected);
    }
}

class QuietPassTest : public ::testing::Test {
protected:
    // The fixed start on a whole minute lets the tests below compare clock texts such as 10:00:03
    // exactly.
    void SetUp() override { hm.host().set_time(2026, 12, 20, 10, 0, 0); }
    qt::Machine& m() { return hm.machine(); }
    // Measures on the host's virtual clock, so the durations can be compared for equality however
    // slowly the test itself runs.
    std::chrono::microseconds since(std::chrono::system_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::microseconds>(hm.host().virtual_now() - start);
    }
    qt::HeadlessMachine hm;
};

TEST_F(QuietPassTest, SleepsToThePassThatActsInOneWait) {
    const auto start = hm.host().virtual_now();
    const auto waits = hm.host().passes_waited();
    hm.host().grace = 1h;
    // The result counts the passes slept through and leaves out the one the call ends in: 399
    // slept and the 400th make 400 passes of 5 ms, two virtual seconds.
    EXPECT_EQ(m().pass(qt::QuietPasses{}.act_at(400)), 399);
    EXPECT_EQ(since(start), 400 * 5ms);
    // One wait must cover the whole stretch; sleeping pass by pass would give the same time but
    // count 400 waits.
    EXPECT_EQ(hm.host().passes_waited() - waits, 1u);
}

TEST_F(QuietPassTest, AKeyMidSleepEndsItInThePassItCameIn) {
    // The key comes 7.3 passes in: the eighth pass reads it, seven slept.
    hm.host().wait_seconds(0.0365).type("x");
    const auto start = hm.host().virtual_now();
    EXPECT_EQ(m().pass(qt::QuietPasses{}.act_at(1000)), 7);
    // The clock stops at the key's own moment, 36.5 ms, and is not rounded up to the end of the
    // eighth pass at 40 ms.
    EXPECT_EQ(since(start), 36500us);
    EXPECT_EQ(m().inkey(), "x");
}

TEST_F(QuietPassTest, WhatTheLoopHasNotSeenYetMakesItOnePass) {
    struct Case {
        const char* what;
        void (*prepare)(qt::HeadlessMachine&);
    };
    // Each preparation leaves a state in which a long sleep would make the loop late, so the 500
    // passes asked for below must be ignored.
    const Case cases[] = {
        {"a key waiting in the buffer",
         [](qt::HeadlessMachine& h) {
             h.host().type("k");
             h.machine().pass();
             h.machine().pump_input();
         }},
        {"input the host has delivered",
         [](qt::HeadlessMachine& h) {
             h.host().mouse(5, 5);
             h.machine().pass();
         }},
        {"a mouse button held",
         [](qt::HeadlessMachine& h) {
             h.host().mouse(5, 5, 1);
             h.machine().pass();
             h.machine().mouse.call(3);
         }},
        {"pass by pass", [](qt::HeadlessMachine& h) { h.machine().clock.set_pass_by_pass(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::HeadlessMachine h;
        h.host().grace = 1h;
        c.prepare(h);
        const auto start = h.host().virtual_now();
        // None slept and 5 ms gone is exactly one ordinary pass.
        EXPECT_EQ(h.machine().pass(qt::QuietPasses{}.act_at(500)), 0);
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(h.host().virtual_now() - start), 5ms);
    }
}

TEST_F(QuietPassTest, PassesUntilAMomentAndTheNextMinuteOfTheDosClock) {
    hm.host().set_time(2026, 12, 20, 10, 0, 12);
    qt::Clock& clock = m().clock;
    // From 10:00:12 the minute is 48 s away, and passes of 5 ms make 200 a second: 9600 passes.
    EXPECT_EQ(clock.passes_until(clock.next_minute()), 48 * 200);
    // 12 ms is 2.4 passes and rounds up to 3, so the wait does not end before its moment. A moment
    // already gone still costs one pass.
    EXPECT_EQ(clock.passes_until(hm.host().virtual_now() + 12ms), 3);
    EXPECT_EQ(clock.passes_until(hm.host().virtual_now() - 1s), 1);
    // The DOS clock set 30 s ahead turns its minute 30 s sooner.
    clock.set_time(10, 0, 42);
    EXPECT_EQ(clock.passes_until(clock.next_minute()), 18 * 200);
    hm.host().grace = 1h;
    // 3600 passes are the 18 s left after 10:00:42, so the DOS clock reads the full minute and not
    // 10:00:59.
    m().pass(qt::QuietPasses{}.act_at(clock.passes_until(clock.next_minute())));
    EXPECT_EQ(clock.time_text(), "10:01:00");
}

TEST_F(QuietPassTest, AWaitOfSecondsWakesOnlyForInput) {
    hm.host().wait_seconds(2).mouse(3, 3).wait_seconds(1).type("q");
    const auto waits = hm.host().passes_waited();
    // The mouse event after 2 s may wake the wait but does not end it; the key one second later
    // does, at 10:00:03, well before the ten seconds are up.
    EXPECT_TRUE(m().wait_seconds(10));
    EXPECT_EQ(m().clock.time_text(), "10:00:03");
    EXPECT_LE(hm.host().passes_waited() - waits, 3u);
}

TEST_F(QuietPassTest, ThePlainKeyWaitsSleepUntilAKey) {
    hm.host().wait_seconds(20).type("ab\r");
    const auto waits = hm.host().passes_waited();
    m().console.locate(1, 1);
    EXPECT_EQ(m().line_input(), "ab");
    // Twenty seconds are 4000 passes, so a limit of ten waits holds only if the line input sleeps
    // through the idle time and wakes for the keys.
    EXPECT_LE(hm.host().passes_waited() - waits, 10u);
    EXPECT_EQ(m().clock.time_text(), "10:00:20");
}

}  // namespace
