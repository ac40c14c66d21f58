// Rostavo's driver loop: every entry point returns the next one here, and
// the one error handler answers every failed operation.
#include "rostavo/rostavo.h"
#include "rostavo/rostavo_flow.h"

namespace rostavo {

namespace {

Next step(qt::Machine& m, Rostavo& s, Next next) {
    switch (next) {
    case Next::Start: return start_book(m, s);
    case Next::DrawList: return draw_list(m, s);
    case Next::WaitCommand: return wait_command(m, s);
    case Next::AddName: return add_name(m, s);
    case Next::ChangeName: return change_name(m, s);
    case Next::DeleteName: return delete_name(m, s);
    case Next::FindName: return find_name(m, s);
    case Next::PrintBook: return print_book(m, s);
    case Next::Leave: return leave_book(m, s);
    case Next::End: break;
    }
    return Next::End;
}

}  // namespace

int run(qt::Machine& m) { return books::run_book<Rostavo, Next>(m, step, handle_error); }

}  // namespace rostavo
