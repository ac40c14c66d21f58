// The main screen of qtmenu: the framed panel over the backdrop, the logo,
// the function-key boxes, help box, clock frame, page arrows, message and
// prompt lines, and the screen image kept in qtl.blp while a dialog draws.
#pragma once

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// The whole screen (part of every menu initialisation).
void draw_main_screen(qt::Machine& machine, QtMenu& s);
void draw_logo(qt::Machine& machine, QtMenu& s);
void draw_clock_frame(qt::Machine& machine, const QtMenu& s);
// The up and down arrows; highlighted: body in names colour, arrow character
// in numbers colour (the pointer resting on it).
void draw_up_arrow(qt::Machine& machine, const QtMenu& s, bool highlighted = false);
void draw_down_arrow(qt::Machine& machine, const QtMenu& s, bool highlighted = false);

void redraw_help_box(qt::Machine& machine, const QtMenu& s);
// Redraws "F1".."F10" (also clears the message line, disarms the description
// and sets the description state to 1).
void redraw_function_labels(qt::Machine& machine, QtMenu& s);
void clear_message_line(qt::Machine& machine, const QtMenu& s);
void clear_prompt_line(qt::Machine& machine, const QtMenu& s);
void show_enter_box(qt::Machine& machine, const QtMenu& s);
void clear_enter_box(qt::Machine& machine, const QtMenu& s);
void draw_add_or_launch_hint(qt::Machine& machine, const QtMenu& s);

// qtl.blp: save the screen memory, and load it back (deleting the file). A
// missing file raises 53 for the error handler.
void save_screen_image(qt::Machine& machine);
void load_screen_image(qt::Machine& machine);

// Colour helpers: foreground on the scheme's background.
void on_background(qt::Machine& machine, const QtMenu& s, int foreground);

}  // namespace qtmenu
