// The first-run set-up, done once while the menu holds no entry: the
// disarmed timer in QTL.3, the DOS version from "ver > tmp.tmp" in
// dosver.qtl, and the home drive in QTL.0 (which marks it done), refused
// when the current drive is not a hard drive.
#include <sstream>

#include "menu/main_screen.h"
#include "menu/menu_init.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"
#include "platform/devices/system_file.h"

namespace qtmenu {

namespace {

// The last line of the command's output that holds more than blanks.
std::string last_line_of(const std::string& host_path) {
    std::string bytes;
    if (const int failure = qt::read_system_file(host_path, bytes)) qt::raise_system_file_error(host_path, failure);
    std::istringstream in(bytes);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = qt::trim_blanks(line);
        if (!trimmed.empty()) last = trimmed;
    }
    return last;
}

void record_dos_version(qt::Machine& m) {
    m.run_command("ver > tmp.tmp");
    std::string last = m.files.exists("tmp.tmp") ? last_line_of(m.files.existing_file("tmp.tmp")) : "";
    const std::string version = last.size() > 4 ? last.substr(last.size() - 4) : last;
    qt::files::write_dos_version(m.files, qt::rtrim(version));
    if (m.files.exists("tmp.tmp")) m.files.remove_file("tmp.tmp");
}

}  // namespace

std::optional<Next> first_run_setup(qt::Machine& m, QtMenu& s) {
    s.page_redraw_state = 1;
    qt::files::write_timer(m.files, qt::files::disarmed_timer());
    record_dos_version(m);

    const int drive = m.files.current_drive_number();
    if (drive < 2 || drive > 7) {
        on_background(m, s, s.colours.text);
        m.console.print_at(22, 8, "You must install to a hard drive.   Ending!");
        m.wait_seconds(10);
        reset_working_values(s);
        return Next::End;
    }
    const std::string home = std::string(1, static_cast<char>('A' + drive)) + ":";
    reset_mouse(m);
    setup_pointer(m);
    qt::files::write_home_drive(m.files, home);
    s.home_drive = home;
    // The hint clears the prompt line, and the date on it with it.
    draw_add_or_launch_hint(m, s);
    draw_clock_and_date(m, s);
    return std::nullopt;
}

}  // namespace qtmenu
