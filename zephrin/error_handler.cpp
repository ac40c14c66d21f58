// The one error handler of Zephrin: a printer fault or a file that cannot
// be read or written becomes a notice on the day, which is drawn afresh.
#include "zephrin/zephrin_flow.h"

namespace zephrin {

Next handle_error(qt::Machine& m, Zephrin& s, const qt::BasicError& error) {
    switch (books::answer_error(m, s, error)) {
    case books::ErrorAnswer::End: return Next::End;
    case books::ErrorAnswer::Leave: return Next::Leave;
    case books::ErrorAnswer::Printer: return Next::DrawDay;
    case books::ErrorAnswer::Other: break;
    }
    s.message = error.number() == qt::err::kDiskFull
                    ? qt::not_saved_text(error.number())
                    : "ZEPHRIN.QTL or ALARMS.QTL: " + qt::basic_error_text(error.number()) + ".";
    // The day is drawn from what the book holds; when even that cannot be
    // read, it is shown empty.
    try {
        s.day = read_day(m.files, s.day.date);
    } catch (const qt::BasicError&) {
        s.day = Day{0, s.day.date, {}};
        paint_day(m, s);
        return Next::WaitCommand;
    }
    return Next::DrawDay;
}

}  // namespace zephrin
