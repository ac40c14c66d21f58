// The working values of one run of qttools, shared by the memo pad, the
// line editor, the format menu, the assisted add and the help screen, and
// the entry points that the driver loop of start.cpp moves between.
#pragma once
#include <string>
#include <vector>

namespace qttools {

enum class Next {
    // The memo pad.
    MemoOpen,       // the alarm check, the hint area's edge, the clock line
    MemoShow,       // MEMO.PAD read, the box, the ten lines, line 1 edited
    LineEditor,     // one key at a time, in the entry of s.editor
    AlarmQuestion,  // ALT-A: time or date
    AlarmEntered,   // ENTER in the date or time entry
    // The disk format menu.
    FormatStart,
    FormatWarning,
    SpecialFormats,
    Format,
    // The assisted search and add.
    DriveQuestion,
    Search,
    ListScreen,
    ListStart,
    ListFill,
    ListWait,   // the page number counted, then keys
    ListKeys,   // keys, where the list stands
    AddDialog,
    NameEntered,
    // The help screen.
    HelpScreen,
    // The two exits.
    MemoExit,   // "M" into QTL.19, back to qtmenu
    MenuExit,   // "M" into QTL.19, QTMENU.EXE in this program's place
    End,
};

// The colour scheme entries that qttools uses.
struct Colours {
    int background = 0;
    int text = 0;
    int numbers = 0;
    int names = 0;
    int general = 0;
    int border = 0;
};

// Line numbers of the line editor: memo lines are 1 to 10.
constexpr int kDateEntryLine = 20;
constexpr int kTimeEntryLine = 22;

struct EditorState {
    int line_number = 1;
    int row = 15;
    int column = 46;
    int entry_position = 1;  // 1 plus the characters in the entry
    int max_length = 32;
    std::string entry_text;
    bool is_date_or_time() const { return line_number == kDateEntryLine || line_number == kTimeEntryLine; }
};

enum class AlarmMessage { None, DateOff, TimeOff };

struct AssistEntry {
    std::string full_path;  // as the disk check listed it
    std::string file_name;  // at most 12 characters
    std::string cd_command; // "CD\TOOLS", "CD\" for the root
};

// The tool that QTL.19 opened; it decides what the error trap does.
enum class Mode { Memo, Format, Assist, Help };

struct QtTools {
    Mode mode = Mode::Memo;
    Colours colours;

    // The line editor and the counters of the memo pad's hints and clock.
    EditorState editor;
    EditorState saved_editor;  // kept while an alarm is being set
    long hint_counter = 11499;
    long clock_counter = 0;
    bool hint_suppress = false;
    bool separator_suppress = false;
    bool name_entry = false;

    // The pad.
    bool frame_drawn = false;
    bool new_pad = false;
    bool pad_created_now = false;  // MEMO.PAD was created by this showing
    AlarmMessage alarm_message = AlarmMessage::None;
    std::string old_alarm_time;
    // QTL.4 is open in memo mode only: storing an alarm elsewhere fails.
    bool alarm_record_open = false;

    // The format menu.
    int format_drive = 1;   // 1 A, 2 B
    int format_option = 0;  // 0 plain, 1 to 7 the letters A to G

    // The assisted add.
    std::string start_path;   // where qttools started: C:\QUINTREL
    std::string home_drive;   // "C:"
    std::string chosen_root;  // "A:\"
    std::vector<AssistEntry> entries;  // index 0 is entry 1
    long next_entry = 1;
    long highlighted = 1;
    int highlight_position = 1;  // 1 to 15 on the page
    int highlight_row = 8;
    int shown_on_page = 0;
    int next_row = 8;
    long page = 0;
    bool replace_last = false;
    AssistEntry chosen;
};

}  // namespace qttools
