// The quiet stretches of qtmenu's main loop: the passes ahead in which no
// counter of the loop or of its services reaches a value that acts, and the
// passes slept through counted as if each had run. Each service names its
// passes beside the thresholds it acts at.
#pragma once

namespace qt {
class Machine;
class QuietPasses;
}  // namespace qt

namespace qtmenu {

struct QtMenu;

// quiet_passes.cpp: the whole loop.
qt::QuietPasses main_loop_quiet_passes(qt::Machine& machine, const QtMenu& s);
void count_quiet_passes(qt::Machine& machine, QtMenu& s, long passes);

// screen_saver.cpp: the warnings and the blanking.
void saver_quiet_passes(const QtMenu& s, qt::QuietPasses& quiet);
void count_saver_quiet_passes(QtMenu& s, long passes);

// alarms.cpp: the appointment hours and the alarm's tone.
void appointment_quiet_passes(qt::Machine& machine, const QtMenu& s, qt::QuietPasses& quiet);
void count_appointment_quiet_passes(qt::Machine& machine, QtMenu& s, long passes);

// device_status.cpp: the Cap/Num mark.
void capnum_quiet_passes(qt::Machine& machine, const QtMenu& s, qt::QuietPasses& quiet);
void count_capnum_quiet_passes(qt::Machine& machine, QtMenu& s, long passes);

}  // namespace qtmenu
