// The screen saver: warnings and a few seconds of blank screen once the
// main screen has been left alone, its switch in QTL.14, and the blank
// screens the user asks for (Alt+B, the utilities menu's blackout).
#pragma once

namespace qtmenu {

// Idle counts at which the saver acts, set at every loop head by the
// machine class.
struct SaverThresholds {
    double first_warning = 32500;   // "3"
    double second_warning = 33000;  // "2"
    double third_warning = 33500;   // "1"
    double blank = 34000;
};

struct SaverState {
    SaverThresholds thresholds;
    int blank_count = 0;  // blankings so far; picks the notice row
};

SaverThresholds saver_thresholds(bool at_class);
// The notice row of the next blanking: 12, 25, 1, 18, 5, then again.
int saver_notice_row(int blank_count);

}  // namespace qtmenu
