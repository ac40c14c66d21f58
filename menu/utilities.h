// The dialogs that the utilities menu (F10) opens, each entered with the
// screen image saved: they close themselves by loading it back, or lead on
// to the entry point they return.
#pragma once
#include <optional>

#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// The lower edge of the box drawn again over the dialog's prompt line:
// row 21 in the current colour, row 23 in the border colour.
void redraw_box_lower_edge(qt::Machine& machine, const QtMenu& s);

// A dialog that ends in a menu initialisation, which draws the whole
// screen anew, has no use for the screen image it saved.
void discard_screen_image(qt::Machine& machine);

// " Backup Hard Drive ": BACKUP of a drive C: to H: onto A:.
void backup_hard_drive(qt::Machine& machine, QtMenu& s);
// " Printer Status ": on line or off line on the message line.
void printer_status(qt::Machine& machine, QtMenu& s);
// " Enter New Password ": the prompt line editor (Next::Editor), or nullopt
// when the dialog closed itself.
std::optional<Next> set_password(qt::Machine& machine, QtMenu& s);
// " Change Colors ": ends in a menu initialisation after S or D.
Next colour_dialog(qt::Machine& machine, QtMenu& s);
// " Personal Logo ": the logo text in the prompt line editor.
Next logo_dialog(qt::Machine& machine, QtMenu& s);

}  // namespace qtmenu
