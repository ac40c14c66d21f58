// Code page 437 and Unicode: the glyph of every one of the 256 codes (the
// control codes 01h-1Fh and 7Fh as their graphic characters, 00h as a blank),
// the way back, and UTF-8 text in both directions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qt::cp437 {

// The Unicode character shown for a CP437 code.
char32_t to_unicode(std::uint8_t code);
// The CP437 code of a Unicode character, or -1 when the code page has none.
// ASCII (controls included) maps to itself; the graphic forms of the control
// codes map to their codes.
int from_unicode(char32_t ch);

// Appends the UTF-8 form of a character.
void append_utf8(std::string& out, char32_t ch);

enum class Utf8Status { Ok, Partial, Invalid };
struct Utf8Char {
    Utf8Status status = Utf8Status::Invalid;
    char32_t ch = 0;
    std::size_t length = 1;  // bytes used (Ok), or bytes to drop (Invalid)
};
// Decodes the character at the front of bytes (which must not be empty).
// Partial: the bytes so far begin a valid character that needs more.
Utf8Char decode_utf8(std::string_view bytes);

}  // namespace qt::cp437

namespace qt {

// CP437 bytes as UTF-8 text, every byte its glyph.
std::string cp437_to_utf8(std::string_view bytes);
// The CP437 code of a Unicode character, or -1 when there is none.
int unicode_to_cp437(char32_t ch);
// UTF-8 text as CP437 bytes; characters the code page lacks, and invalid
// bytes, become `replacement` (0: left out).
std::string utf8_to_cp437(std::string_view text, char replacement = '?');

}  // namespace qt
