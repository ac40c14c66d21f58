// The working values of one run of qtfiles, shared by every screen and tool
// and by the one error handler, and the entry points that the driver loop
// of start.cpp moves between.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qtfiles {

enum class Next {
    Start,           // mouse, colours, error trap, state, home drive
    Restart,         // after "TOO MANY SUBS": state, home drive, drive question
    DriveQuestion,
    RootScan,        // drive test, CD to the root, then the scan
    Rescan,          // the scan of the root alone, then the tree screen
    TreeScreen,      // prompt row, hint, TEM1, then its key
    TreeKey,
    RootWalk,        // from the first subdirectory of the root
    RootWalkNext,
    RootWalkKey,
    RootWalkEnd,     // the bar on the root itself
    EnterLevel,      // the level of the path stack made current and listed
    ListCurrent,     // fresh listing: DIR into TM3, then the passes
    RelistKeepTags,  // the passes over TM3 again
    RelistDropTags,
    FreshRelistDropTags,
    DirWalk,         // step 1: hints, tagged directory line, prompt row
    DirWalkPrompt,   // step 3: prompt row, TM3 from its start
    DirWalkNext,
    DirWalkKey,
    FileWalk,        // step 1: detail headings, TM3 from its start
    FileWalkNext,
    FileWalkKey,     // waits on the selected file (after T, U, C, ...)
    GoUp,            // "-": one level up
    CopyFile,        // the copy question for the selected file
    CopyTagged,      // the copy question for the tagged files
    ViewAnotherDrive,
    ReturnToMenu,
    End,
};

// What a listed file is on the host, not following a link: a tagged
// operation acts only on an entry that is still what was tagged.
enum class EntryKind { Missing, File, Link, Directory, Other };

// Which walk an action started from: the screens continue differently.
enum class Screen { Tree, RootWalk, RootWalkEnd, DirWalk, FileWalk };

// The colour scheme of QTL.18 under the names qtfiles gives its entries.
struct Colours {
    int background = 0;
    int text = 6;
    int numbers = 8;
    int names = 7;
    int general = 6;
    int backdrop_char = 204;
    int backdrop = 8;
    int border = 6;
};

// The lines of a directory listing in DIR's layout, and beside each line
// the size of the file it lists in full (0 for every other line), which
// no column of the line caps.
struct ListingLines {
    std::vector<std::string> lines;
    std::vector<std::uint64_t> sizes;
};

// A listing read line by line from its start; copies share the lines.
struct Listing {
    std::shared_ptr<const ListingLines> data;
    std::size_t next = 0;
    bool open = false;
    const std::vector<std::string>& lines() const {
        static const std::vector<std::string> kNone;
        return data ? data->lines : kNone;
    }
    std::uint64_t size_at(std::size_t line) const { return data && line < data->sizes.size() ? data->sizes[line] : 0; }
    bool at_end() const { return next >= lines().size(); }
};

struct FilesState {
    Colours colours;
    std::string home_drive;   // QTL.0, "C:"
    std::string install_dir;  // "C:\QUINTREL": where the temporary files live
    std::string view_drive;   // "A:" to "H:", empty before the first answer
    bool floppy = false;      // A: or B: chosen
    bool floppy_now = false;  // chosen just now: the home drive first

    // The path stack: levels[1] to levels[depth], room for 12.
    int depth = 0;
    std::vector<std::string> levels = std::vector<std::string>(13);
    bool going_up = false;      // Enter level: CD to the root at depth 0
    bool list_root = false;     // Enter level: list the root's own files
    bool enter_without_cd = false;

    // Statistics of the directory listed.
    long sub_count = 0;
    long file_count = 0;
    std::uint64_t byte_total = 0;
    std::uint64_t free_bytes = 0;
    std::string summary_line;
    std::string current_path;       // DIR's " Di" line, characters 16 to 65
    std::string current_path_long;  // characters 16 to 75
    std::string file_count_text;

    // The list grid and the walks.
    int row = 10, column = 7, group = 0;
    long index = 0;
    int page = 1, page_flag = 0, page_count = 0;
    bool page_changed = false;
    bool walk_wrapped = false;
    long selection = 1;
    bool more = false;
    bool dirs_seen = false;
    bool general_mode = false;   // the directory walk wrapped over the grid
    bool skip_tagged_line = false;
    bool prompt_only = false;
    // The entry the bar left, reprinted in list colours at the next step.
    enum class Previous { None, Directory, File } previous = Previous::None;
    std::string previous_text;
    int previous_row = 0, previous_column = 0;
    // The selected entry.
    std::string selected_line;
    std::string selected_name;
    std::uint64_t selected_size = 0;
    bool file_met = false;
    long walk_subs = 0;
    Listing listing;  // TEM1 in the root walk, TM3 in the other walks
    // The listings TEE, TEM1 and TM3 as qtfiles made them, by name: kept in
    // memory from the file view, never written into the directory listed.
    std::map<std::string, std::shared_ptr<const ListingLines>, std::less<>> kept_listings;
    // The root scan's listing of a root without subdirectories, which the
    // file list that follows in the same step takes as its TM3 instead of
    // listing the directory a second time.
    std::shared_ptr<const ListingLines> next_tm3;

    // Extension filter.
    bool filter_on = false;
    std::string filter_text;  // ".EXE"
    bool filter_label_suppressed = false;

    // Name tables, from index 1; they grow with the listing.
    std::vector<std::string> file_names = std::vector<std::string>(1);
    std::vector<std::string> tag_marks = std::vector<std::string>(1);
    std::vector<std::string> tagged_names = std::vector<std::string>(1);
    std::vector<std::string> dir_names = std::vector<std::string>(1);
    // The kind of each tagged file when it was tagged, at its index.
    std::vector<EntryKind> tagged_kinds = std::vector<EntryKind>(1);
    long tagged_count = 0;
    std::uint64_t tagged_bytes = 0;

    // The tagged directory: the destination of copies.
    bool dir_tagged = false;
    std::string tagged_root_form;  // "C:\BILLS"
    std::string tagged_full_form;  // "C:\WORK\BILLS"
    bool tagged_below_root = false;

    int copy_mode = 0;  // 1 one file or all files, 2 the tagged files
    bool copy_all = false;
    int verify = 0;
    bool report_mode = false;
    bool memory_marker = false;

    // The field editor.
    std::string field;
    int field_count = 1;
    bool dos_line_colours = false;

    // A message for row 5 that must outlast the redraw after an operation
    // (the files a tagged copy or delete left out).
    std::string pending_message;
    // The column after that message (and what was put beside it) while it
    // is on row 5; 0 once the row is cleared.
    int message_end = 0;

    int exit_code = 0;
};

}  // namespace qtfiles
