// qtmenu's error handler: printer faults during the user log print end the
// print quietly; out of paper and no printer are reported on the message
// line; a full disk is said there too; every other error rebuilds the main
// screen from a reset.
#include "menu/error_handler.h"

#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

bool printer_fault(int number) {
    return number == qt::err::kOutOfPaper || number == qt::err::kDeviceFault || number == qt::err::kDeviceTimeout ||
           number == qt::err::kDeviceUnavailable;
}

// As the printer status dialog ends: the notice stays a moment, then the
// screen the dialog drew over comes back.
Next printer_notice(qt::Machine& m, QtMenu& s, const char* notice) {
    m.console.print_at(8, 6, notice);
    m.wait_seconds(3);
    on_background(m, s, s.colours.text);
    if (m.files.exists("qtl.blp")) load_screen_image(m);
    return Next::LoopHead;
}

}  // namespace

Next error_handler(qt::Machine& m, QtMenu& s, const qt::BasicError& error) {
    const int number = error.number();
    clear_message_line(m, s);
    m.console.color(15, 4);
    if (s.printing_flag && printer_fault(number)) return user_log_print_interrupted(m, s);
    if (number == qt::err::kOutOfPaper) return printer_notice(m, s, "Out of paper");
    if (number == qt::err::kDeviceUnavailable) return printer_notice(m, s, "No Printer available");
    if (number == qt::err::kDiskFull) {
        // What could not be written is said, as the other programs say it,
        // before the menu is rebuilt.
        m.console.print_at(8, 6, qt::not_saved_text(number));
        m.wait_seconds(3);
    }
    return Next::MenuInitReset;
}

}  // namespace qtmenu
