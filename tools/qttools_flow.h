// The entry points of qttools, one function each, and the screen and key
// helpers that the four tools share.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "tools/qttools_state.h"

namespace qttools {

// start.cpp: the two exits.
// Back on the drive qttools started on, whose current directory (\QUINTREL)
// nothing in qttools changes: the files of the system are opened by bare
// name and must never land in a directory of the user's.
void back_to_start_drive(qt::Machine& m, const QtTools& s);
Next memo_exit(qt::Machine& m, QtTools& s);
Next menu_exit(qt::Machine& m, QtTools& s);

// memo_pad.cpp
Next memo_open(qt::Machine& m, QtTools& s);
Next memo_show(qt::Machine& m, QtTools& s);
// The time, "Computer Time" and the Caps Lock mark on row 22.
void clock_line(qt::Machine& m, const QtTools& s);
// Line k of the pad, ready to be typed anew (k from 1 to 10).
Next edit_memo_line(QtTools& s, int k);
// Stores the entry as line k of MEMO.PAD, the other lines kept.
void store_memo_line(qt::Machine& m, int k, const std::string& text);

// memo_alarm.cpp
// The check made when the pad opens: a reached date or time is moved out
// of reach and the message for the pad is set.
void switch_off_reached_alarms(qt::Machine& m, QtTools& s);
Next alarm_question(qt::Machine& m, QtTools& s);
Next alarm_entered(qt::Machine& m, QtTools& s);

// line_editor.cpp
Next line_editor(qt::Machine& m, QtTools& s);

// format_menu.cpp
Next format_start(qt::Machine& m, QtTools& s);
Next format_warning(qt::Machine& m, QtTools& s);
Next special_formats(qt::Machine& m, QtTools& s);
Next format_disk(qt::Machine& m, QtTools& s);
// "FORMAT A:" or "FORMAT B:/4/S": drive 1 or 2, option 0 to 7.
std::string format_command_line(int drive, int option);

// assisted_add.cpp
Next drive_question(qt::Machine& m, QtTools& s);
Next search_drive(qt::Machine& m, QtTools& s);
// True for the errors after which the drive question is asked again.
bool asks_drive_again(int error_number);
// A program file named in a line of the disk check's listing, or nothing.
std::optional<std::string> listed_program(std::string_view line);
// File name and change-directory command of a listed full path.
AssistEntry derive_entry(const std::string& full_path);
// "Files = " and the count on row 3.
std::string files_count_text(std::size_t count);

// assist_list.cpp
Next list_screen(qt::Machine& m, QtTools& s);
Next list_start(qt::Machine& m, QtTools& s);
Next list_fill(qt::Machine& m, QtTools& s);
Next list_wait(qt::Machine& m, QtTools& s);
Next list_keys(qt::Machine& m, QtTools& s);
Next add_dialog(qt::Machine& m, QtTools& s);
Next name_entered(qt::Machine& m, QtTools& s);

// help_screen.cpp
Next help_screen(qt::Machine& m, QtTools& s);

// screen.cpp
std::string wait_key(qt::Machine& m);
bool is_yes(const std::string& key);
// The code of a key's last character (extended keys: the scan code).
int last_code(const std::string& key);
std::string rep(int code, int count);
std::string chr(int code);
// Sets a foreground on the scheme's background colour.
void on_background(qt::Machine& m, const QtTools& s, int foreground);
// Writes text at a place in a foreground on the background colour.
void text_at(qt::Machine& m, const QtTools& s, int row, int column, int foreground, std::string_view text);
// The left-button press count since the last poll (mouse function 5).
int left_presses(qt::Machine& m);
// The buttons held (mouse function 3): 1 left, 2 right, 4 middle.
int buttons_held(qt::Machine& m);

}  // namespace qttools
