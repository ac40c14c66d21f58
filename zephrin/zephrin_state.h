// The working values of one run of Zephrin and the entry points that the
// driver loop of start.cpp moves between.
#pragma once
#include <array>
#include <string>

#include "books/book.h"

namespace zephrin {

enum class Next {
    Start,        // colours, the mouse, today's flags into ALARMS.QTL
    DrawDay,      // the shown day read afresh and drawn
    WaitCommand,  // keys and clicks of the day
    EditHour,
    ClearHour,
    GoToDate,
    PrintDay,
    Leave,        // ALARMS.QTL, then QTMENU.EXE in Zephrin's place
    End,
};

constexpr int kFirstHour = 8;
constexpr int kHours = 11;  // 8:00 to 18:00

// One day of the book as read from its record.
struct Day {
    long record = 0;   // its record in ZEPHRIN.QTL; 0 when it has none
    std::string date;  // "MM-DD-YYYY"
    std::array<std::string, kHours> texts;  // without trailing blanks
};

// The colours, the notice of the message line and where an error lands
// are the books' own (books/book.h).
struct Zephrin : books::Book {
    Day day;         // the day shown
    int hour = 0;    // the selected hour, 0 for 8:00 to 10 for 18:00
    std::string last_date_typed;
};

}  // namespace zephrin
