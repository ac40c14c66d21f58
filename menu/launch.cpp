// Launching a menu entry: the "Enter # to Launch" prompt, the checks of the
// number and the location, the user log record, and then either the child
// run through the command processor or the launch batch and the end of qtmenu.
#include "menu/launch.h"

#include <optional>

#include "menu/main_screen.h"
#include "menu/pages.h"
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "menu/start.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "platform/machine/record_file.h"

namespace qtmenu {

namespace {

constexpr int kPromptRow = 22;
constexpr int kLaunchNumberColumn = 38;
constexpr int kLaunchNumberLength = 3;
constexpr std::size_t kLogNameWidth = 22;

// The pending timer launch of QTL.10: both flags set take the stored number
// without asking, once.
std::optional<long> take_pending_launch(qt::Machine& machine) {
    qt::PendingLaunch pending = qt::files::read_pending_launch(machine.files);
    if (pending.pending == "0" || qt::numeric_int(pending.at_once) != 1) return std::nullopt;
    pending.at_once = "0";
    qt::files::write_pending_launch(machine.files, pending);
    return qt::numeric_int(pending.entry);
}

bool location_launchable(const std::string& location) {
    if (qt::trim_blanks(location).empty()) return false;
    return location[0] != ':' && location[0] != ' ';
}

// The commands of a child launch, each run through the command processor in
// the drive and directory the one before left. An empty drive or directory
// line is skipped, since the command processor would take it as a request
// for its interactive prompt; a blank command is that request (an entry
// for the DOS prompt, open until EXIT).
void run_child_commands(qt::Machine& machine, const QtMenu& s, const qt::MenuEntry& entry) {
    auto run_unless_blank = [&machine](const std::string& line) {
        if (!qt::trim_blanks(line).empty()) machine.run_command(line);
    };
    run_unless_blank(launch_drive(entry.location));
    run_unless_blank(launch_directory_command(entry.location));
    machine.run_command(qt::rtrim(entry.command));
    machine.run_command("MODE CO80");
    run_unless_blank(s.home_drive);
    machine.run_command("CD\\QUINTREL");
}

// After a child the menu's files are in \QUINTREL on the home drive; when
// that directory is gone, qtmenu ends with the standard error message
// (no handler: its menu initialisation would make a fresh set of files
// wherever the child left the current directory).
void require_install_directory(qt::Machine& machine, QtMenu& s) {
    const std::string expected = s.home_drive.substr(0, 1) + ":\\QUINTREL";
    if (machine.files.current_path() == expected) return;
    s.handler_installed = false;
    qt::raise_error(qt::err::kPathNotFound, expected);
}

Next launch_child(qt::Machine& machine, QtMenu& s) {
    run_child_commands(machine, s, s.launch.current);
    require_install_directory(machine, s);
    load_screen_image(machine);
    draw_add_or_launch_hint(machine, s);
    draw_clock_and_date(machine, s);
    reset_mouse(machine);
    setup_pointer(machine);
    s.start_reentry = true;
    pending_launch_check(machine, s);
    qt::files::close_last_log(machine.files, machine.clock.time_text());
    return Next::LoopHead;
}

// A launch batch that cannot be written (a full disk) starts nothing: the
// log record already written gets the time of the failure as its time
// off, and the message line says why before the menu comes back.
Next launch_batch_failed(qt::Machine& machine, QtMenu& s, const qt::BasicError& error) {
    qt::files::close_last_log(machine.files, machine.clock.time_text());
    clear_message_line(machine, s);
    machine.console.color(15, 4);
    machine.console.print_at(8, 6, "Launch failed: " + qt::basic_error_text(error.number()));
    machine.wait_seconds(3);
    return Next::MenuInit;
}

// An entry whose program cannot start here (a DOS program with no DOSBox
// or no display for it) is not launched: the message line says why until a
// key, and the launch ends as a failed one.
Next launch_refused(qt::Machine& machine, QtMenu& s, const std::string& why) {
    clear_message_line(machine, s);
    machine.console.color(15, 4);
    machine.console.print_at(8, 6, why.substr(0, 60));
    wait_key(machine);
    clear_message_line(machine, s);
    return timer_launch_failed(machine, s);
}

Next launch_through_batch(qt::Machine& machine, QtMenu& s) {
    try {
        write_launch_batch(machine.files,
                           launch_batch_text(s.launch.current, s.dos_version_flag, s.home_drive));
    } catch (const qt::BasicError& error) {
        return launch_batch_failed(machine, s, error);
    }
    reset_working_values(s);
    s.exit_code = 0;
    return Next::End;
}

}  // namespace

Next launch_prompt(qt::Machine& machine, QtMenu& s) {
    clear_prompt_line(machine, s);
    s.home_drive = qt::files::read_home_drive(machine.files);
    s.launch.entry_count = qt::files::menu_count_names(machine.files);
    if (s.clicked) {
        s.clicked = false;
        return launch_entry(machine, s, kEntriesPerPage * (s.current_page - 1) + s.clicked_entry);
    }
    if (std::optional<long> entry = take_pending_launch(machine)) return launch_entry(machine, s, *entry);
    on_background(machine, s, s.colours.names);
    machine.console.print_at(kPromptRow, 6, "Enter # to Launch ( 1 - 220 ) :");
    return start_editor(s, kLaunchNumberColumn, context::kLaunchNumber, kLaunchNumberLength);
}

Next launch_number_entered(qt::Machine& machine, QtMenu& s) {
    long n = qt::numeric_int(s.editor.entry_text);
    if (n > s.launch.entry_count)
        return start_editor(s, kLaunchNumberColumn, context::kLaunchNumber, kLaunchNumberLength);
    return launch_entry(machine, s, n);
}

Next launch_entry(qt::Machine& machine, QtMenu& s, long n) {
    // The count of the prompt; counted again for a caller that skipped it.
    s.launch.entry_count = qt::files::menu_count_names(machine.files);
    if (s.home_drive.empty() || s.home_drive[0] == ' ')
        s.home_drive = qt::files::read_home_drive(machine.files);
    // A negative number (typed "-5") is refused like 0 instead of reaching
    // the record read with a bad record number.
    if (n < 1 || n > s.launch.entry_count) return timer_launch_failed(machine, s);
    reset_mouse(machine);
    s.launch.entry = n;
    qt::MenuEntry& entry = s.launch.current;
    entry = qt::files::read_menu_entry(machine.files, n);
    if (!location_launchable(entry.location)) return timer_launch_failed(machine, s);
    if (const std::string why = machine.launch_problem(entry.location, entry.command); !why.empty())
        return launch_refused(machine, s, why);

    clear_prompt_line(machine, s);
    bool child = qt::numeric_int(entry.memory) == 1;
    if (child) {
        clear_message_line(machine, s);
        redraw_help_box(machine, s);
        redraw_function_labels(machine, s);
        save_screen_image(machine);
    }
    entry.command = qt::fit_field(entry.command, 40);
    qt::files::append_log(machine.files, {qt::fit_field(entry.name, kLogNameWidth),
                                          machine.clock.date_text(), machine.clock.time_text(), ""});
    machine.console.locate(kPromptRow, 6, 0);
    machine.console.print("Launching " + entry.name);
    machine.console.locate(23, 8);
    return child ? launch_child(machine, s) : launch_through_batch(machine, s);
}

}  // namespace qtmenu
