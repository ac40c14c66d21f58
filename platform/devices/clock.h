// The DOS clock (host local time plus the installation's offset) and the
// waits of the programs: passes of polling loops (one at a time, or a quiet
// stretch slept through at once), counting loops and waits of n seconds
// that end early at a key.
#pragma once
#include <chrono>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/devices/host.h"

namespace qt {

struct Timing {
    std::chrono::microseconds pass_step{5000};  // one pass of a polling loop
    std::chrono::microseconds count_unit{25};   // one count of an empty loop
};

// The passes ahead of a waiting loop in which nothing that it counts or
// checks can act: the loop names each pass at which something would, and
// the machine sleeps until input comes or the first of them (Machine::pass).
// Naming a pass too early only costs a wake-up; naming one too late would
// lose what acts there.
class QuietPasses {
public:
    // The longest stretch slept at once, whatever the loop names: a minute
    // of passes of the standard step.
    static constexpr long kMost = 12000;

    // Something acts at pass `pass` ahead; 1 is the next pass.
    QuietPasses& act_at(long pass) {
        m_passes = std::clamp(pass, 1L, m_passes);
        return *this;
    }
    QuietPasses& act_next() { return act_at(1); }
    // A count that rises by `step` every pass acts in the pass in which it
    // reaches `value`; one already past it acts no more.
    QuietPasses& count_reaches(double count, double value, double step = 1) {
        if (step > 0 && count < value) act_at(static_cast<long>(std::ceil((value - count) / step)));
        return *this;
    }
    long passes() const { return m_passes; }

private:
    long m_passes = kMost;
};

struct DosDateTime {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int hundredths = 0;
    int weekday = 0;  // 0 Sunday
};

class Clock {
public:
    Clock(Host& host, Timing timing) : m_host(host), m_timing(timing) {}

    DosDateTime now() const;
    // "HH:MM:SS", 24-hour clock.
    std::string time_text() const;
    // "MM-DD-YYYY".
    std::string date_text() const;
    // Seconds since midnight of the DOS clock (TIMER), with fractions.
    double timer() const;

    // Sets the DOS clock by moving the offset; the host clock is never set.
    void set_time(int hour, int minute, int second);
    void set_date(int year, int month, int day);
    std::int64_t offset_seconds() const { return m_offset_seconds; }
    void set_offset_seconds(std::int64_t seconds) { m_offset_seconds = seconds; }
    // Called with the new offset whenever TIME or DATE moves it.
    void on_offset_change(std::function<void(std::int64_t)> save) { m_save_offset = std::move(save); }

    // One pass: shows the screen, then sleeps until input or the step is over.
    void pass();
    // Up to `most` passes at once: shows the screen, then sleeps until input,
    // a resize or a hang-up, or the end of the last of them. Returns how many
    // passes went by, the one it woke in included (1 to most). Pass by pass
    // (set_pass_by_pass) it is always one pass, as pass() is.
    long passes(long most);
    // The pass ahead (1 the next) that is the first to see the host clock
    // at or past a moment, counted from now.
    long passes_until(std::chrono::system_clock::time_point moment);
    // The moment the DOS clock's time text enters its next minute.
    std::chrono::system_clock::time_point next_minute();
    // Every waiting loop one pass at a time, as before quiet stretches were
    // slept through (the tests compare the two).
    void set_pass_by_pass(bool on) { m_pass_by_pass = on; }
    bool pass_by_pass() const { return m_pass_by_pass; }
    // An empty counting loop of count iterations.
    void count_loop(double count);
    // Sleeps for a duration without looking at the keyboard.
    void sleep(std::chrono::microseconds duration);
    // Waits up to seconds; returns true when it ended early at a key. The
    // key stays in the keyboard buffer. keys_waiting reports whether one is.
    bool wait_seconds(double seconds, const std::function<bool()>& keys_waiting);

    const Timing& timing() const { return m_timing; }
    Host& host() { return m_host; }

private:
    Host& m_host;
    Timing m_timing;
    std::int64_t m_offset_seconds = 0;
    bool m_pass_by_pass = false;
    std::function<void(std::int64_t)> m_save_offset;
};

}  // namespace qt
