// The menu initialisation: machine class, free-memory figure, DOS version,
// mouse delay, colour scheme, flags, appointment flags, spooler flag, home
// drive and preferences, then the main screen. Also the reset of every
// working value.
#include <cmath>

#include "menu/usable_colours.h"
#include "menu/main_screen.h"
#include "menu/menu_init.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// The memory a DOS 3.30 machine with 640 KB has free once qtmenu is loaded.
constexpr double kFreeBytes = 412160;
// Mouse delays beyond what Shift+F1 to Shift+F4 can set are damage in
// MSPD.QTL and read as 0 (the default).
constexpr double kHighestMouseDelay = 15100;

std::string free_memory_figure() {
    const std::string bytes = qt::number_text(static_cast<double>(static_cast<float>(kFreeBytes)));
    const double kilo = qt::numeric_value(bytes.substr(0, 4)) + 108;
    return qt::number_text(std::round(kilo)).substr(0, 4);
}

int dos_version_flag(const std::string& dosver) {
    return qt::numeric_value(dosver.substr(0, 3)) >= 3.3 ? 2 : 1;
}

double read_mouse_delay(qt::Machine& m, bool at_class) {
    double delay = qt::numeric_value(qt::files::read_mouse_delay(m.files));
    if (!std::isfinite(delay) || delay < 0 || delay > kHighestMouseDelay) delay = 0;
    if (delay == 0) delay = at_class ? 175 : 25;
    return delay;
}

}  // namespace

void reset_working_values(QtMenu& s) {
    const bool handler = s.handler_installed;
    s = QtMenu{};
    s.current_page = 0;
    s.description_state = 0;
    s.pass_limit = 0;
    s.handler_installed = handler;
}

Next menu_init_reset(qt::Machine& m, QtMenu& s) {
    reset_working_values(s);
    s.page_redraw_state = 1;
    s.timer_disarm_request = false;
    return menu_init(m, s);
}

Next menu_init(qt::Machine& m, QtMenu& s) {
    s.at_class = m.bios.model_byte() == 0xFC;
    s.handler_installed = true;
    s.free_memory = free_memory_figure();
    s.dos_version_flag = dos_version_flag(qt::files::read_dos_version(m.files));
    s.mouse_delay = read_mouse_delay(m, s.at_class);
    reset_mouse(m);

    bool has_colours = false;
    s.colours = read_usable_colours(m.files, &has_colours);
    if (!has_colours) qt::files::write_colour_scheme(m.files, s.colours);

    const qt::MenuFlags flags = qt::files::read_menu_flags(m.files);
    s.saver_off = static_cast<int>(qt::numeric_int(flags.saver_off));
    if (flags.exit_block == "Y") s.exit_block = 1;
    s.appointment_flags = qt::files::read_appointment_flags(m.files);
    s.spooler_flag = qt::files::read_spooler_flag(m.files);
    // "Spooler" shows only while a saved list is there to run.
    if (s.spooler_flag == 1 && !saved_list_waits(m)) s.spooler_flag = 0;
    s.home_drive = qt::files::read_home_drive(m.files);
    s.preferences = qt::files::read_preferences(m.files);

    draw_main_screen(m, s);
    return Next::LoopStart;
}

}  // namespace qtmenu
