// Terminal input to BIOS keys and mouse reports: one table of escape
// sequences (xterm with its modifier parameter, SS3 and CSI forms, rxvt and
// the Linux console), UTF-8 text as CP437 codes, SGR mouse reports, and the
// timeout that a sequence begun in one read waits for its rest (an Esc that
// ends a read is the Esc key at once).
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/host.h"

namespace qt::keys {

enum class DecodeStatus { Event, Dropped, Partial };

struct Decoded {
    DecodeStatus status = DecodeStatus::Dropped;
    std::size_t length = 1;  // bytes used (Event, Dropped)
    InputEvent event;
};

struct DecoderOptions {
    std::chrono::milliseconds escape_timeout{40};
    // The Linux console and rxvt send Shift+F1 and Shift+F2 as the codes
    // that xterm uses for F11 and F12 (CSI 23~ and CSI 24~).
    bool linux_function_keys = false;
};

// True when TERM names a terminal of the Linux console's or rxvt's kind.
bool term_uses_linux_function_keys(std::string_view term);

class KeyDecoder {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit KeyDecoder(DecoderOptions options = {}) : m_options(options) {}

    // Decodes arrived bytes; complete keys and mouse reports go to out, a
    // partial sequence waits for more bytes or for its timeout.
    void feed(std::string_view bytes, TimePoint now, std::vector<InputEvent>& out);
    // Ends a waiting partial sequence whose timeout has passed: a lone Esc
    // becomes the Esc key, a cut-off sequence is dropped.
    void expire(TimePoint now, std::vector<InputEvent>& out);
    // When the waiting partial sequence times out; none when nothing waits.
    std::optional<TimePoint> deadline() const;
    bool pending() const { return !m_pending.empty(); }
    // Forgets waiting bytes and held buttons (after the terminal was away).
    void reset();

    // The key at the front of bytes (not empty). timed_out: no more bytes
    // are coming, so nothing may be Partial. Tracks held mouse buttons.
    Decoded decode(std::string_view bytes, bool timed_out);

private:
    void drain(bool timed_out, std::vector<InputEvent>& out);
    Decoded decode_escape(std::string_view bytes, bool timed_out);
    Decoded decode_csi(std::string_view bytes, bool timed_out);
    Decoded decode_ss3(std::string_view bytes, bool timed_out);
    Decoded decode_string(std::string_view bytes, bool timed_out);
    Decoded decode_sgr_mouse(std::string_view bytes, bool timed_out);
    Decoded decode_x10_mouse(std::string_view bytes, bool timed_out);
    Decoded mouse_event(std::size_t length, int code, int column, int row, bool release);

    DecoderOptions m_options;
    std::string m_pending;
    TimePoint m_last_byte{};
    int m_buttons = 0;
};

}  // namespace qt::keys
