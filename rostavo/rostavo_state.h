// The working values of one run of Rostavo and the entry points that the
// driver loop of start.cpp moves between.
#pragma once
#include <string>
#include <vector>

#include "platform/shared_files.h"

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

struct Rostavo {
    qt::ColourScheme colours;
    std::vector<Card> cards;  // the readable names, in name order
    int selected = 0;         // index into cards
    std::string last_search;  // offered again at the next search
    // A notice for the message line at the next drawing of the list.
    std::string message;
    // Where an error lands: while printing it is the printer's, while
    // reading the book at start the book stays empty, while leaving the
    // program ends.
    bool printing = false;
    // Errors since the last key or click: a screen that fails again and
    // again is left for the menu rather than drawn in a loop.
    int failures = 0;
    bool loading = false;
    bool leaving = false;
};

}  // namespace rostavo
