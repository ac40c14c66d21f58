// The key decoder: a table of sequences to BIOS keys and the parsers of the
// CSI, SS3, Linux-console and mouse forms around it.
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cctype>

#include "platform/codec/cp437.h"

namespace qt::keys {

namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kMaxSequence = 48;  // longer sequences are dropped
// A sequence still without its final byte after this many bytes is dropped
// as it stands, so a terminal sending endless parameters cannot grow the
// buffer.
constexpr std::size_t kMaxPartial = 1024;
// Terminal replies (OSC, DCS, APC strings) can be long (a clipboard reply);
// one longer than this is dropped as it stands.
constexpr std::size_t kMaxString = 65536;

bool is_final_byte(char c) { return c >= 0x40 && c <= 0x7E; }

// Modifier bits as xterm's parameter carries them (parameter - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

enum class Base {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
    ShiftTab, Char,
};

enum class Form { CsiFinal, CsiNumber, Ss3, LinuxConsole };

struct Sequence {
    Form form;
    int code;          // the final character, or the number before "~"
    Base base;
    int implied_mods;  // modifiers the sequence itself stands for
    char ch;           // Base::Char: the character
};

// Every escape sequence the decoder knows. Modifiers that come in xterm's
// parameter (CSI 1;5A, CSI 15;2~, SS3 2P) are added to implied_mods.
constexpr Sequence kSequences[] = {
    // Cursor keys, Home and End: CSI and SS3 (application cursor mode).
    {Form::CsiFinal, 'A', Base::Up, 0, 0},     {Form::Ss3, 'A', Base::Up, 0, 0},
    {Form::CsiFinal, 'B', Base::Down, 0, 0},   {Form::Ss3, 'B', Base::Down, 0, 0},
    {Form::CsiFinal, 'C', Base::Right, 0, 0},  {Form::Ss3, 'C', Base::Right, 0, 0},
    {Form::CsiFinal, 'D', Base::Left, 0, 0},   {Form::Ss3, 'D', Base::Left, 0, 0},
    {Form::CsiFinal, 'H', Base::Home, 0, 0},   {Form::Ss3, 'H', Base::Home, 0, 0},
    {Form::CsiFinal, 'F', Base::End, 0, 0},    {Form::Ss3, 'F', Base::End, 0, 0},
    // rxvt: shifted cursor keys in CSI, control ones in SS3.
    {Form::CsiFinal, 'a', Base::Up, kShift, 0},    {Form::Ss3, 'a', Base::Up, kCtrl, 0},
    {Form::CsiFinal, 'b', Base::Down, kShift, 0},  {Form::Ss3, 'b', Base::Down, kCtrl, 0},
    {Form::CsiFinal, 'c', Base::Right, kShift, 0}, {Form::Ss3, 'c', Base::Right, kCtrl, 0},
    {Form::CsiFinal, 'd', Base::Left, kShift, 0},  {Form::Ss3, 'd', Base::Left, kCtrl, 0},
    // F1-F4: SS3 P-S (xterm), CSI 1;m P-S (xterm modified), CSI 11~-14~ (rxvt).
    {Form::Ss3, 'P', Base::F1, 0, 0}, {Form::CsiFinal, 'P', Base::F1, 0, 0}, {Form::CsiNumber, 11, Base::F1, 0, 0},
    {Form::Ss3, 'Q', Base::F2, 0, 0}, {Form::CsiFinal, 'Q', Base::F2, 0, 0}, {Form::CsiNumber, 12, Base::F2, 0, 0},
    {Form::Ss3, 'R', Base::F3, 0, 0}, {Form::CsiFinal, 'R', Base::F3, 0, 0}, {Form::CsiNumber, 13, Base::F3, 0, 0},
    {Form::Ss3, 'S', Base::F4, 0, 0}, {Form::CsiFinal, 'S', Base::F4, 0, 0}, {Form::CsiNumber, 14, Base::F4, 0, 0},
    // The Linux console's F1-F5.
    {Form::LinuxConsole, 'A', Base::F1, 0, 0}, {Form::LinuxConsole, 'B', Base::F2, 0, 0},
    {Form::LinuxConsole, 'C', Base::F3, 0, 0}, {Form::LinuxConsole, 'D', Base::F4, 0, 0},
    {Form::LinuxConsole, 'E', Base::F5, 0, 0},
    // F5-F12.
    {Form::CsiNumber, 15, Base::F5, 0, 0},  {Form::CsiNumber, 17, Base::F6, 0, 0},
    {Form::CsiNumber, 18, Base::F7, 0, 0},  {Form::CsiNumber, 19, Base::F8, 0, 0},
    {Form::CsiNumber, 20, Base::F9, 0, 0},  {Form::CsiNumber, 21, Base::F10, 0, 0},
    {Form::CsiNumber, 23, Base::F11, 0, 0}, {Form::CsiNumber, 24, Base::F12, 0, 0},
    // Shift+F3 to Shift+F10 of the Linux console and rxvt (F13-F20).
    {Form::CsiNumber, 25, Base::F3, kShift, 0}, {Form::CsiNumber, 26, Base::F4, kShift, 0},
    {Form::CsiNumber, 28, Base::F5, kShift, 0}, {Form::CsiNumber, 29, Base::F6, kShift, 0},
    {Form::CsiNumber, 31, Base::F7, kShift, 0}, {Form::CsiNumber, 32, Base::F8, kShift, 0},
    {Form::CsiNumber, 33, Base::F9, kShift, 0}, {Form::CsiNumber, 34, Base::F10, kShift, 0},
    // The editing keys (1 and 4 on the Linux console, 7 and 8 on rxvt).
    {Form::CsiNumber, 1, Base::Home, 0, 0}, {Form::CsiNumber, 7, Base::Home, 0, 0},
    {Form::CsiNumber, 4, Base::End, 0, 0},  {Form::CsiNumber, 8, Base::End, 0, 0},
    {Form::CsiNumber, 2, Base::Ins, 0, 0},  {Form::CsiNumber, 3, Base::Del, 0, 0},
    {Form::CsiNumber, 5, Base::PgUp, 0, 0}, {Form::CsiNumber, 6, Base::PgDn, 0, 0},
    {Form::CsiFinal, 'Z', Base::ShiftTab, 0, 0},
    // The numeric keypad in application mode.
    {Form::Ss3, 'M', Base::Char, 0, '\r'}, {Form::Ss3, 'X', Base::Char, 0, '='},
    {Form::Ss3, 'j', Base::Char, 0, '*'},  {Form::Ss3, 'k', Base::Char, 0, '+'},
    {Form::Ss3, 'l', Base::Char, 0, ','},  {Form::Ss3, 'm', Base::Char, 0, '-'},
    {Form::Ss3, 'n', Base::Char, 0, '.'},  {Form::Ss3, 'o', Base::Char, 0, '/'},
    {Form::Ss3, 'p', Base::Char, 0, '0'},  {Form::Ss3, 'q', Base::Char, 0, '1'},
    {Form::Ss3, 'r', Base::Char, 0, '2'},  {Form::Ss3, 's', Base::Char, 0, '3'},
    {Form::Ss3, 't', Base::Char, 0, '4'},  {Form::Ss3, 'u', Base::Char, 0, '5'},
    {Form::Ss3, 'v', Base::Char, 0, '6'},  {Form::Ss3, 'w', Base::Char, 0, '7'},
    {Form::Ss3, 'x', Base::Char, 0, '8'},  {Form::Ss3, 'y', Base::Char, 0, '9'},
};

const Sequence* find_sequence(Form form, int code) {
    for (const auto& s : kSequences)
        if (s.form == form && s.code == code) return &s;
    return nullptr;
}

// Scan codes of the navigation keys: plain (and shifted), with Ctrl, with Alt.
struct NavCodes {
    int plain, ctrl, alt;
};
NavCodes nav_codes(Base base) {
    switch (base) {
        case Base::Home: return {71, 119, 151};
        case Base::Up: return {72, 141, 152};
        case Base::PgUp: return {73, 132, 153};
        case Base::Left: return {75, 115, 155};
        case Base::Right: return {77, 116, 157};
        case Base::End: return {79, 117, 159};
        case Base::Down: return {80, 145, 160};
        case Base::PgDn: return {81, 118, 161};
        case Base::Ins: return {82, 146, 162};
        default: return {83, 147, 163};  // Del
    }
}

std::string extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The BIOS key for a base key with modifiers. The BIOS looks at Alt first,
// then Ctrl, then Shift.
std::string bios_key(Base base, int mods, char ch) {
    bool alt = mods & (kAlt | kMeta), ctrl = mods & kCtrl, shift = mods & kShift;
    if (base == Base::Char) return std::string(1, ch);
    if (base == Base::ShiftTab) return extended(15);
    if (base >= Base::F1 && base <= Base::F10) {
        int i = static_cast<int>(base) - static_cast<int>(Base::F1);
        return extended(alt ? 104 + i : ctrl ? 94 + i : shift ? 84 + i : 59 + i);
    }
    if (base == Base::F11 || base == Base::F12) {
        int i = base == Base::F11 ? 0 : 1;
        return extended(alt ? 139 + i : ctrl ? 137 + i : shift ? 135 + i : 133 + i);
    }
    NavCodes nav = nav_codes(base);
    return extended(alt ? nav.alt : ctrl ? nav.ctrl : nav.plain);
}

// Alt with a letter, a digit, "-" or "=": the PC scan code; 0 for none.
int alt_scan(unsigned char c) {
    static constexpr int kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c >= '1' && c <= '9') return 120 + (c - '1');
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return 0;
}

Decoded event_key(std::size_t length, std::string key) {
    Decoded d;
    d.status = DecodeStatus::Event;
    d.length = length;
    d.event.kind = InputEvent::Kind::Key;
    d.event.key = std::move(key);
    return d;
}

Decoded dropped(std::size_t length) {
    Decoded d;
    d.status = DecodeStatus::Dropped;
    d.length = length;
    return d;
}

Decoded refused(std::size_t length) {
    Decoded d;
    d.status = DecodeStatus::Event;
    d.length = length;
    d.event.kind = InputEvent::Kind::Refused;
    return d;
}

Decoded partial(std::size_t length) {
    Decoded d;
    d.status = DecodeStatus::Partial;
    d.length = length;
    return d;
}

Decoded partial_or_dropped(std::size_t length, bool timed_out) {
    if (timed_out || length >= kMaxPartial) return dropped(length);
    Decoded d;
    d.status = DecodeStatus::Partial;
    d.length = length;
    return d;
}

// Numeric parameters separated by ";" (sub-parameters after ":" ignored);
// empty ones are 0. Values are capped so nothing overflows.
std::vector<int> parse_params(std::string_view text) {
    std::vector<int> params{0};
    bool in_sub = false;
    for (char c : text) {
        if (c == ';') {
            params.push_back(0);
            in_sub = false;
        } else if (c == ':') {
            in_sub = true;
        } else if (c >= '0' && c <= '9' && !in_sub) {
            params.back() = std::min(params.back() * 10 + (c - '0'), 100000);
        }
    }
    return params;
}

// xterm's modifier parameter m stands for the bits m - 1.
int mods_from_param(int param) { return param >= 2 && param <= 16 ? param - 1 : 0; }

// A key given by its Unicode value and modifiers (CSI code;mods u, and
// xterm's modifyOtherKeys).
Decoded key_from_code(std::size_t length, int code, int mods) {
    if (code == 13) return event_key(length, "\r");
    if (code == 27) return event_key(length, "\x1b");
    if (code == 9) return event_key(length, (mods & kShift) ? extended(15) : "\t");
    if (code == 127 || code == 8) return event_key(length, "\x08");
    if (mods & (kAlt | kMeta)) {
        int scan = code < 128 ? alt_scan(static_cast<unsigned char>(code)) : 0;
        return scan ? event_key(length, extended(scan)) : dropped(length);
    }
    if ((mods & kCtrl) && code < 128 && std::isalpha(code))
        return event_key(length, std::string(1, static_cast<char>(std::toupper(code) - '@')));
    if (code < 32) return dropped(length);
    int cp = cp437::from_unicode(static_cast<char32_t>(code));
    return cp > 0 ? event_key(length, std::string(1, static_cast<char>(cp))) : refused(length);
}

}  // namespace

bool term_uses_linux_function_keys(std::string_view term) {
    return term.substr(0, 5) == "linux" || term.substr(0, 4) == "rxvt";
}

void KeyDecoder::reset() {
    m_pending.clear();
    m_buttons = 0;
}

void KeyDecoder::feed(std::string_view bytes, TimePoint now, std::vector<InputEvent>& out) {
    if (bytes.empty()) return;
    m_pending.append(bytes);
    m_last_byte = now;
    drain(false, out);
    // A terminal writes a key's whole sequence at once: an Esc that ends
    // what came is the Esc key and waits for nothing. Only an Esc with the
    // start of its sequence behind it (ESC [, ESC O, a string) waits for
    // the rest, up to the timeout.
    if (m_pending.size() == 1 && m_pending[0] == kEsc) drain(true, out);
}

void KeyDecoder::expire(TimePoint now, std::vector<InputEvent>& out) {
    if (m_pending.empty() || now - m_last_byte < m_options.escape_timeout) return;
    drain(true, out);
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::deadline() const {
    if (m_pending.empty()) return std::nullopt;
    return m_last_byte + m_options.escape_timeout;
}

void KeyDecoder::drain(bool timed_out, std::vector<InputEvent>& out) {
    std::size_t at = 0;
    while (at < m_pending.size()) {
        Decoded d = decode(std::string_view(m_pending).substr(at), timed_out);
        if (d.status == DecodeStatus::Partial) break;
        if (d.status == DecodeStatus::Event) out.push_back(std::move(d.event));
        at += std::max<std::size_t>(d.length, 1);
    }
    m_pending.erase(0, std::min(at, m_pending.size()));
}

Decoded KeyDecoder::decode(std::string_view bytes, bool timed_out) {
    auto b = static_cast<unsigned char>(bytes[0]);
    if (b == kEsc) return decode_escape(bytes, timed_out);
    if (b == 0x7F || b == 0x08) return event_key(1, "\x08");
    if (b == '\r' || b == '\n') return event_key(1, "\r");
    if (b == 0) return dropped(1);
    if (b < 0x80) return event_key(1, std::string(1, static_cast<char>(b)));
    cp437::Utf8Char c = cp437::decode_utf8(bytes);
    if (c.status == cp437::Utf8Status::Partial) return timed_out ? refused(bytes.size()) : partial(bytes.size());
    // A character that code page 437 lacks (an emoji, the euro sign) or bytes
    // that are not UTF-8 are no key at all, not even code 0.
    if (c.status == cp437::Utf8Status::Invalid) return refused(c.length);
    int code = cp437::from_unicode(c.ch);
    if (code <= 0) return refused(c.length);
    return event_key(c.length, std::string(1, static_cast<char>(code)));
}

Decoded KeyDecoder::decode_escape(std::string_view bytes, bool timed_out) {
    if (bytes.size() == 1) return timed_out ? event_key(1, "\x1b") : partial_or_dropped(1, false);
    char next = bytes[1];
    if (next == '[') return decode_csi(bytes, timed_out);
    if (next == 'O') {
        // ESC O alone is Alt+O once the timeout has passed.
        if (bytes.size() == 2) return timed_out ? event_key(2, extended(alt_scan('O'))) : partial_or_dropped(2, false);
        return decode_ss3(bytes, timed_out);
    }
    if (next == kEsc) return event_key(1, "\x1b");  // the second Esc starts afresh
    // OSC, DCS and APC strings: replies a host program asked the terminal
    // for just before it ended. ESC P alone is still Alt+P once the timeout
    // has passed.
    if ((next == ']' || next == 'P' || next == '_') && (bytes.size() > 2 || !timed_out))
        return decode_string(bytes, timed_out);
    // Esc and a key within the timeout: Alt with that key.
    Decoded key = decode(bytes.substr(1), timed_out);
    if (key.status == DecodeStatus::Partial) return key;
    std::size_t length = key.length + 1;
    if (key.status == DecodeStatus::Event && key.event.key.size() == 1) {
        int scan = alt_scan(static_cast<unsigned char>(bytes[1]));
        if (scan) return event_key(length, extended(scan));
    }
    return dropped(length);
}

Decoded KeyDecoder::decode_string(std::string_view bytes, bool timed_out) {
    // Ended by ST (ESC \), an OSC also by BEL; an ESC that starts anything
    // else cuts the string off there. Consumed whole and ignored.
    for (std::size_t at = 2; at < bytes.size() && at < kMaxString; ++at) {
        if (bytes[at] == '\a' && bytes[1] == ']') return dropped(at + 1);
        if (bytes[at] != kEsc) continue;
        if (at + 1 >= bytes.size()) return timed_out ? dropped(at + 1) : partial(bytes.size());
        return bytes[at + 1] == '\\' ? dropped(at + 2) : dropped(at);
    }
    if (timed_out || bytes.size() >= kMaxString) return dropped(std::min(bytes.size(), kMaxString));
    return partial(bytes.size());
}

Decoded KeyDecoder::decode_csi(std::string_view bytes, bool timed_out) {
    // bytes begins "ESC [".
    if (bytes.size() == 2) return partial_or_dropped(2, timed_out);
    char first = bytes[2];
    if (first == '[') {
        if (bytes.size() == 3) return partial_or_dropped(3, timed_out);
        if (!is_final_byte(bytes[3])) return dropped(3);  // cut off by another key
        const Sequence* s = find_sequence(Form::LinuxConsole, bytes[3]);
        if (!s) return dropped(4);
        return event_key(4, bios_key(s->base, s->implied_mods, s->ch));
    }
    if (first == '<') return decode_sgr_mouse(bytes, timed_out);
    if (first == 'M') return decode_x10_mouse(bytes, timed_out);

    // Parameter bytes, intermediate bytes, then the final byte. rxvt ends
    // modified editing keys in "$" (Shift), which is an intermediate byte.
    std::size_t at = 2;
    while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
    std::size_t params_end = at;
    bool rxvt_shift = at < bytes.size() && bytes[at] == '$' && params_end > 2;
    if (!rxvt_shift)
        while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
    if (at >= bytes.size()) return partial_or_dropped(bytes.size(), timed_out);
    auto final_byte = static_cast<unsigned char>(bytes[at]);
    std::size_t length = at + 1;
    if (!rxvt_shift && !is_final_byte(bytes[at])) return dropped(at);  // cut off by another key
    if (at >= kMaxSequence) return dropped(length);  // too long to be a key: dropped with its final byte
    if (params_end != at && !rxvt_shift) return dropped(length);  // intermediates: nothing we know
    std::string_view param_text = bytes.substr(2, params_end - 2);
    if (!param_text.empty() && (param_text[0] < '0' || param_text[0] > ';')) return dropped(length);  // private forms
    std::vector<int> params = parse_params(param_text);

    if (final_byte == '~' || rxvt_shift || final_byte == '^' || final_byte == '@') {
        int number = params[0];
        int mods = params.size() > 1 ? mods_from_param(params[1]) : 0;
        if (rxvt_shift) mods |= kShift;
        if (final_byte == '^') mods |= kCtrl;
        if (final_byte == '@') mods |= kCtrl | kShift;
        // xterm's modifyOtherKeys form: CSI 27 ; mods ; code ~.
        if (number == 27 && params.size() == 3 && final_byte == '~')
            return key_from_code(length, params[2], mods_from_param(params[1]));
        if (m_options.linux_function_keys && (number == 23 || number == 24))
            return event_key(length, bios_key(number == 23 ? Base::F1 : Base::F2, mods | kShift, 0));
        const Sequence* s = find_sequence(Form::CsiNumber, number);
        if (!s) return dropped(length);
        return event_key(length, bios_key(s->base, s->implied_mods | mods, s->ch));
    }
    if (final_byte == 'u') return key_from_code(length, params[0], params.size() > 1 ? mods_from_param(params[1]) : 0);
    const Sequence* s = find_sequence(Form::CsiFinal, final_byte);
    if (!s) return dropped(length);
    int mods = params.size() > 1 ? mods_from_param(params[1]) : 0;
    return event_key(length, bios_key(s->base, s->implied_mods | mods, s->ch));
}

Decoded KeyDecoder::decode_ss3(std::string_view bytes, bool timed_out) {
    // bytes begins "ESC O" and has more. Some terminals put xterm's
    // modifier before the final byte: ESC O 2 P or ESC O 1 ; 2 P.
    std::size_t at = 2;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
    if (at >= bytes.size()) return partial_or_dropped(bytes.size(), timed_out);
    if (!is_final_byte(bytes[at])) {
        // ESC O and then another key: Alt+O, or a sequence cut off.
        return at == 2 ? event_key(2, extended(alt_scan('O'))) : dropped(at);
    }
    if (at >= kMaxSequence) return dropped(at + 1);
    std::vector<int> params = parse_params(bytes.substr(2, at - 2));
    int mods = mods_from_param(params.back());
    const Sequence* s = find_sequence(Form::Ss3, static_cast<unsigned char>(bytes[at]));
    if (!s) return dropped(at + 1);
    return event_key(at + 1, bios_key(s->base, s->implied_mods | mods, s->ch));
}

Decoded KeyDecoder::decode_sgr_mouse(std::string_view bytes, bool timed_out) {
    // ESC [ < code ; column ; row (M press or motion, m release). Anything
    // else in the form of a sequence is dropped whole, its final byte too.
    std::size_t at = 3;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x3F) ++at;
    if (at >= bytes.size()) return partial_or_dropped(bytes.size(), timed_out);
    char final_byte = bytes[at];
    if (!is_final_byte(final_byte)) return dropped(at);  // cut off by another key
    if (at >= kMaxSequence || (final_byte != 'M' && final_byte != 'm')) return dropped(at + 1);
    std::string_view param_text = bytes.substr(3, at - 3);
    if (param_text.find_first_not_of("0123456789;") != std::string_view::npos) return dropped(at + 1);
    std::vector<int> params = parse_params(param_text);
    if (params.size() != 3) return dropped(at + 1);
    return mouse_event(at + 1, params[0], params[1], params[2], final_byte == 'm');
}

Decoded KeyDecoder::decode_x10_mouse(std::string_view bytes, bool timed_out) {
    // ESC [ M and three bytes, each a value plus 32 (terminals without SGR).
    // A byte below 32 among them (the ESC of the next sequence, a key) means
    // the prefix was broken: it is dropped and what follows decoded as usual.
    for (std::size_t at = 3; at < bytes.size() && at < 6; ++at)
        if (static_cast<unsigned char>(bytes[at]) < 32) return dropped(3);
    if (bytes.size() < 6) return partial_or_dropped(bytes.size(), timed_out);
    int code = static_cast<unsigned char>(bytes[3]) - 32;
    int column = static_cast<unsigned char>(bytes[4]) - 32;
    int row = static_cast<unsigned char>(bytes[5]) - 32;
    if (code < 0 || column < 1 || row < 1) return dropped(6);
    bool release = (code & 3) == 3 && !(code & 32) && !(code & 64);
    if (release) m_buttons = 0;
    return mouse_event(6, release ? 3 : code, column, row, false);
}

Decoded KeyDecoder::mouse_event(std::size_t length, int code, int column, int row, bool release) {
    // Terminal buttons 0 left, 1 middle, 2 right; driver bits 1, 4, 2.
    static constexpr int kBits[3] = {1, 4, 2};
    int button = code & 3;
    bool motion = code & 32;
    bool wheel = code & 64;
    if (code & 128) return dropped(length);  // buttons 8 and up
    if (!wheel) {
        if (release) {
            if (button < 3) m_buttons &= ~kBits[button];
        } else if (motion) {
            if (button < 3)
                m_buttons |= kBits[button];
            else
                m_buttons = 0;
        } else if (button < 3) {
            m_buttons |= kBits[button];
        }
    }
    Decoded d;
    d.status = DecodeStatus::Event;
    d.length = length;
    d.event.kind = InputEvent::Kind::Mouse;
    d.event.mouse.row = std::clamp(row, 1, 25);
    d.event.mouse.column = std::clamp(column, 1, 80);
    d.event.mouse.buttons = m_buttons;
    return d;
}

}  // namespace qt::keys
