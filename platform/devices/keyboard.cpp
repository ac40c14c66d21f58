// The BIOS keyboard buffer.
#include "platform/devices/keyboard.h"

namespace qt {

std::string extended_key(int scan_code) {
    std::string key(1, '\0');
    key.push_back(static_cast<char>(scan_code));
    return key;
}

std::string Keyboard::inkey() {
    if (m_buffer.empty()) return {};
    std::string key = m_buffer.front();
    m_buffer.pop_front();
    return key;
}

void Keyboard::push(const std::string& key) {
    if (key.empty()) return;
    if (m_trap_armed && key.size() == 2 && key[0] == '\0') {
        int code = static_cast<unsigned char>(key[1]);
        if (code == scan::kF9 || code == scan::kF10) {
            m_trapped = code;
            return;
        }
    }
    // The BIOS buffer holds 15 keys; further keys are lost (the PC beeps).
    if (m_buffer.size() >= kBufferKeys) return;
    m_buffer.push_back(key);
}

int Keyboard::take_trapped_key() {
    int code = m_trapped;
    m_trapped = 0;
    return code;
}

}  // namespace qt
