// The working values of one run of Rostavo and the entry points that the
// driver loop of start.cpp moves between.
#pragma once
#include <string>
#include <vector>

#include "books/book.h"

namespace rostavo {

enum class Next {
    Start,        // colours, the mouse, the book read from ROSTAVO.QTL
    DrawList,     // the page of names around the selected one
    WaitCommand,  // keys and clicks of the list
    AddName,
    ChangeName,
    DeleteName,
    FindName,
    PrintBook,
    Leave,        // QTMENU.EXE in Rostavo's place
    End,
};

// One name of the book as read from its record (fields without their
// trailing blanks).
struct Card {
    long record = 0;  // its record in ROSTAVO.QTL; 0 for one not yet written
    std::string name, phone, street, town;
};

// The colours, the notice of the message line and where an error lands
// are the books' own (books/book.h); while reading the book at start an
// error leaves the book empty.
struct Rostavo : books::Book {
    std::vector<Card> cards;  // the readable names, in name order
    int selected = 0;         // index into cards
    std::string last_search;  // offered again at the next search
    bool loading = false;
};

}  // namespace rostavo
