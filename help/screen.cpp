// Small helpers that the viewer, the print routine and the batch builder
// share: waiting for a key, the builder's dialog box, text files.
#include <cctype>
#include <fstream>
#include <sstream>

#include "help/qthelp_flow.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/system_file.h"

namespace qthelp {

// Covers the waits, text helpers and batch output behind the qthelp screens. wait_key polls inkey
// and sleeps between polls until a key comes; builder_wait_key runs the same loop but lets
// trap_action turn F9 or F10 into the next entry point for the current phase. Failed file reads
// and writes leave as raised errors, which the driver loop hands to the error handler.
std::string wait_key(qt::Machine& m) {
    while (true) {
        std::string key = m.inkey();
        if (!key.empty()) return key;
        m.pass_until_input();
    }
}

bool is_yes(const std::string& key) { return key == "Y" || key == "y"; }

int last_code(const std::string& key) { return key.empty() ? 0 : static_cast<unsigned char>(key.back()); }

std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

std::string repeat_char(int code, int count) {
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

void dialog_box(qt::Machine& m, int foreground, int background) {
    m.console.color(foreground, background);
    for (int row = 11; row <= 16; ++row) m.console.print_at(row, 20, std::string(43, ' '));
    m.console.color(foreground, 0);
    // The box fills columns 20 to 62, so its shadow is column 63, one row lower, and joins the
    // strip on row 17 from column 22 to 62.
    for (int row = 12; row <= 17; ++row) m.console.print_at(row, 63, " ");
    m.console.print_at(17, 22, std::string(41, ' '));
    m.console.color(foreground, background);
}

void erase_dialog(qt::Machine& m) {
    m.console.color(15, 1);
    // 44 columns rather than 43, to take the shadow in column 63 away as well.
    for (int row = 11; row <= 17; ++row) m.console.print_at(row, 20, std::string(44, ' '));
}

std::vector<std::string> read_text_lines(qt::Machine& m, std::string_view dos_name) {
    std::string bytes;
    if (qt::read_system_file(m.files.existing_file(dos_name), bytes) != 0)
        qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_name));
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline has removed the LF, so a CR left at the end belongs to the line ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void write_batch_line(QtHelp& s, const std::string& line) {
    *s.batch << line << "\r\n";
    // Without the flush a full disk could stay hidden in the stream's buffer until a later line or
    // the close.
    s.batch->flush();
    if (!*s.batch) qt::raise_error(qt::err::kDiskFull, s.name + ".BAT");
}

std::optional<Next> trap_action(const QtHelp& s, int scan_code) {
    if (scan_code == qt::scan::kF10) {
        if (s.phase == BatchPhase::NoFile) return Next::End;
        if (s.phase != BatchPhase::Finished) return Next::Finish;
    }
    if (scan_code == qt::scan::kF9 && s.phase == BatchPhase::F9Armed) return Next::EraseBatch;
    return std::nullopt;
}

BuilderKey builder_wait_key(qt::Machine& m, QtHelp& s) {
    while (true) {
        std::string key = m.inkey();
        if (int trapped = m.keyboard.take_trapped_key()) {
            if (auto next = trap_action(s, trapped)) return {{}, next};
            // A trapped key that is not acted on now reaches the program as
            // the ordinary extended key it is.
            if (key.empty()) return {qt::extended_key(trapped), std::nullopt};
        }
        if (!key.empty()) return {key, std::nullopt};
        m.pass_until_input();
    }
}

}  // namespace qthelp
