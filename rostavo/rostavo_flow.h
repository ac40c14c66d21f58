// The entry points of Rostavo, one function each, and the helpers that its
// screens share.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/machine.h"
#include "rostavo/rostavo_state.h"

namespace rostavo {

// book_file.cpp: ROSTAVO.QTL.
std::vector<Card> read_book(dos::FileView& files);
// Writes a card into its record when that record still holds the card as
// it was read (old), else into the first free record or at the end, so that
// a record changed on the host meanwhile is never overwritten. Sets
// card.record.
void write_card(dos::FileView& files, Card& card, const Card* old = nullptr);
// Blanks the card's record when it still holds the card; trailing blank
// records are cut off.
void erase_card(dos::FileView& files, const Card& card);

// error_handler.cpp: the one error handler of Rostavo.
Next handle_error(qt::Machine& m, Rostavo& s, const qt::BasicError& error);

// list_screen.cpp
Next start_book(qt::Machine& m, Rostavo& s);
Next draw_list(qt::Machine& m, Rostavo& s);
Next wait_command(qt::Machine& m, Rostavo& s);
Next leave_book(qt::Machine& m, Rostavo& s);
// Reads the book again and selects the card of a record (or keeps the
// index when it is gone).
void reload_book(qt::Machine& m, Rostavo& s, long select_record);

// card_form.cpp
Next add_name(qt::Machine& m, Rostavo& s);
Next change_name(qt::Machine& m, Rostavo& s);

// delete_name.cpp, find_name.cpp, print_book.cpp
Next delete_name(qt::Machine& m, Rostavo& s);
Next find_name(qt::Machine& m, Rostavo& s);
Next print_book(qt::Machine& m, Rostavo& s);

// screen.cpp
constexpr int kListTop = 5;
constexpr int kListRows = 15;
constexpr int kMessageRow = 23;
constexpr int kKeyRow = 24;
std::string repeat_char(int code, int count);
// The frame of the screen in the border colour, with the title.
void draw_frame(qt::Machine& m, const Rostavo& s);
// Clears the message line and writes a text on it in the names colour.
void show_message(qt::Machine& m, const Rostavo& s, std::string_view text);
void refuse(qt::Machine& m);
bool is_extended(const std::string& key);
int scan_code(const std::string& key);
// A press of the left (button 0) or right (1) mouse button since the last
// look: the text cell it is at.
struct Click {
    int row = 0, column = 0;
};
std::optional<Click> mouse_press(qt::Machine& m, int button);
std::string upper_case(std::string_view text);

// One line of typed text in a field at a place: typing, Backspace, Enter,
// Esc (or the right mouse button), and Up, Down or Tab to move between the
// fields of a form.
enum class FieldEnd { Enter, Escape, Up, Down };
struct FieldResult {
    FieldEnd end = FieldEnd::Escape;
    std::string text;
};
FieldResult edit_field(qt::Machine& m, const Rostavo& s, int row, int column, std::size_t width,
                       std::string text);
// The one place where the book waits: one pass at a time until a key or a
// press of the left mouse button; the right button reads as Esc.
struct Event {
    std::string key;  // empty for a click
    std::optional<Click> click;
};
Event wait_event(qt::Machine& m);
// Waits for a key; clicks are passed over.
std::string wait_key(qt::Machine& m);

}  // namespace rostavo
