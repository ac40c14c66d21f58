// Finishing a batch file: the return lines, showing it through MORE or
// printing it through temp.tmp, and the saved-file dialog that can start the
// builder again or run the new batch file.
#include "help/qthelp_flow.h"
#include "platform/machine/shared_files.h"

namespace qthelp {

namespace {

// The command processor is given the name as the user typed it.
std::string typed_batch_name(const QtHelp& s) { return s.name + ".bat"; }

void show_on_screen(qt::Machine& m, const QtHelp& s) {
    m.console.color(15, 1);
    m.console.cls();
    m.run_command("more <" + typed_batch_name(s));
    m.console.color(15, 1);
    m.console.print_at(25, 1, "Press <any key> to return");
    wait_key(m);
    m.console.cls();
}

void remove_print_copy(qt::Machine& m) {
    if (m.files.exists("temp.tmp")) m.files.remove_file("temp.tmp");
}

// The new batch file runs as a child. qtmenu carries on in this directory
// when qthelp ends and opens its files by bare name, so a batch file that
// changes drive or directory (one built without the return lines) must not
// leave it elsewhere.
void run_new_batch(qt::Machine& m, const QtHelp& s) {
    char drive = m.files.current_drive();
    std::string directory = m.files.current_directory();
    m.run_command(typed_batch_name(s));
    m.files.set_current_drive(drive);
    m.files.change_directory(directory);
}

}  // namespace

Next finish_batch(qt::Machine& m, QtHelp& s) {
    if (s.batch) {
        if (s.echo_return) {
            write_batch_line(s, qt::files::read_home_drive(m.files));
            write_batch_line(s, "cd\\quintrel");
        }
        s.batch->close();
        s.batch.reset();
    }
    // The file is saved: F9 and F10 no longer touch it. They are ordinary
    // keys again from here on, so that "any key" waits take them and the
    // new batch file, when it is run, gets them too.
    s.phase = BatchPhase::Finished;
    m.keyboard.trap_f9_f10(false);
    m.keyboard.take_trapped_key();
    if (s.printing == Output::Screen) show_on_screen(m, s);
    if (s.printing == Output::Printer) return Next::PrintBatch;
    return Next::SavedDialog;
}

Next print_batch(qt::Machine& m, QtHelp& s) {
    if (!is_yes(printer_question(m, s))) return Next::SavedDialog;
    m.console.locate(15, 40);
    m.run_command("type " + typed_batch_name(s) + " > " + "temp.tmp");
    std::vector<std::string> lines = read_text_lines(m, "temp.tmp");
    s.sending_to_printer = true;
    for (const std::string& line : lines) m.printer().print(qt::rtrim(line.substr(0, 78)), true);
    m.printer().end_job();
    s.sending_to_printer = false;
    remove_print_copy(m);
    return Next::SavedDialog;
}

Next printer_prompt(qt::Machine& m, QtHelp&) {
    dialog_box(m, 15, 4);
    m.console.print_at(13, 22, "Please Check your printer...  ");
    m.console.print_at(15, 22, "Press <any key> when ready.");
    wait_key(m);
    erase_dialog(m);
    return Next::PrintBatch;
}

Next abandon_print(qt::Machine& m, QtHelp& s) {
    printer_question(m, s);
    remove_print_copy(m);
    return Next::SavedDialog;
}

Next saved_dialog(qt::Machine& m, QtHelp& s) {
    m.console.color(15, 1);
    m.console.cls();
    dialog_box(m, 1, 7);
    m.console.print_at(12, 22, upper_case(s.name) + ".BAT has been saved to disk.");
    m.console.print_at(13, 22, "Batch file can be found in QUINTREL <DIR");
    m.console.print_at(14, 22, "Create another batch file? ( Y - N )");
    m.console.print_at(15, 22, "Or execute batch file ( X )");
    std::string key = builder_wait_key(m, s).key;
    if (is_yes(key)) return Next::BuilderStart;
    if (key == "X" || key == "x") run_new_batch(m, s);
    m.console.color(15, 1);
    close_all_files(s);
    return Next::End;
}

}  // namespace qthelp
