// The timer: a menu entry, or the saved DOS command list (number 250),
// started when a set date and time has come. QTL.3 keeps the start time,
// the start date cut to eight characters and the number; TIMEDATE.QTL keeps
// the whole start date, whose year the cut date cannot tell.
#pragma once
#include <string>

#include "menu/next.h"
#include "platform/machine/shared_files.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// The number that times the DOS spooler instead of a menu entry.
constexpr long kSpoolerTimerNumber = 250;

struct TimerState {
    qt::TimerRecord record;   // QTL.3 as last read
    std::string start_date;   // the whole start date when TIMEDATE.QTL matches QTL.3, else QTL.3's
    // The answers of the three timer prompts, kept between them.
    std::string typed_time;
    std::string typed_date;
};

// Whether the timer read last is due at this date and time text.
bool timer_due(const TimerState& timer, const std::string& date_text, const std::string& time_text);

// Enter at the timer prompts (the prompt line editor's contexts 70, 80, 90).
Next timer_prompt_entered(qt::Machine& machine, QtMenu& s, int context);

}  // namespace qtmenu
