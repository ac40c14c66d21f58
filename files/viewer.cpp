// Pagovia of qtfiles: the selected file or a disk tool's report (TMO) on a
// full screen, 23 lines a page, a second reading mode for word-processor
// data (comma-separated fields), and printing. The file is read in place a
// block at a time, as TYPE would give it: the view only goes forward a page
// or back to page 1, so the offset of the next line is all the index it
// needs and every key costs the same at any depth of any size of file.
#include <deque>
#include <optional>

#include "files/drive_probe.h"
#include "files/line_reader.h"
#include "files/qtfiles_flow.h"
#include "platform/devices/keyboard.h"

namespace qtfiles {

namespace {

// Row 1 holds the title and row 25 the key bar, which leaves rows 2 to 24, or 23 lines, for the
// text.
constexpr int kLastRow = 24;

struct Viewer {
    explicit Viewer(const std::string& host_path) : reader(host_path) {}
    LineReader reader;
    std::deque<std::string> fields;  // data mode: the rest of the current line's fields
    int row = 1;
    int page = 1;
    bool data_mode = false;
    bool remembered_mode = false;
    int v_count = 0;
};

// Restart makes run_viewer set up page 1 again, Return leaves the viewer, and GoOn lets show carry
// on with the next page.
enum class After { Restart, Return, GoOn };

// The fields of a data file as BASIC's INPUT # reads them: separated by
// commas and line ends, blanks before a field skipped, quotes removed.
std::deque<std::string> line_fields(const std::string& line) {
    std::deque<std::string> items;
    std::size_t i = 0;
    do {
        while (i < line.size() && line[i] == ' ') ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            field = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? line.size() : close + 1;
            while (i < line.size() && line[i] != ',') ++i;
        } else {
            const std::size_t comma = line.find(',', i);
            field = trim_right(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
            i = comma == std::string::npos ? line.size() : comma;
        }
        items.push_back(std::move(field));
        if (i < line.size() && line[i] == ',') ++i;
        else break;
    } while (true);
    return items;
}

// A line of the report that names one of qtfiles' own temporary files.
bool is_report_temp_line(const FilesState& s, const std::string& item) {
    // Two tests are made: a temporary name standing at column 10, then the whole trimmed line
    // against the full path of each temporary file.
    if (columns(item, 10, 12) == "TMO" || columns(item, 10, 12) == "TM3" || columns(item, 10, 13) == "TEM1")
        return true;
    for (const char* temp : {"TEE", "TEM1", "TM3", "TMO", "TEI"})
        if (trim(item) == temp_file(s, temp)) return true;
    return false;
}

void key_bar(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 25, 1, repeat_char(178, 80), c.names, c.text);
    put(m, 25, 21, "ESC=quit", c.names, c.background);
    put(m, 25, 31, "Page Dn", c.names, c.background);
    put(m, 25, 40, "Page Up", c.names, c.background);
    put(m, 25, 49, "(P)rint", c.names, c.background);
    put(m, 25, 58, "(V)iew", c.names, c.background);
}

// The next line, or in data mode the next field; false at the end.
bool next_item(Viewer& v, std::string& item) {
    if (!v.data_mode) return v.reader.next(item);
    std::string line;
    while (v.fields.empty()) {
        if (!v.reader.next(line)) return false;
        v.fields = line_fields(line);
    }
    item = std::move(v.fields.front());
    v.fields.pop_front();
    return true;
}

void first_page(qt::Machine& m, FilesState& s, Viewer& v) {
    const Colours& c = s.colours;
    v.reader.rewind();
    v.fields.clear();
    v.row = 1;
    v.page = 1;
    colour(m, c.names, c.text);
    for (int row = 2; row <= kLastRow; ++row) m.console.print_at(row, 1, std::string(80, ' '));
    key_bar(m, s);
    put(m, 25, 69, "Page  1", c.names, c.text);
    colour(m, c.names, c.text);
    m.console.locate(2, 1, 0);
}

// The first press stores the present mode and turns data mode on; the second restores the stored
// mode and sets the count back to 0. Starting from line mode, two presses therefore end in line
// mode again.
void toggle_mode(Viewer& v) {
    ++v.v_count;
    if (v.v_count == 1) {
        v.remembered_mode = v.data_mode;
        v.data_mode = true;
    } else {
        v.data_mode = v.remembered_mode;
        v.v_count = 0;
    }
}

void print_box(qt::Machine& m) {
    colour(m, 15, 9);
    m.console.cursor(false);
    m.console.print_at(12, 27, repeat_char(201, 1) + repeat_char(205, 23) + repeat_char(187, 1));
    const char* kLines[] = {"    Is your printer    ", "     on and ready?     ", "       ( Y - N )       "};
    for (int i = 0; i < 3; ++i)
        m.console.print_at(13 + i, 27, repeat_char(186, 1) + kLines[i] + repeat_char(186, 1));
    m.console.print_at(16, 27, repeat_char(200, 1) + repeat_char(205, 23) + repeat_char(188, 1));
    // Black on black gives the box a shadow: the box covers columns 27 to 51, and the shadow lies
    // one row below it and in column 52 to its right.
    colour(m, 0, 0);
    m.console.print_at(17, 29, std::string(24, ' '));
    for (int row = 13; row <= 16; ++row) m.console.print_at(row, 52, " ");
}

void print_view(qt::Machine& m, FilesState& s, Viewer& v) {
    m.tone(334, 3);
    m.tone(1254, 2);
    m.tone(779, 1);
    while (true) {
        print_box(m);
        if (!is_yes(wait_key(m))) return;
        put(m, 25, 2, "ESC=Stop Printing ", 15, s.colours.text);
        try {
            v.reader.rewind();
            for (std::string line; v.reader.next(line);) {
                if (s.report_mode && is_report_temp_line(s, line)) continue;
                m.printer().print(line.substr(0, 78), true);
                m.pump_input();
                if (m.keyboard.key_waiting() && m.inkey() == "\x1b") break;
            }
            m.printer().end_job();
            return;
        } catch (const qt::BasicError& error) {
            // The error handler's printer row: a device fault brings the
            // question back; every other fault takes the handler's way.
            if (error.number() != qt::err::kDeviceFault) throw;
            reset_paging(s);
            m.tone(456, 5);
            put(m, 25, 2, "Device fault      ", s.colours.general, s.colours.text);
        }
    }
}

// The notices of the disk tools' reports, before the item is shown.
void report_markers(qt::Machine& m, FilesState& s, const Viewer& v, const std::string& item) {
    const Colours& c = s.colours;
    // Matches report lines with this word in columns 4 to 11. The notice stands on fixed rows near
    // the bottom, whichever row the line itself takes.
    if (columns(item, 4, 11) == "Contains") {
        put(m, 20, 50, std::string{static_cast<char>(17), static_cast<char>(254)} + "  These files are fragmented.",
            c.names, c.text);
        put(m, 21, 54, "To make them run faster,", c.names, c.text);
        put(m, 22, 54, "purchase a disk optimizer.", c.names, c.text);
        put(m, 24, 42, "Don't worry, this just slows them down.", c.general, c.text);
        // The notices changed the colours, and show prints the item right after this without
        // setting them itself.
        colour(m, c.names, c.text);
    }
    const std::string trimmed = trim_right(item);
    // "bytes free" has 10 characters; the length test keeps the start position from wrapping round
    // on a shorter line.
    if (s.memory_marker && trimmed.size() >= 10 && trimmed.substr(trimmed.size() - 10) == "bytes free") {
        // show has not advanced the row yet, so the item will appear on v.row + 1 and the notice
        // lands beside it.
        put(m, v.row + 1, 43, std::string{static_cast<char>(17), static_cast<char>(254)} + "  Available memory",
            c.names, c.text);
        colour(m, c.names, c.text);
    }
}

bool passed_over(const Viewer& v, const std::string& item) {
    // Has to come first, because the next test reads the first character. Blank lines are left out
    // this way and take up no row.
    if (item.empty()) return true;
    // Where char is signed, a byte such as 196 would be negative and count as less than 27, so the
    // comparison is made unsigned.
    const unsigned char first = static_cast<unsigned char>(item[0]);
    if (first < 27 || item == "\x1b") return true;
    if (v.data_mode && first >= 127) return true;
    return item == "\r" || item == "\v" || item == "\n";
}

// The keys that leave a page, full or at the end of the file: ESC returns;
// (P)rint, (V)iew mode, Up and PgUp start the view again at page 1.
std::optional<After> leave_key(qt::Machine& m, FilesState& s, Viewer& v, const std::string& key) {
    // The last character is the scan code of an extended key and the character itself for a plain
    // one. The key must not be empty.
    const int code = static_cast<unsigned char>(key.back());
    if (key == "\x1b") return After::Return;
    if (key == "P" || key == "p") {
        print_view(m, s, v);
        // The print question has covered part of the page, so the view is set up again even if the
        // answer was No.
        return After::Restart;
    }
    if (key == "V" || key == "v") {
        toggle_mode(v);
        return After::Restart;
    }
    if (code == qt::scan::kUp || code == qt::scan::kPgUp) return After::Restart;
    return std::nullopt;
}

// Waits below a full page. Down and PgDn clear the text rows and go on, the keys of leave_key end
// the page, and any other key sounds a tone and is ignored.
After page_full_key(qt::Machine& m, FilesState& s, Viewer& v) {
    const Colours& c = s.colours;
    while (true) {
        const std::string key = wait_key(m);
        if (const auto after = leave_key(m, s, v, key)) return *after;
        const int code = static_cast<unsigned char>(key.back());
        if (code == qt::scan::kDown || code == qt::scan::kPgDn) {
            ++v.page;
            put(m, 25, 69, "Page " + number_text(v.page), c.names, c.text);
            colour(m, c.names, c.text);
            for (int row = 2; row <= kLastRow; ++row) m.console.print_at(row, 1, std::string(80, ' '));
            // Back to the empty-page value, so the next line is written on row 2.
            v.row = 1;
            m.console.locate(2, 1, 0);
            return After::GoOn;
        }
        m.tone(234, 2);
    }
}

After end_of_file(qt::Machine& m, FilesState& s, Viewer& v) {
    const Colours& c = s.colours;
    // Both tests are needed: after exactly 23 lines the row is 1 again, but on page 2, and the
    // report was not empty.
    if (s.report_mode && v.row == 1 && v.page == 1) put(m, 5, 5, "None or Empty", c.names, c.text);
    m.tone(534, 2);
    put(m, 25, 1, repeat_char(178, 80), c.names, c.text);
    put(m, 25, 12, "End of file .. Press ESC to return  Or Pg Up  (P)rint", c.names, c.general);
    put(m, 25, 69, "Page " + number_text(v.page), c.names, c.general);
    colour(m, c.names, c.text);
    while (true) {
        // Keys that would page forward have no effect here, so the result is either Restart or
        // Return.
        if (const auto after = leave_key(m, s, v, wait_key(m))) return *after;
    }
}

// Shows the items from the current one on; returns at ESC (Return) or
// when the view starts again at page 1 (Restart).
After show(qt::Machine& m, FilesState& s, Viewer& v) {
    const Colours& c = s.colours;
    while (true) {
        std::string item;
        if (!next_item(v, item)) return end_of_file(m, s, v);
        if (s.report_mode) {
            if (is_report_temp_line(s, item)) continue;
            report_markers(m, s, v, item);
        }
        if (passed_over(v, item)) continue;
        if (v.data_mode) {
            if (m.console.row() >= 22) {
                if (wait_key(m) == "\x1b") return After::Return;
                colour(m, c.names, c.text);
                for (int row = 2; row <= kLastRow; ++row) m.console.print_at(row, 1, std::string(80, ' '));
                m.console.locate(2, 1, 0);
                continue;
            }
            m.console.print(item);
            continue;
        }
        ++v.row;
        m.console.print_at(v.row, 1, trim_right(item.substr(0, 78)));
        if (v.row >= kLastRow) {
            const After after = page_full_key(m, s, v);
            if (after != After::GoOn) return after;
        }
    }
}

void run_viewer(qt::Machine& m, FilesState& s, const std::string& host_path) {
    const Colours& c = s.colours;
    colour(m, c.names, c.text);
    m.console.cls();
    for (int row : {1, 25}) m.console.print_at(row, 1, repeat_char(178, 80));
    put(m, 1, 34, " Pagovia ", c.names, c.background);
    Viewer v(host_path);
    first_page(m, s, v);
    while (show(m, s, v) == After::Restart) first_page(m, s, v);
    close_all_files(s);
}

}  // namespace

void view_file(qt::Machine& m, FilesState& s, const std::string& name) {
    colour(m, s.colours.names, s.colours.background);
    m.console.cls();
    m.console.locate(1, 1);
    // A file that leads out of the drives, or that went from the host
    // since it was listed, is shown as an empty one.
    std::string host;
    if (within_drives(m.files, name)) {
        try {
            host = m.files.existing_file(name);
        } catch (const qt::BasicError&) {
        }
    }
    run_viewer(m, s, host);
}

void view_report(qt::Machine& m, FilesState& s) {
    colour(m, s.colours.names, s.colours.text);
    m.console.cls();
    s.selection = 1;
    std::string host;
    try {
        host = m.files.existing_file(temp_file(s, "TMO"));
    } catch (const qt::BasicError& e) {
        // A report that was never written (the command processor could not
        // create it) is no missing file of the user's: the generic path.
        qt::raise_error(qt::err::kPathFileAccessError, std::string("TMO: ") + e.what());
    }
    run_viewer(m, s, host);
    delete_temp(m, s, "TMO");
}

}  // namespace qtfiles
