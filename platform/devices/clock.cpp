// DOS clock texts and the program waits.
#include "platform/devices/clock.h"

#include <cstdio>
#include <ctime>

namespace qt {

namespace {

// Both setters measure from this moment, the DOS time already in force, so the difference they add
// moves the existing offset instead of replacing it.
std::time_t dos_seconds(Host& host, std::int64_t offset) {
    auto wall = host.wall_now();
    return std::chrono::system_clock::to_time_t(wall) + static_cast<std::time_t>(offset);
}

std::tm local(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace

DosDateTime Clock::now() const {
    auto wall = m_host.wall_now();
    std::time_t t = std::chrono::system_clock::to_time_t(wall) + static_cast<std::time_t>(m_offset_seconds);
    // The fraction comes from the host clock alone: the offset is in whole seconds and cannot
    // change it. 347 ms past the second gives 34 hundredths.
    auto since_second = wall - std::chrono::system_clock::from_time_t(std::chrono::system_clock::to_time_t(wall));
    std::tm tm = local(t);
    DosDateTime dt;
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec;
    dt.weekday = tm.tm_wday;
    dt.hundredths = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10);
    // The standard lets to_time_t round up instead of truncating, which would leave a negative
    // remainder here.
    if (dt.hundredths < 0) dt.hundredths = 0;
    return dt;
}

std::string Clock::time_text() const {
    DosDateTime dt = now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", dt.hour, dt.minute, dt.second);
    return buf;
}

std::string Clock::date_text() const {
    DosDateTime dt = now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", dt.month, dt.day, dt.year);
    return buf;
}

// One call of now() supplies all the fields, so they belong to the same instant. 13:30:15.25 gives
// 46800 + 1800 + 15.25 = 48615.25.
double Clock::timer() const {
    DosDateTime dt = now();
    return dt.hour * 3600.0 + dt.minute * 60.0 + dt.second + dt.hundredths / 100.0;
}

void Clock::set_time(int hour, int minute, int second) {
    std::time_t current = dos_seconds(m_host, m_offset_seconds);
    std::tm tm = local(current);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 makes mktime work out whether daylight saving holds at the new time; the flag left from
    // the old time could put the result an hour off.
    tm.tm_isdst = -1;
    std::time_t wanted = std::mktime(&tm);
    // Setting 10:30:00 while the DOS clock shows 10:00:00 adds 1800 to whatever offset was there.
    m_offset_seconds += static_cast<std::int64_t>(wanted - current);
    if (m_save_offset) m_save_offset(m_offset_seconds);
}

// The time of day is kept and only the date fields change. mktime normalises a day past the end of
// the month, so April 31 becomes May 1.
void Clock::set_date(int year, int month, int day) {
    std::time_t current = dos_seconds(m_host, m_offset_seconds);
    std::tm tm = local(current);
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    std::time_t wanted = std::mktime(&tm);
    m_offset_seconds += static_cast<std::int64_t>(wanted - current);
    if (m_save_offset) m_save_offset(m_offset_seconds);
}

void Clock::pass() {
    m_host.present();
    m_host.wait(m_timing.pass_step);
}

long Clock::passes(long most) {
    // Zero or a negative count becomes one pass, and the upper bound keeps a single sleep within
    // kMost steps.
    most = std::clamp(most, 1L, QuietPasses::kMost);
    if (most == 1 || m_pass_by_pass) {
        pass();
        return 1;
    }
    m_host.present();
    const auto start = m_host.wall_now();
    m_host.wait(m_timing.pass_step * most);
    // The pass it woke in counts whole, as a pass cut short by input does.
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(m_host.wall_now() - start);
    // Rounds up: with a step of 5000 us, waking after 12000 us gives 16999 / 5000 = 3 passes.
    const long went = static_cast<long>((elapsed.count() + m_timing.pass_step.count() - 1) / m_timing.pass_step.count());
    // A late wake-up could round to more than was asked for, and a host clock set back meanwhile
    // could give zero or less.
    return std::clamp(went, 1L, most);
}

long Clock::passes_until(std::chrono::system_clock::time_point moment) {
    const auto ahead = std::chrono::duration_cast<std::chrono::microseconds>(moment - m_host.wall_now());
    if (ahead.count() <= 0) return 1;
    // At least 1, because the step is the divisor below.
    const long step = static_cast<long>(std::max<std::int64_t>(m_timing.pass_step.count(), 1));
    // Rounds up so that the pass does not fall before the moment: 12001 us ahead at 5000 us a pass
    // gives 3, as pass 2 would end at 10000 us.
    const std::int64_t passes = (ahead.count() + step - 1) / step;
    return static_cast<long>(std::clamp<std::int64_t>(passes, 1, QuietPasses::kMost));
}

std::chrono::system_clock::time_point Clock::next_minute() {
    // Local time zones differ from UTC by whole minutes, so the DOS minute
    // turns where the host clock plus the offset turns a whole minute.
    using namespace std::chrono;
    const auto dos = m_host.wall_now() + seconds(m_offset_seconds);
    // Strictly later than now, even on the turn itself: 12:05:00 gives 12:06:00. With an offset of
    // 90 seconds, host time 10:00:00 is DOS 10:01:30, and the result is host time 10:00:30.
    const auto minute = floor<minutes>(dos) + minutes(1);
    return time_point_cast<system_clock::duration>(minute - seconds(m_offset_seconds));
}

void Clock::count_loop(double count) {
    if (count <= 0) return;
    auto duration = std::chrono::microseconds(static_cast<std::int64_t>(count * m_timing.count_unit.count()));
    sleep(duration);
}

void Clock::sleep(std::chrono::microseconds duration) {
    m_host.present();
    m_host.delaying(true);
    // The destructor turns the delaying state off on every way out, also when the host's wait
    // throws.
    struct DelayEnd {
        Host& host;
        ~DelayEnd() { host.delaying(false); }
    } delay_end{m_host};
    // The end is fixed once, so early wake-ups do not lengthen the sleep.
    auto end = m_host.wall_now() + duration;
    // The host's wait returns early at input; keep sleeping to the end.
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - m_host.wall_now());
        if (left.count() <= 0) break;
        m_host.wait(left);
    }
}

bool Clock::wait_seconds(double seconds, const std::function<bool()>& keys_waiting) {
    m_host.present();
    auto end = m_host.wall_now() + std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6));
    while (true) {
        // Keys are looked at before the time, so a key already typed ends even a wait of zero
        // seconds with true. Without a callback only the time ends the wait.
        if (keys_waiting && keys_waiting()) return true;
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - m_host.wall_now());
        if (left.count() <= 0) return false;
        // The host's wait returns at any input, so the keys are looked at
        // again whenever something came.
        m_host.wait(left);
    }
}

}  // namespace qt
