// What the screens of both books share: the frame, the message line, keys
// and mouse presses, the key labels of the bottom row and the field editor
// of their forms and prompts.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "books/book.h"

namespace books {

constexpr int kMessageRow = 23;
constexpr int kKeyRow = 24;

std::string repeat_char(int code, int count);
// The double frame of the screen in the border colour, with single rules
// across it at the given rows, and the title on the top row.
void draw_frame(qt::Machine& m, const Book& s, std::initializer_list<int> rules, int title_column,
                std::string_view title);
// Clears the message line and writes a text on it in the names colour.
void show_message(qt::Machine& m, const Book& s, std::string_view text);
void refuse(qt::Machine& m);
bool is_extended(const std::string& key);
int scan_code(const std::string& key);
std::string upper_case(std::string_view text);

// A press of the left (button 0) or right (1) mouse button since the last
// look: the text cell it is at.
struct Click {
    int row = 0, column = 0;
};
std::optional<Click> mouse_press(qt::Machine& m, int button);

// The one place where a book waits: one pass at a time until a key or a
// press of the left mouse button; the right button reads as Esc.
struct Event {
    std::string key;  // empty for a click
    std::optional<Click> click;
};
Event wait_event(qt::Machine& m);
// Waits for a key; clicks are passed over.
std::string wait_key(qt::Machine& m);

// The key labels of the bottom row: the key in the names colour, the rest
// in the text colour.
struct KeyLabel {
    int column;
    const char* key;
    const char* rest;
};
void draw_key_labels(qt::Machine& m, const Book& s, std::span<const KeyLabel> labels);
// The index of the label a click on the key row is on.
std::optional<std::size_t> label_at(std::span<const KeyLabel> labels, const Click& click);

// One line of typed text in a field at a place: typing, Backspace, Enter,
// and Esc (or the right mouse button). In a form of several fields, Up,
// Down and Tab move between them.
enum class FieldEnd { Enter, Escape, Up, Down };
enum class FieldMoves { None, BetweenFields };
struct FieldResult {
    FieldEnd end = FieldEnd::Escape;
    std::string text;
};
FieldResult edit_field(qt::Machine& m, const Book& s, int row, int column, std::size_t width, std::string text,
                       FieldMoves moves = FieldMoves::None);

}  // namespace books
