// The entry points of Rostavo, one function each, and the helpers that its
// screens share.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/book_screen.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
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

// screen.cpp: the frame of the list with its title; the rest of what the
// screens share is the books' own (books/book_screen.h).
constexpr int kListTop = 5;
constexpr int kListRows = 15;
using books::kKeyRow;
using books::kMessageRow;
void draw_frame(qt::Machine& m, const Rostavo& s);
using books::Click;
using books::edit_field;
using books::Event;
using books::FieldEnd;
using books::FieldMoves;
using books::FieldResult;
using books::repeat_char;
using books::refuse;
using books::scan_code;
using books::show_message;
using books::upper_case;
using books::wait_event;
using books::wait_key;

}  // namespace rostavo
