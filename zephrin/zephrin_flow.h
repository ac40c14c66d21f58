// The entry points of Zephrin, one function each, and the helpers that its
// screens share.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "books/book_screen.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "zephrin/zephrin_state.h"

namespace zephrin {

// day_file.cpp: ZEPHRIN.QTL and the flags of ALARMS.QTL.
Day read_day(dos::FileView& files, const std::string& date);
// Writes the day into its record when that record still holds the day,
// else into the first free record or at the end, so that a record changed
// on the host meanwhile is never overwritten; a day without appointments
// frees its record. Sets day.record.
void write_day(dos::FileView& files, Day& day);
// "Y" for each hour of the date that has an appointment, "N" otherwise.
std::string appointment_flags(dos::FileView& files, const std::string& date);
// ALARMS.QTL after today's appointments.
void write_todays_flags(qt::Machine& m);

// dates.cpp: dates as the text "MM-DD-YYYY".
bool valid_date(std::string_view date);
// A typed date (M-D-YYYY or MM/DD/YYYY and the like) as "MM-DD-YYYY", or
// nothing when it is not a date from 1980 to 2099.
std::optional<std::string> typed_date(std::string_view typed);
// The date days later (or earlier); nothing outside 1980 to 2099.
std::optional<std::string> add_days(const std::string& date, int days);
// "Sat Mar 14 2026".
std::string long_date(const std::string& date);
// " 8:00a", "12:00p", " 1:00p" for the hours 0 to 10.
std::string hour_label(int hour);

// error_handler.cpp: the one error handler of Zephrin.
Next handle_error(qt::Machine& m, Zephrin& s, const qt::BasicError& error);

// day_screen.cpp
Next start_book(qt::Machine& m, Zephrin& s);
// Reads the shown day afresh and paints it.
Next draw_day(qt::Machine& m, Zephrin& s);
void paint_day(qt::Machine& m, Zephrin& s);
Next wait_command(qt::Machine& m, Zephrin& s);
Next leave_book(qt::Machine& m, Zephrin& s);

// edit_hour.cpp, go_to_date.cpp, print_day.cpp
Next edit_hour(qt::Machine& m, Zephrin& s);
Next clear_hour(qt::Machine& m, Zephrin& s);
// Writes the shown day and ALARMS.QTL.
void save_day(qt::Machine& m, Zephrin& s);
Next go_to_date(qt::Machine& m, Zephrin& s);
Next print_day(qt::Machine& m, Zephrin& s);

// screen.cpp: the frame of the day with its title; the rest of what the
// screens share is the books' own (books/book_screen.h).
constexpr int kDayTop = 6;  // the row of 8:00
constexpr int kTextColumn = 13;
constexpr std::size_t kTextWidth = 60;
using books::kKeyRow;
using books::kMessageRow;
void draw_frame(qt::Machine& m, const Zephrin& s);
using books::Click;
using books::edit_field;
using books::Event;
using books::FieldEnd;
using books::FieldResult;
using books::refuse;
using books::scan_code;
using books::show_message;
using books::wait_event;
using books::wait_key;

}  // namespace zephrin
