// The batch file builder Scrivalo: the name prompt with its refused names,
// the existence check through DIR, the overwrite, echo-and-return and output
// questions, and the line loop that writes the batch file line by line.
#include <sys/statvfs.h>

#include <sstream>

#include "help/qthelp_flow.h"
#include "platform/dos/file_view.h"
#include "platform/devices/keyboard.h"

namespace qthelp {

namespace {

constexpr int kMaxNameLength = 8;
constexpr long kMaxLines = 30000;
constexpr int kPromptLineWidth = 40;  // row 6 from column 2: the name prompt

std::string batch_name(const QtHelp& s) { return s.name + ".BAT"; }

// L and L2 are the system's own batch files (L2.BAT starts programs from the
// menu); a name that DOS would not take for a file is refused too, since the
// file could not be created under it.
bool name_refused(const std::string& name) {
    std::string upper = upper_case(name);
    if (upper == "L" || upper == "L2") return true;
    // NAME.BAT under a device's name is the device, not a file (MORE
    // <CON.bat would wait for typing): the view's one check says so.
    return dos::FileView::names_a_device(upper) || !dos::is_valid_83_name(upper + ".BAT");
}

void show_name(qt::Machine& m, const QtHelp& s) {
    m.console.print_at(6, 23, std::string(kMaxNameLength, ' '));
    m.console.print_at(6, 23, s.name);
}

// One DIR entry line names the batch file when its name field is the name
// and its extension is BAT; a longer name that merely begins with it (AB1 for
// AB) is another file.
bool names_batch_file(const std::string& line, const std::string& upper_name) {
    std::istringstream words(line);
    std::string name, extension;
    if (!(words >> name >> extension)) return false;
    return name == upper_name && extension == "BAT";
}

void show_line_prompt(qt::Machine& m, const QtHelp& s) {
    m.console.color(15, 1);
    m.console.print_at(6, 2, "Enter line #");
    m.console.color(14, 1);
    m.console.print(qt::number_text(static_cast<double>(s.line_number)) + " ");
    m.console.color(15, 1);
    m.console.print("in batch file:                            ");
}

Next overwrite_question(qt::Machine& m, QtHelp& s) {
    dialog_box(m, 15, 4);
    m.console.print_at(13, 22, "File already exists, overwrite ( Y - N )");
    BuilderKey answer = builder_wait_key(m, s);
    if (answer.trapped) return *answer.trapped;
    erase_dialog(m);
    if (is_yes(answer.key)) {
        m.files.remove_file(batch_name(s));
        return Next::OpenBatch;
    }
    s.overwrite_declined = true;
    close_all_files(s);
    return Next::BuilderStart;
}

Next echo_question(qt::Machine& m, QtHelp& s) {
    dialog_box(m, 1, 7);
    m.console.print_at(13, 22, "Include Automatic Echo off & Quintrel");
    m.console.print_at(14, 22, "return?  ( Y - N )");
    BuilderKey answer = builder_wait_key(m, s);
    if (answer.trapped) return *answer.trapped;
    s.echo_return = is_yes(answer.key);
    s.line_number = s.echo_return ? 2 : 1;
    return Next::LineLoop;
}

Next output_question(qt::Machine& m, QtHelp& s) {
    dialog_box(m, 1, 7);
    m.console.print_at(13, 21, "Would you like to print a copy of the");
    m.console.print_at(14, 21, "batch file when completed? ( Y - N )");
    BuilderKey answer = builder_wait_key(m, s);
    if (answer.trapped) return *answer.trapped;
    s.printing = Output::None;
    if (is_yes(answer.key)) {
        m.console.print_at(13, 21, "           Printer or Screen?        ");
        m.console.print_at(14, 21, "               ( P - S )            ");
        answer = builder_wait_key(m, s);
        if (answer.trapped) return *answer.trapped;
        s.printing = (answer.key == "P" || answer.key == "p") ? Output::Printer : Output::Screen;
    }
    return Next::LineLoop;
}

void draw_line_screen(qt::Machine& m, QtHelp& s) {
    m.console.color(15, 1);
    for (int row = 11; row <= 17; ++row) m.console.print_at(row, 20, std::string(44, ' '));
    s.phase = BatchPhase::F9Armed;
    m.console.print_at(2, 29, std::string(30, ' '));
    m.console.color(1, 7);
    m.console.print_at(4, 1, " ENTER on empty line to stop.   F9 & ENTER=Erase file.   Edit before you ENTER. ");
    m.console.color(15, 4);
    m.console.print_at(2, 30, "      Scrivalo          ");
    m.console.color(15, 1);
    if (s.echo_return) {
        write_batch_line(s, "@echo off");
        m.console.print_at(7, 2, "Command: @echo off");
        s.prompt_row = 8;
    } else {
        s.prompt_row = 7;
        s.line_number = 1;
    }
}

// Rows that a line of this length took at the line input, which wraps at
// column 80 after the prompt.
int rows_taken(std::size_t length) {
    int rows = 1;
    for (std::size_t limit : {70u, 150u, 230u})
        if (length > limit) ++rows;
    return rows;
}

}  // namespace

Next builder_start(qt::Machine& m, QtHelp& s) {
    close_all_files(s);
    m.console.color(15, 1);
    m.console.cls();
    s.name.clear();
    s.name_length = 1;
    s.printing = Output::None;
    s.echo_return = false;
    s.overwrite_declined = false;
    s.line_number = 1;
    s.prompt_row = 7;
    s.phase = BatchPhase::NoFile;
    m.keyboard.trap_f9_f10(true);

    m.console.color(15, 4);
    m.console.print_at(2, 29, "  Creating a batch file  ");
    m.console.color(15, 1);
    m.console.print_at(2, 65, "Date " + m.clock.date_text());
    for (int row : {1, 3, 5}) m.console.print_at(row, 1, repeat_char(205, 80));
    m.console.print_at(4, 2, "F10 = Exit              <.BAT>  EXTention is automatic.");

    m.console.locate(6, 2, 1);
    m.console.print("Enter name for file:");
    while (true) {
        BuilderKey typed = builder_wait_key(m, s);
        if (typed.trapped) return *typed.trapped;
        const std::string& key = typed.key;
        if (key.size() > 1) continue;
        if (key == "\r") {
            if (s.name.empty()) continue;
            if (name_refused(s.name)) {
                if (upper_case(s.name) != "L" && upper_case(s.name) != "L2") m.beep();
                s.name.clear();
                s.name_length = 1;
                show_name(m, s);
                continue;
            }
            m.console.print_at(6, 2, std::string(kPromptLineWidth, ' '));
            m.console.color(14, 0);
            m.console.print_at(2, 2, "Creating " + upper_case(s.name) + ".BAT file");
            m.console.color(15, 1);
            return Next::ExistenceCheck;
        }
        if (key == "\b") {
            if (!s.name.empty()) {
                s.name.pop_back();
                --s.name_length;
            }
            show_name(m, s);
            continue;
        }
        if (key == "\x1b") {
            close_all_files(s);
            return Next::End;
        }
        if (static_cast<int>(s.name.size()) >= kMaxNameLength) {
            m.beep();
            continue;
        }
        s.name += key;
        ++s.name_length;
        show_name(m, s);
    }
}

Next existence_check(qt::Machine& m, QtHelp& s) {
    m.console.print_at(6, 2, "Please wait...");
    m.run_command("dir *.BAT* > lokdir.tmp");
    m.console.color(15, 1);
    // DIR says "File not found" on the console when there is no batch file
    // at all (the message is not redirected): the whole prompt line goes, not
    // only "Please wait...".
    m.console.print_at(6, 2, std::string(kPromptLineWidth, ' '));
    // A listing the command processor could not keep, in a directory with
    // no room left: nothing can be saved here.
    struct statvfs room {};
    if (!m.files.exists("lokdir.tmp") && ::statvfs(m.files.current_host_directory().c_str(), &room) == 0 &&
        room.f_bavail == 0)
        qt::raise_error(qt::err::kDiskFull, "lokdir.tmp");
    std::vector<std::string> listing = read_text_lines(m, "lokdir.tmp");
    m.files.remove_file("lokdir.tmp");
    std::string upper = upper_case(s.name);
    for (const std::string& line : listing)
        if (names_batch_file(line, upper)) return overwrite_question(m, s);
    return Next::OpenBatch;
}

Next open_batch(qt::Machine& m, QtHelp& s) {
    std::string path = m.files.open_or_create(batch_name(s));
    s.batch = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*s.batch) qt::raise_error(qt::err::kPathFileAccessError, batch_name(s));
    s.phase = BatchPhase::FileOpen;
    Next next = echo_question(m, s);
    if (next != Next::LineLoop) return next;
    next = output_question(m, s);
    if (next != Next::LineLoop) return next;
    // F9 or F10 pressed during the questions are acted on now.
    if (int trapped = m.keyboard.take_trapped_key())
        if (auto action = trap_action(s, trapped)) return *action;
    draw_line_screen(m, s);
    return Next::LineLoop;
}

Next line_loop(qt::Machine& m, QtHelp& s) {
    while (true) {
        show_line_prompt(m, s);
        m.console.locate(s.prompt_row, 2);
        std::string line = m.line_input("Command: ", 255);
        if (int trapped = m.keyboard.take_trapped_key())
            if (auto action = trap_action(s, trapped)) return *action;
        if (line.empty()) return Next::Finish;
        s.prompt_row += rows_taken(line.size());
        if (s.prompt_row >= 21) {
            m.console.color(15, 1);
            for (int row = 6; row <= 25; ++row) m.console.print_at(row, 1, std::string(80, ' '));
            s.prompt_row = 7;
        }
        write_batch_line(s, line);
        if (++s.line_number > kMaxLines) return Next::Finish;
    }
}

Next erase_batch(qt::Machine& m, QtHelp& s) {
    close_all_files(s);
    m.files.remove_file(batch_name(s));
    return Next::BuilderStart;
}

}  // namespace qthelp
