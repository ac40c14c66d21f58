// The entry points of qtfiles, one function each, and the helpers that its
// screens share: the frame, the listing files and their lines, the key
// filter and the field editor.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/qtfiles_state.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace qtfiles {

// start.cpp
Next program_start(qt::Machine& m, FilesState& s);
Next restart(qt::Machine& m, FilesState& s);
Next drive_question(qt::Machine& m, FilesState& s);
Next view_another_drive(qt::Machine& m, FilesState& s);
Next return_to_menu(qt::Machine& m, FilesState& s);
void close_all_files(FilesState& s);
// The list state of a fresh page: page 1, the grid's first cell.
void reset_paging(FilesState& s);
// Empties the four name tables and the tag counters.
void drop_tags(FilesState& s);

// error_handler.cpp: the one error handler of qtfiles.
Next handle_error(qt::Machine& m, FilesState& s, const qt::BasicError& error);

// frame.cpp
void draw_frame(qt::Machine& m, FilesState& s);
void draw_stats_edge(qt::Machine& m, FilesState& s);
void draw_stats_labels(qt::Machine& m, FilesState& s);
// Row 14 of the stats panel: the current level's name or "Root".
void draw_level_name(qt::Machine& m, FilesState& s);
// Row 23 from column 1: backdrop, a block and 31 lower-half blocks.
void redraw_frame_bottom(qt::Machine& m, FilesState& s);
void instructions_box(qt::Machine& m, FilesState& s);
void please_wait(qt::Machine& m, FilesState& s, int row, int column);
// The prompt row: "Use Pg Dn, To Select.....Then Press ENTER" and its kin.
void select_prompt(qt::Machine& m, FilesState& s, std::string_view then, std::string_view what);
void clear_rows(qt::Machine& m, int first, int last, int column, int width);
void colour(qt::Machine& m, int foreground, int background);
void put(qt::Machine& m, int row, int column, std::string_view text, int foreground, int background);
std::string repeat_char(int code, int count);
std::string wait_key(qt::Machine& m);
bool is_yes(const std::string& key);
// A pause of about n prints of a line (the old program printed a message
// that many times to keep it in sight).
void print_pause(qt::Machine& m, int prints);

// listing.cpp
// The host-independent place of a temporary file: in the install directory.
std::string temp_file(const FilesState& s, std::string_view name);
// Runs a command line with the cursor at row 23 column 6, cursor off.
void run_dos(qt::Machine& m, std::string_view line);
// run_dos for a line that writes one of the temporary files: a write that
// ran out of room raises "Disk full" (61).
void run_into_temp(qt::Machine& m, std::string_view line);
// The listing "DIR [spec] > name" would give, kept under that name: from
// the file view, or where DIR would answer with a message of its own, from
// DIR run into the temporary file.
Listing dir_into(qt::Machine& m, FilesState& s, std::string_view spec, std::string_view temp_name);
// The listing kept under a name, else the temporary file of that name.
Listing read_listing(qt::Machine& m, const FilesState& s, std::string_view temp_name);
void delete_temp(qt::Machine& m, FilesState& s, std::string_view temp_name);
// Characters from..to (counted from 1) of a line, blank-padded.
std::string columns(std::string_view line, int from, int to);
std::string trim(std::string_view text);
std::string trim_right(std::string_view text);
enum class LineKind { Volume, Directory, Summary, Header, Skip, SubDirectory, File };
LineKind line_kind(std::string_view line);
// A listing line that belongs to a temporary file of qtfiles.
bool is_temp_line(std::string_view line);
// The size of a file entry: the whole field that DIR right-aligns at 21,
// and all of a figure wider than it.
std::uint64_t entry_size(std::string_view line);
// How many columns a size wider than its field moved the rest of the line
// (the date and time) to the right: 0 for every size that fits.
int entry_overflow(std::string_view line);
// The name that commands receive: "NAME.EXT", or "NAME" without extension.
std::string entry_file_name(std::string_view line);
std::string volume_label_of(std::string_view line);
std::string path_of(std::string_view line, int last_column = 65);
// The free bytes of DIR's summary line, read in full.
std::uint64_t free_bytes_of(std::string_view summary);
// A number in a field of width characters (with commas when asked); a
// number too wide for it is shown with a unit (K, M, G, T).
std::string fit_number(double value, int width, bool commas);
std::string number_text(long value);
// A table entry from index 1, grown as needed.
std::string& table_at(std::vector<std::string>& table, long index);

// key_filter.cpp
enum class KeySet { Path, Name, Rename, RootWalk, DirWalk, FileWalk };
struct FilteredKey {
    char key = 0;          // capital for a letter; the scan code when extended
    bool extended = false;
    bool is(char letter) const { return !extended && key == letter; }
    bool scan(int code) const { return extended && static_cast<unsigned char>(key) == code; }
};
FilteredKey get_filtered_key(qt::Machine& m, KeySet set);

// field_editor.cpp
// The field editor at (row, column) for a prompt identity; the text on
// ENTER, nothing on ESC (the caller goes to "View Another Drive").
std::optional<std::string> edit_field(qt::Machine& m, FilesState& s, int row, int column, int max_length,
                                      int identity);

// tree_screen.cpp
Next root_scan(qt::Machine& m, FilesState& s);
Next rescan(qt::Machine& m, FilesState& s);
Next tree_screen(qt::Machine& m, FilesState& s);
Next tree_key(qt::Machine& m, FilesState& s);
void tree_prompt_row(qt::Machine& m, FilesState& s);
// The function keys of the tree screen and the root walk (F2 to F5, F7,
// F8, F10): where the screen goes after the tool, or nothing for a key
// that is not one of them.
std::optional<Next> tree_tool(qt::Machine& m, FilesState& s, int scan_code);
// The ENTER of a list of the root's own files (tree screen, root walk end).
Next list_root_files(qt::Machine& m, FilesState& s);

// root_walk.cpp
Next root_walk(qt::Machine& m, FilesState& s);
Next root_walk_next(qt::Machine& m, FilesState& s);
Next root_walk_key(qt::Machine& m, FilesState& s);
Next root_walk_end(qt::Machine& m, FilesState& s);
// Del: the tagged directory forgotten, with the 45 Hz tone of the screen
// and, in the walks, "Directory Untagged".
void untag_directory(qt::Machine& m, FilesState& s, int ticks, bool message);

// dir_walk.cpp
Next enter_level(qt::Machine& m, FilesState& s);
Next list_current(qt::Machine& m, FilesState& s);
Next relist_keep_tags(qt::Machine& m, FilesState& s);
Next relist_drop_tags(qt::Machine& m, FilesState& s);
Next fresh_relist_drop_tags(qt::Machine& m, FilesState& s);
Next dir_walk(qt::Machine& m, FilesState& s);
Next dir_walk_prompt(qt::Machine& m, FilesState& s);
Next dir_walk_next(qt::Machine& m, FilesState& s);
Next dir_walk_key(qt::Machine& m, FilesState& s);
Next go_up(qt::Machine& m, FilesState& s);
// F6: asks for the extension; false when the field was left with ESC.
bool extension_filter_prompt(qt::Machine& m, FilesState& s);

// file_walk.cpp
Next file_walk(qt::Machine& m, FilesState& s);
Next file_walk_next(qt::Machine& m, FilesState& s);
Next file_walk_key(qt::Machine& m, FilesState& s);
void file_walk_prompt_row(qt::Machine& m, FilesState& s);
// "#Tagged" and "Total #" with the tagged count and bytes below them.
void tag_totals(qt::Machine& m, FilesState& s);

// tagging.cpp
void tag_file(qt::Machine& m, FilesState& s);
void untag_file(qt::Machine& m, FilesState& s);
Next untag_all_question(qt::Machine& m, FilesState& s);
void tag_directory(qt::Machine& m, FilesState& s, bool in_directory_walk);
void untag_selected_directory(qt::Machine& m, FilesState& s, bool in_directory_walk);
// The host kind of a name in the current directory (a link itself).
EntryKind entry_kind(qt::Machine& m, const std::string& name);
// True when a listed file is still a file or a link to one (not a
// directory, gone, or something else swapped in on the host meanwhile).
bool still_a_file(qt::Machine& m, const std::string& name);
// True when the tagged file at index is still of the kind it was tagged as.
bool still_as_tagged(qt::Machine& m, const FilesState& s, long index, const std::string& name);

// copy.cpp
Next copy_file(qt::Machine& m, FilesState& s);
Next copy_file_destination(qt::Machine& m, FilesState& s);
Next copy_all_question(qt::Machine& m, FilesState& s);
Next copy_tagged(qt::Machine& m, FilesState& s);

// file_ops.cpp
void delete_file(qt::Machine& m, FilesState& s);
void delete_tagged(qt::Machine& m, FilesState& s);
// False when a field was left with ESC.
bool rename_file(qt::Machine& m, FilesState& s);
bool change_label(qt::Machine& m, FilesState& s);
// ENTER on a file: true when it was run (a program or batch file).
bool run_program(qt::Machine& m, FilesState& s);
void show_pending_message(qt::Machine& m, FilesState& s);
// A text of the walk's own for row 5 at column; while a message of the last
// operation is there, after it (or not at all where it would not fit).
void put_beside_message(qt::Machine& m, FilesState& s, int column, const std::string& text, int foreground);

// host_name_search.cpp
// Adds to find file's report in TMO (CHKDSK/V through FIND, DOS names
// only) the files of the current drive whose host names hold the text,
// ignoring case, under their DOS names.
void add_host_name_matches(qt::Machine& m, const FilesState& s, const std::string& name);

// disk_tools.cpp
Next disk_check(qt::Machine& m, FilesState& s);
void free_memory_report(qt::Machine& m, FilesState& s);
void fragmentation_report(qt::Machine& m, FilesState& s);
// False when a field was left with ESC.
bool find_file(qt::Machine& m, FilesState& s);
bool make_or_delete_directory(qt::Machine& m, FilesState& s);
// D on the selected directory of a walk.
void erase_directory(qt::Machine& m, FilesState& s, bool from_root);

// dos_line.cpp
// F2: false when the field was left with ESC.
bool dos_line(qt::Machine& m, FilesState& s, bool from_root);
void jump_to_dos(qt::Machine& m, FilesState& s);

// utilities_box.cpp
void utilities_box(qt::Machine& m, FilesState& s, Screen screen);

// viewer.cpp: Pagovia, returning at ESC (the caller redraws its screen).
void view_file(qt::Machine& m, FilesState& s, const std::string& name);
// The disk tools' report in TMO, with the report flags the caller set.
void view_report(qt::Machine& m, FilesState& s);

}  // namespace qtfiles
