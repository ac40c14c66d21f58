// The DOS clock (host local time plus the installation's offset) and the
// waits of the programs: passes of polling loops, counting loops and waits
// of n seconds that end early at a key.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/host.h"

namespace qt {

struct Timing {
    std::chrono::microseconds pass_step{5000};  // one pass of a polling loop
    std::chrono::microseconds count_unit{25};   // one count of an empty loop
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
    std::function<void(std::int64_t)> m_save_offset;
};

}  // namespace qt
