// qthelp's start and driver loop: the mode from qtl.21 picks the manual
// viewer or the batch file builder, and every entry point returns the next
// one here; the one error handler answers every failed operation.
#include "help/qthelp.h"

#include "help/qthelp_flow.h"
#include "platform/machine/shared_files.h"

namespace qthelp {

namespace {

Next step(qt::Machine& m, QtHelp& s, Next next) {
    switch (next) {
    case Next::ViewerStart: return viewer_start(m, s);
    case Next::ViewerFrame: return viewer_frame(m, s);
    case Next::ShowText: return show_text(m, s);
    case Next::WaitCommand: return wait_command(m, s);
    case Next::EndOfFile: return end_of_file(m, s);
    case Next::Print: return print_manual(m, s);
    case Next::BuilderStart: return builder_start(m, s);
    case Next::ExistenceCheck: return existence_check(m, s);
    case Next::OpenBatch: return open_batch(m, s);
    case Next::LineLoop: return line_loop(m, s);
    case Next::EraseBatch: return erase_batch(m, s);
    case Next::Finish: return finish_batch(m, s);
    case Next::PrintBatch: return print_batch(m, s);
    case Next::PrinterPrompt: return printer_prompt(m, s);
    case Next::AbandonPrint: return abandon_print(m, s);
    case Next::SavedDialog: return saved_dialog(m, s);
    case Next::End: break;
    }
    return Next::End;
}

Next first_entry(qt::Machine& m) {
    std::string mode = qt::files::read_qthelp_mode(m.files);
    return !mode.empty() && mode[0] == 'F' ? Next::BuilderStart : Next::ViewerStart;
}

// The F9/F10 trap belongs to this run only: qtmenu carries on after it.
struct TrapGuard {
    qt::Keyboard& keyboard;
    ~TrapGuard() {
        keyboard.trap_f9_f10(false);
        keyboard.take_trapped_key();
    }
};

}  // namespace

void close_all_files(QtHelp& s) {
    s.manual.reset();
    if (s.batch) {
        s.batch->close();
        s.batch.reset();
    }
}

int run(qt::Machine& m) {
    QtHelp s;
    TrapGuard guard{m.keyboard};
    Next next = Next::End;
    try {
        next = first_entry(m);
    } catch (const qt::BasicError& error) {
        next = handle_error(m, s, error);
    }
    while (next != Next::End) {
        try {
            next = step(m, s, next);
        } catch (const qt::BasicError& error) {
            next = handle_error(m, s, error);
        }
    }
    close_all_files(s);
    return 0;
}

}  // namespace qthelp
