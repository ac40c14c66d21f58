// Code page 437 glyph table and UTF-8 conversion.
#include "platform/codec/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qt::cp437 {

namespace {

// Codes 00h-1Fh, 7Fh and 80h-FFh; 20h-7Eh are ASCII.
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The index is the code less 80h, so kHigh[0x61], 0x00DF, belongs to code E1h. The order is the
// mapping itself: a moved entry changes both directions, since reverse_table is built from here.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes that text from elsewhere uses for the same glyph.
constexpr std::pair<char32_t, std::uint8_t> kAliases[] = {
    {0x03B2, 0xE1},  // beta for the sharp s
    {0x03BC, 0xE6},  // mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2211, 0xE4},  // n-ary sum for sigma
    {0x2205, 0xED},  // empty set for phi
    {0x2208, 0xEE},  // element of for epsilon
    {0x2302, 0x7F},
};

using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 160 + std::size(kAliases)>;

// Built on the first call and then kept, sorted by code point because from_unicode does a binary
// search. 31 low codes, 128 high codes and 7 aliases fill 166 of the 167 slots.
const ReverseTable& reverse_table() {
    static const ReverseTable table = [] {
        ReverseTable t{};
        std::size_t n = 0;
        // Starts at 1: code 0 is shown as a blank, and U+0020 has to stay code 20h.
        for (int i = 1; i < 32; ++i) t[n++] = {kLow[i], static_cast<std::uint8_t>(i)};
        for (int i = 0; i < 128; ++i) t[n++] = {kHigh[i], static_cast<std::uint8_t>(0x80 + i)};
        for (const auto& alias : kAliases) t[n++] = alias;
        // The remaining slot stays {0, 0}; ASCII never reaches the table.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

char32_t to_unicode(std::uint8_t code) {
    if (code < 0x20) return kLow[code];
    if (code == 0x7F) return 0x2302;
    if (code < 0x80) return code;
    return kHigh[code - 0x80];
}

int from_unicode(char32_t ch) {
    // Control characters come back unchanged too, so a line feed stays 0Ah although to_unicode
    // turns that code into a glyph.
    if (ch < 0x80) return static_cast<int>(ch);
    const auto& table = reverse_table();
    auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{ch, 0});
    if (it != table.end() && it->first == ch) return it->second;
    return -1;
}

// Writes a lead byte and then six bits per byte: 2588h becomes E2 96 88. Surrogates and values
// past U+10FFFF are not checked here, so the caller has to pass a valid code point.
void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

// bytes must not be empty. The length returned is at least 1 in every case, so a caller that skips
// it moves on.
Utf8Char decode_utf8(std::string_view bytes) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {Utf8Status::Ok, lead, 1};
    std::size_t need;
    char32_t ch;
    char32_t min;
    // C0h and C1h are left out because they could only spell values below 80h, which take one
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2, ch = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3, ch = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4, ch = lead & 0x07, min = 0x10000;
    } else {
        return {Utf8Status::Invalid, 0, 1};
    }
    for (std::size_t i = 1; i < need; ++i) {
        if (i >= bytes.size()) return {Utf8Status::Partial, 0, i};
        auto b = static_cast<unsigned char>(bytes[i]);
        // The offending byte is not counted, so it is decoded next as a possible start: in E2 41
        // one byte is given up and 41 is still read as "A".
        if ((b & 0xC0) != 0x80) return {Utf8Status::Invalid, 0, i};
        ch = (ch << 6) | (b & 0x3F);
        // Reject overlong forms, surrogates and values past U+10FFFF as
        // soon as the second byte shows them.
        if (i == 1) {
            // The missing bytes are taken as zeros, giving the lowest value the sequence can
            // reach. ED A0 gives 360h, shifted by 6 to D800h, a surrogate; F4 90 gives 110000h,
            // which is too large.
            char32_t top = ch << (6 * (need - 2));
            if (top < min || (top >= 0xD800 && top <= 0xDFFF) || top > 0x10FFFF) return {Utf8Status::Invalid, 0, 1};
        }
    }
    return {Utf8Status::Ok, ch, need};
}

}  // namespace qt::cp437

namespace qt {

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    // No table entry lies above FFFFh, so three bytes for each code are enough.
    out.reserve(bytes.size() * 3);
    for (char c : bytes) cp437::append_utf8(out, cp437::to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

int unicode_to_cp437(char32_t ch) { return cp437::from_unicode(ch); }

std::string utf8_to_cp437(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        cp437::Utf8Char c = cp437::decode_utf8(text);
        // Bad bytes, a cut-off sequence and a character without a code all become -1. Each gives
        // one replacement, or nothing when replacement is the null character.
        int code = c.status == cp437::Utf8Status::Ok ? cp437::from_unicode(c.ch) : -1;
        if (code >= 0)
            out.push_back(static_cast<char>(code));
        else if (replacement)
            out.push_back(replacement);
        // A well-formed character goes as a whole: E2 82 AC has no code here and gives one
        // replacement for its three bytes.
        text.remove_prefix(std::min(c.length, text.size()));
    }
    return out;
}

}  // namespace qt
