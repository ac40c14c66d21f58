// The manual viewer Pagovia: the manual file qthelp of 76-byte records shown
// 23 lines a page between a frame and a status bar, paged by keys and mouse
// buttons; the last record of the file is never shown.
#include <cmath>
#include <sys/stat.h>

#include "help/qthelp_flow.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/shared_files.h"

namespace qthelp {

namespace {

constexpr int kBlock = 178;
constexpr long kRecordLength = 76;
constexpr int kFirstPageEnd = 46;  // PgDn stops turning from this page on
constexpr int kEndPage = 45;       // End always labels its page so

void show_page_counter(qt::Machine& m, const QtHelp& s) {
    m.console.print_at(25, 69, "Page " + qt::number_text(s.page) + " ");
}

void draw_status_bar(qt::Machine& m, const QtHelp& s) {
    m.console.color(7, s.background);
    m.console.print_at(25, 1, repeat_char(kBlock, 80));
    m.console.color(15, 0);
    m.console.print_at(25, 21, "Esc=quit");
    m.console.print_at(25, 32, "PgDn,");
    m.console.print_at(25, 39, "PgUp,");
    m.console.print_at(25, 46, "Mouse,");
    m.console.print_at(25, 55, "(P)rint");
    m.console.color(15, s.background);
}

void clear_text_rows(qt::Machine& m) {
    for (int row = 2; row <= 24; ++row) m.console.print_at(row, 1, std::string(80, ' '));
}

Next page_up(qt::Machine& m, QtHelp& s) {
    draw_status_bar(m, s);
    --s.page;
    show_page_counter(m, s);
    s.row = 1;
    s.position -= 47;
    clear_text_rows(m);
    return Next::ShowText;
}

Next page_down(qt::Machine& m, QtHelp& s) {
    ++s.page;
    show_page_counter(m, s);
    clear_text_rows(m);
    s.row = 1;
    --s.position;  // the record read but not shown comes first
    return Next::ShowText;
}

Next end_key(qt::Machine& m, QtHelp& s) {
    s.position = s.record_count - 24;
    s.row = 1;
    s.page = kEndPage;
    show_page_counter(m, s);
    return Next::ShowText;
}

// The keys of a full page other than ESC and P, by their last character, so
// that the capital letters H, I, P, Q, G and O double as the extended keys.
std::optional<Next> page_key(qt::Machine& m, QtHelp& s, const std::string& key) {
    switch (last_code(key)) {
    case qt::scan::kPgUp:
    case qt::scan::kUp: return page_up(m, s);
    case qt::scan::kPgDn:
    case qt::scan::kDown:
        if (s.page < kFirstPageEnd) return page_down(m, s);
        return std::nullopt;
    case qt::scan::kHome: return viewer_restart(m, s);
    case qt::scan::kEnd: return end_key(m, s);
    default: m.tone(234, 4); return std::nullopt;
    }
}

}  // namespace

long manual_record_count(const qt::RecordFile& manual) {
    struct stat st {};
    if (::stat(manual.host_path().c_str(), &st) != 0) return 0;
    return std::lround(static_cast<double>(st.st_size) / kRecordLength);
}

Next viewer_start(qt::Machine& m, QtHelp& s) {
    m.mouse.call(0);
    s.click_delay = m.bios.model_byte() == 0xFC ? 18000 : 300;
    qt::ColourScheme colours = qt::files::read_colour_scheme(m.files);
    s.background = colours.background == 0 ? 6 : colours.background;
    s.text_colour = colours.text;
    s.numbers_colour = colours.numbers;
    s.names_colour = colours.names;
    s.general_colour = colours.general;
    m.console.color(15, s.background);
    s.position = 0;
    s.row = 1;
    s.page = 1;
    s.printing = Output::None;
    m.console.cls();
    return Next::ViewerFrame;
}

Next viewer_frame(qt::Machine& m, QtHelp& s) {
    m.console.color(7, s.background);
    m.console.print_at(25, 1, repeat_char(kBlock, 80));
    m.console.print_at(1, 1, repeat_char(kBlock, 80));
    m.console.color(s.text_colour, 0);
    m.console.print_at(1, 33, " Pagovia ");
    draw_status_bar(m, s);
    show_page_counter(m, s);
    close_all_files(s);
    s.manual.emplace(m.files, "qthelp", qt::RecordLayout{kRecordLength});
    s.record_count = manual_record_count(*s.manual);
    return Next::ShowText;
}

Next viewer_restart(qt::Machine& m, QtHelp& s) {
    close_all_files(s);
    m.console.color(15, s.background);
    m.console.cls();
    s.position = 0;
    s.row = 1;
    s.page = 1;
    return Next::ViewerFrame;
}

Next show_text(qt::Machine& m, QtHelp& s) {
    while (true) {
        ++s.position;
        if (s.position <= 0) {
            s.position = 1;
            s.page = 1;
            show_page_counter(m, s);
        }
        ++s.row;
        if (s.row >= 25) return Next::WaitCommand;
        if (s.position >= s.record_count) return Next::EndOfFile;
        m.console.print_at(s.row, 1, s.manual->read_raw(s.position));
    }
}

Next wait_command(qt::Machine& m, QtHelp& s) {
    while (true) {
        // One pass first, so that a button held down turns pages at the
        // pace of the polling loop and never without time passing; with
        // none held it sleeps until input.
        m.pass_until_input();
        std::string key = m.inkey();
        int buttons = m.mouse.call(3).bx;
        if (buttons == 1) {
            m.clock.count_loop(static_cast<double>(s.click_delay));
            if (s.page < kFirstPageEnd) return page_down(m, s);
            continue;
        }
        if (buttons == 2) return page_up(m, s);
        if (buttons == 4) return Next::End;
        if (key.empty()) continue;
        if (key == "\x1b") return Next::End;
        if (key == "P" || key == "p") return Next::Print;
        if (auto next = page_key(m, s, key)) return *next;
    }
}

Next end_of_file(qt::Machine& m, QtHelp& s) {
    m.tone(534, 4);
    m.console.color(7, s.background);
    m.console.print_at(25, 1, repeat_char(kBlock, 80));
    m.console.color(15, 4);
    m.console.print_at(25, 12, "End of file .. Press ESC to return, or Pg Up, (P)rint");
    show_page_counter(m, s);
    while (true) {
        m.pass_until_input();
        std::string key = m.inkey();
        int buttons = m.mouse.call(3).bx;
        if (buttons == 2) return page_up(m, s);
        if (buttons == 4) return Next::End;
        if (key.empty()) continue;
        if (key == "\x1b") return Next::End;
        if (key == "P" || key == "p") return Next::Print;
        int code = last_code(key);
        if (code == qt::scan::kPgUp || code == qt::scan::kUp) return page_up(m, s);
        if (code == qt::scan::kHome) return viewer_restart(m, s);
    }
}

}  // namespace qthelp
