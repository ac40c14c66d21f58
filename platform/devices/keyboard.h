// The BIOS keyboard buffer: non-blocking reads of one key (one character, or
// character 0 and the scan code), line input with Backspace editing, and the
// F9/F10 trap. Keys arrive from the host through Machine::pump_input.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <string>

namespace qt {

namespace scan {
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
constexpr int kShiftF1 = 84, kShiftF2 = 85, kShiftF3 = 86, kShiftF4 = 87, kShiftF5 = 88;
constexpr int kShiftF10 = 93;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81;
constexpr int kIns = 82, kDel = 83;
constexpr int kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltY = 21, kAltU = 22, kAltI = 23,
              kAltO = 24, kAltP = 25;
constexpr int kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34, kAltH = 35, kAltJ = 36, kAltK = 37,
              kAltL = 38;
constexpr int kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49, kAltM = 50;
}  // namespace scan

// An extended key as the two characters a read returns.
std::string extended_key(int scan_code);

class Keyboard {
public:
    // A read without waiting: "" when no key is waiting.
    std::string inkey();
    bool key_waiting() const { return !m_buffer.empty(); }
    void push(const std::string& key);
    // The BIOS buffer holds 15 keys.
    bool has_room() const { return m_buffer.size() < kBufferKeys; }
    std::size_t room() const { return kBufferKeys - std::min(kBufferKeys, m_buffer.size()); }
    static constexpr std::size_t kBufferKeys = 15;
    void clear() { m_buffer.clear(); }

    // A character was typed that no key can carry; line inputs take the
    // note and sound their refusal. Reading clears it.
    void note_refused() { m_refused = true; }
    bool take_refused() {
        bool refused = m_refused;
        m_refused = false;
        return refused;
    }

    // The F9/F10 trap: while armed, a press of either key is noted when it
    // arrives; the program asks for it at its next step.
    void trap_f9_f10(bool armed) { m_trap_armed = armed; }
    // 0, or the scan code (67 or 68) of the trapped key; reading clears it.
    int take_trapped_key();

private:
    std::deque<std::string> m_buffer;
    bool m_trap_armed = false;
    bool m_refused = false;
    int m_trapped = 0;
};

}  // namespace qt
