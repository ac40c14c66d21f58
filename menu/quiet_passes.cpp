// The passes of the main loop that nothing can change, and their counting:
// after an idle pass that did nothing, the next ones do the same until the
// pass counter reaches its limit or the clock refresh, a service's count
// reaches a threshold or the clock a time that matters, or input comes.
#include "menu/quiet_passes.h"

#include "menu/main_loop.h"
#include "menu/qtmenu_state.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kClockRefreshPass = 400;  // and 401

}  // namespace

qt::QuietPasses main_loop_quiet_passes(qt::Machine& m, const QtMenu& s) {
    qt::QuietPasses quiet;
    // After anything else than a pass that did nothing (a key, a region the
    // pointer rests on, an entry point) the next pass runs as it comes.
    if (!s.quiet_pass || !s.held_key.empty() || hit_test(s).region != Region::None) return quiet.act_next();
    quiet.act_at(s.pass_limit - s.pass_counter);
    if (s.pass_counter <= kClockRefreshPass) quiet.act_at(kClockRefreshPass - s.pass_counter);
    capnum_quiet_passes(m, s, quiet);
    saver_quiet_passes(s, quiet);
    appointment_quiet_passes(m, s, quiet);
    return quiet;
}

void count_quiet_passes(qt::Machine& m, QtMenu& s, long passes) {
    if (passes <= 0) return;
    // In the order of the steps of a pass, for what they leave set.
    s.pass_counter += static_cast<int>(passes);
    count_capnum_quiet_passes(m, s, passes);
    count_saver_quiet_passes(s, passes);
    count_appointment_quiet_passes(m, s, passes);
}

}  // namespace qtmenu
