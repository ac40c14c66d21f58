// Code page 437 glyphs and the UTF-8 conversions built on them.
#include <gtest/gtest.h>

#include "platform/codec/cp437.h"

namespace qt {
namespace {

// Code 0 is left out of the loop because it shows as a blank, and a blank maps back to 0x20, not
// to 0.
TEST(Cp437, EveryCodeHasAGlyphThatMapsBack) {
    for (int code = 1; code < 256; ++code) {
        char32_t glyph = cp437::to_unicode(static_cast<std::uint8_t>(code));
        EXPECT_GE(glyph, U' ') << code;  // never a control character
        // The codes below 0x20 have their way back checked in the next test.
        if (code >= 0x20) {
            EXPECT_EQ(unicode_to_cp437(glyph), code) << code;
        }
    }
    EXPECT_EQ(cp437::to_unicode(0), U' ');
}

TEST(Cp437, GraphicFormsOfControlCodesMapBackToTheirCodes) {
    for (int code = 1; code < 0x20; ++code)
        EXPECT_EQ(unicode_to_cp437(cp437::to_unicode(static_cast<std::uint8_t>(code))), code) << code;
    // 0x7F is a control character in ASCII but has a glyph of its own in this code page.
    EXPECT_EQ(unicode_to_cp437(U'\u2302'), 0x7F);
    // ASCII control characters stay themselves.
    EXPECT_EQ(unicode_to_cp437(U'\n'), '\n');
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t code;
        char32_t glyph;
    } cases[] = {{0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x10, U'\u25BA'}, {0x1E, U'\u25B2'}, {0x7F, U'\u2302'},
                 {0x81, U'\u00FC'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
                 {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}, {'A', U'A'}};
    for (const auto& c : cases) EXPECT_EQ(cp437::to_unicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, ConvertsTextBothWays) {
    EXPECT_EQ(cp437_to_utf8("\xC9\xCD\xBB"), "╔═╗");
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ(cp437_to_utf8(std::string("a\0b", 3)), "a b");
    EXPECT_EQ(cp437_to_utf8("\x01\x7F"), "☺⌂");
    // The literal is split after \xE1 since the letter e would otherwise be read as another hex
    // digit.
    EXPECT_EQ(utf8_to_cp437("Grüße ☺"), "Gr\x81\xE1" "e \x01");
    EXPECT_EQ(utf8_to_cp437("5 €"), "5 ?");  // no euro sign in the code page
    // A replacement of 0 drops the character instead of putting something in its place.
    EXPECT_EQ(utf8_to_cp437("5 €", 0), "5 ");
    // The two bytes of the cut-off sequence give one question mark together, not one each.
    EXPECT_EQ(utf8_to_cp437("a\xFF" "b\xE2\x94"), "a?b?");  // invalid and cut-off bytes
    EXPECT_EQ(utf8_to_cp437("β μ"), "\xE1 \xE6");           // look-alikes
}

// Partial means that more bytes could still complete the character, as after E2 95. C3 followed by
// "A" is Invalid because nothing that follows can mend it. F4 90 80 80 would be 0x110000, one past
// the last Unicode code point.
TEST(Cp437, DecodesUtf8Strictly) {
    struct Case {
        std::string bytes;
        cp437::Utf8Status status;
        char32_t ch;
    } cases[] = {
        {"A", cp437::Utf8Status::Ok, U'A'},
        {"\xC3\xA9", cp437::Utf8Status::Ok, U'\u00E9'},
        {"\xE2\x95\x94", cp437::Utf8Status::Ok, U'\u2554'},
        {"\xF0\x9F\x98\x80", cp437::Utf8Status::Ok, U'\U0001F600'},
        {"\xE2\x95", cp437::Utf8Status::Partial, 0},
        {"\xC0\x80", cp437::Utf8Status::Invalid, 0},      // overlong
        {"\xED\xA0\x80", cp437::Utf8Status::Invalid, 0},  // surrogate
        {"\xF4\x90\x80\x80", cp437::Utf8Status::Invalid, 0},
        {"\x80", cp437::Utf8Status::Invalid, 0},
        {"\xC3" "A", cp437::Utf8Status::Invalid, 0},
    };
    for (const auto& c : cases) {
        auto got = cp437::decode_utf8(c.bytes);
        EXPECT_EQ(got.status, c.status) << c.bytes;
        // The character and length are compared for Ok results alone; the 0 in the other rows is a
        // filler.
        if (c.status == cp437::Utf8Status::Ok) {
            EXPECT_EQ(got.ch, c.ch);
            EXPECT_EQ(got.length, c.bytes.size());
        }
    }
}

}  // namespace
}  // namespace qt
