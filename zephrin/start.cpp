// Zephrin's driver loop: every entry point returns the next one here, and
// the one error handler answers every failed operation.
#include "zephrin/zephrin.h"
#include "zephrin/zephrin_flow.h"

namespace zephrin {

namespace {

Next step(qt::Machine& m, Zephrin& s, Next next) {
    switch (next) {
    case Next::Start: return start_book(m, s);
    case Next::DrawDay: return draw_day(m, s);
    case Next::WaitCommand: return wait_command(m, s);
    case Next::EditHour: return edit_hour(m, s);
    case Next::ClearHour: return clear_hour(m, s);
    case Next::GoToDate: return go_to_date(m, s);
    case Next::PrintDay: return print_day(m, s);
    case Next::Leave: return leave_book(m, s);
    case Next::End: break;
    }
    return Next::End;
}

}  // namespace

int run(qt::Machine& m) { return books::run_book<Zephrin, Next>(m, step, handle_error); }

}  // namespace zephrin
