// The print routine: three tones and the printer question box, then the whole
// manual to the printer (character 18 first, trailing blanks dropped, ESC
// stops). The batch builder uses the question on its own.
#include "help/qthelp_flow.h"

namespace qthelp {

namespace {

void draw_printer_box(qt::Machine& m) {
    m.console.color(15, 4);
    m.console.print_at(12, 30, repeat_char(201, 1) + repeat_char(205, 23) + repeat_char(187, 1));
    const char* lines[] = {"    Is your printer    ", "     on and ready?     ", "       ( Y - N )       "};
    int row = 13;
    for (const char* line : lines) m.console.print_at(row++, 30, repeat_char(186, 1) + line + repeat_char(186, 1));
    m.console.print_at(16, 30, repeat_char(200, 1) + repeat_char(205, 23) + repeat_char(188, 1));
    m.console.color(7, 0);
    m.console.print_at(17, 32, std::string(24, ' '));
    for (int r = 13; r <= 16; ++r) m.console.print_at(r, 55, " ");
}

}  // namespace

std::string printer_question(qt::Machine& m, QtHelp&) {
    m.tone(334, 3);
    m.tone(1254, 2);
    m.tone(779, 1);
    draw_printer_box(m);
    return wait_key(m);
}

Next print_manual(qt::Machine& m, QtHelp& s) {
    std::string key = printer_question(m, s);
    if (!is_yes(key)) {
        s.position = 0;
        s.page = 1;
        return viewer_restart(m, s);
    }
    m.console.print_at(25, 2, "ESC=Stop printing");
    close_all_files(s);
    s.manual.emplace(m.files, "qthelp", qt::RecordLayout{76});
    s.record_count = manual_record_count(*s.manual);
    s.sending_to_printer = true;
    m.printer().print(std::string(1, '\x12'), true);
    for (long record = 1; record <= s.record_count - 1; ++record) {
        std::string line = qt::rtrim(s.manual->read_raw(record));
        // A printer takes its time over a line; the pass lets ESC arrive.
        m.pass();
        if (m.inkey() == "\x1b") break;
        m.printer().print(line, true);
    }
    m.printer().end_job();
    s.sending_to_printer = false;
    return viewer_restart(m, s);
}

}  // namespace qthelp
