// Starting the built-in tools from the main screen: qthelp and qttools as
// children after writing their mode file, and qtfiles, the format menu,
// Rostavo and Zephrin in qtmenu's place with a user log record.
#include <string>

#include "menu/launch.h"
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// "One moment please..." on the prompt line while a tool starts.
void tool_start_notice(qt::Machine& machine, QtMenu& s) {
    clear_prompt_line(machine, s);
    reset_mouse(machine);
    on_background(machine, s, s.colours.names);
    machine.console.print_at(22, 6, "One moment please...");
    machine.console.locate(23, 6);
}

void tool_log_record(qt::Machine& machine, const std::string& program) {
    qt::files::append_log(machine.files,
                          {program, machine.clock.date_text(), machine.clock.time_text(), ""});
}

// Runs a program in qtmenu's place. The program is looked up first, so that
// a missing one (error 53 for the error handler) leaves no log record of a
// start that never happened.
Next run_in_place_logged(qt::Machine& machine, const std::string& dos_program,
                         const std::string& log_name) {
    machine.run_in_place(dos_program);
    if (!log_name.empty()) {
        try {
            tool_log_record(machine, log_name);
        } catch (...) {
            machine.take_in_place();
            throw;
        }
    }
    return Next::End;
}

// The manual viewer and the batch builder: qthelp as a child, its mode in qtl.21.
// The program is named with its extension: the manual file "qthelp" lies
// in the same directory, and a bare "QTHELP" would find it first.
Next start_qthelp(qt::Machine& machine, QtMenu& s, const char* mode) {
    tool_start_notice(machine, s);
    qt::files::write_qthelp_mode(machine.files, mode);
    machine.run_command("QTHELP.EXE");
    s.batch_flag = false;
    return Next::MenuInit;
}

Next start_file_manager(qt::Machine& machine, QtMenu& s) {
    tool_start_notice(machine, s);
    clear_message_line(machine, s);
    clear_enter_box(machine, s);
    machine.console.locate(23, 4, 0);
    s.exit_code = 0;
    return run_in_place_logged(machine, "QTFILES.EXE", "Nimbrel");
}

Next start_memo_pad(qt::Machine& machine, QtMenu& s) {
    redraw_function_labels(machine, s);
    clear_message_line(machine, s);
    redraw_help_box(machine, s);
    hide_pointer(machine);
    save_screen_image(machine);
    tool_start_notice(machine, s);
    machine.console.locate(23, 6, 0);
    // qttools leaves "M" in QTL.19 at every exit, so nothing is written here.
    machine.run_command("QTTOOLS.EXE");
    load_screen_image(machine);
    show_pointer(machine);
    show_pointer(machine);
    setup_pointer(machine);
    return Next::LoopHead;
}

Next start_help_screen(qt::Machine& machine, QtMenu& s) {
    hide_pointer(machine);
    save_screen_image(machine);
    tool_start_notice(machine, s);
    qt::files::write_qttools_mode(machine.files, "N");
    machine.run_command("QTTOOLS.EXE");
    load_screen_image(machine);
    draw_clock_and_date(machine, s);
    setup_pointer(machine);
    show_pointer(machine);
    show_pointer(machine);
    return Next::LoopHead;
}

Next start_format_menu(qt::Machine& machine, QtMenu& s) {
    tool_start_notice(machine, s);
    qt::files::write_qttools_mode(machine.files, "F");
    s.exit_code = 0;
    return run_in_place_logged(machine, "QTTOOLS.EXE", "Format");
}

// The program of a tool, by its DOS name.
const char* tool_program(Tool which) {
    switch (which) {
        case Tool::Manual:
        case Tool::BatchBuilder: return "QTHELP.EXE";
        case Tool::FileManager: return "QTFILES.EXE";
        case Tool::MemoPad:
        case Tool::HelpScreen:
        case Tool::FormatMenu: return "QTTOOLS.EXE";
        case Tool::Rostavo: return "ROSTAVO.EXE";
        case Tool::Zephrin: return "ZEPHRIN.EXE";
    }
    return "";
}

// A tool whose program cannot be found (not built, not installed) says so
// on the message line, and the menu stays as it is.
bool tool_missing(qt::Machine& machine, QtMenu& s, Tool which) {
    const std::string program = tool_program(which);
    if (machine.find_program(program)) return false;
    s.pass_counter = 0;
    s.idle_count = 0;
    clear_message_line(machine, s);
    on_background(machine, s, s.colours.text);
    machine.console.print_at(8, 6, program + " is not part of this installation");
    return true;
}

}  // namespace

Next start_tool(qt::Machine& machine, QtMenu& s, Tool which) {
    if (tool_missing(machine, s, which)) return Next::LoopHead;
    switch (which) {
        case Tool::Manual:
            return start_qthelp(machine, s, s.batch_flag ? "F" : "M");
        case Tool::BatchBuilder:
            s.batch_flag = true;
            return start_qthelp(machine, s, "F");
        case Tool::FileManager:
            return start_file_manager(machine, s);
        case Tool::MemoPad:
            return start_memo_pad(machine, s);
        case Tool::HelpScreen:
            return start_help_screen(machine, s);
        case Tool::FormatMenu:
            return start_format_menu(machine, s);
        case Tool::Rostavo:
            tool_start_notice(machine, s);
            s.exit_code = 0;
            return run_in_place_logged(machine, "ROSTAVO.EXE", "Rostavo");
        case Tool::Zephrin:
            tool_start_notice(machine, s);
            s.exit_code = 0;
            return run_in_place_logged(machine, "ZEPHRIN.EXE", "Zephrin");
    }
    return Next::LoopHead;
}

}  // namespace qtmenu
