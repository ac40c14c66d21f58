// The working values of one run of qthelp, shared by the manual viewer, the
// print routine, the batch file builder and the one error handler, and the
// entry points that the driver loop of start.cpp moves between.
#pragma once
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/machine/record_file.h"

namespace qthelp {

enum class Next {
    // The manual viewer.
    ViewerStart,  // mouse reset, click delay, colours, clear screen
    ViewerFrame,  // frame, status bar, page counter, the manual opened
    ShowText,
    WaitCommand,
    EndOfFile,
    Print,        // the print routine, then the viewer again at page 1
    // The batch file builder.
    BuilderStart,
    ExistenceCheck,
    OpenBatch,
    LineLoop,
    EraseBatch,   // F9: the file deleted, the builder from the top
    Finish,
    PrintBatch,       // the printer question, then the file to the printer
    PrinterPrompt,    // device fault while printing the batch file
    AbandonPrint,     // other printer faults: question, any key, no print
    SavedDialog,
    End,
};

// Where the batch file builder stands, for the F9 and F10 traps.
enum class BatchPhase {
    NoFile,    // F10 ends qthelp, F9 is an ordinary key
    FileOpen,  // F10 finishes the file, F9 is an ordinary key
    F9Armed,   // F10 finishes, F9 erases the file
    Finished,  // the file is closed: neither key is acted on
};

// The printing flag of the print routine, which is the builder's output
// choice: none (0), the printer (1) or the screen (2).
enum class Output { None, Printer, Screen };

struct QtHelp {
    // Colours of QTL.18 as the viewer uses them (background 0 becomes 6).
    int background = 6;
    int text_colour = 6;
    int numbers_colour = 8;
    int names_colour = 7;
    int general_colour = 6;

    // The viewer.
    long position = 0;     // the record last read
    int row = 1;           // screen row of the last shown record
    int page = 1;
    long record_count = 0; // records of the manual file
    long click_delay = 18000;
    std::optional<qt::RecordFile> manual;

    // Printing flag of the print routine; the builder's output choice.
    Output printing = Output::None;
    // True while lines go to the printer: only then are device errors the
    // printer's.
    bool sending_to_printer = false;

    // The builder.
    std::string name;        // as typed
    int name_length = 1;     // 1 plus the characters typed
    bool overwrite_declined = false;
    bool echo_return = false;
    long line_number = 1;
    int prompt_row = 7;
    BatchPhase phase = BatchPhase::NoFile;
    std::unique_ptr<std::ofstream> batch;
};

}  // namespace qthelp
