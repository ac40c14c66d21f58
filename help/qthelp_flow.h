// The entry points of qthelp, one function each, and the screen and key
// helpers that the viewer, the print routine and the builder share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "help/qthelp_state.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace qthelp {

// start.cpp
void close_all_files(QtHelp& s);

// error_handler.cpp: the one error handler of qthelp.
Next handle_error(qt::Machine& m, QtHelp& s, const qt::BasicError& error);

// viewer.cpp
Next viewer_start(qt::Machine& m, QtHelp& s);
Next viewer_frame(qt::Machine& m, QtHelp& s);
Next viewer_restart(qt::Machine& m, QtHelp& s);
Next show_text(qt::Machine& m, QtHelp& s);
Next wait_command(qt::Machine& m, QtHelp& s);
Next end_of_file(qt::Machine& m, QtHelp& s);
// The record count: the file length divided by 76, rounded.
long manual_record_count(const qt::RecordFile& manual);

// print_manual.cpp
// Tones, the printer question box and the key that answers it.
std::string printer_question(qt::Machine& m, QtHelp& s);
Next print_manual(qt::Machine& m, QtHelp& s);

// batch_builder.cpp
Next builder_start(qt::Machine& m, QtHelp& s);
Next existence_check(qt::Machine& m, QtHelp& s);
Next open_batch(qt::Machine& m, QtHelp& s);
Next line_loop(qt::Machine& m, QtHelp& s);
Next erase_batch(qt::Machine& m, QtHelp& s);

// batch_finish.cpp
Next finish_batch(qt::Machine& m, QtHelp& s);
Next print_batch(qt::Machine& m, QtHelp& s);
Next printer_prompt(qt::Machine& m, QtHelp& s);
Next abandon_print(qt::Machine& m, QtHelp& s);
Next saved_dialog(qt::Machine& m, QtHelp& s);

// screen.cpp
// Waits for a key, one pass at a time.
std::string wait_key(qt::Machine& m);
bool is_yes(const std::string& key);
// The code of a key's last character (extended keys: the scan code).
int last_code(const std::string& key);
std::string upper_case(std::string_view text);
std::string repeat_char(int code, int count);
// The builder's dialog box at rows 11 to 16 from column 20 with its shadow,
// in the colours given; they stay set for the texts that follow.
void dialog_box(qt::Machine& m, int foreground, int background);
// Erases rows 11 to 17 from column 20 in colours 15 on 1.
void erase_dialog(qt::Machine& m);
// Writes one line and its CR LF to the open batch file; a failed write is
// a full disk.
void write_batch_line(QtHelp& s, const std::string& line);
// A text file of the current directory, line by line (CR LF or LF ends).
std::vector<std::string> read_text_lines(qt::Machine& m, std::string_view dos_name);

// The builder's waits: a key, or the trapped F9/F10 acted on.
struct BuilderKey {
    std::string key;             // empty when a trap decided
    std::optional<Next> trapped; // where the trapped key leads
};
BuilderKey builder_wait_key(qt::Machine& m, QtHelp& s);
// Where a trapped scan code leads in the builder's phase; nothing when it is
// not acted on.
std::optional<Next> trap_action(const QtHelp& s, int scan_code);

}  // namespace qthelp
