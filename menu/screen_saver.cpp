// The saver step of every idle pass, the saver switch (Alt+S and the
// utilities menu), the blank screen of Alt+B and the blackout with a
// message of the user's.
#include "menu/screen_saver.h"

#include <cctype>

#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/quiet_passes.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kWarningRow = 20, kWarningColumn = 64;
constexpr double kBlankSeconds = 6;
constexpr double kNoticeSeconds = 3;

Next blank_for_a_while(qt::Machine& m, QtMenu& s) {
    const int row = saver_notice_row(s.saver.blank_count);
    hide_pointer(m);
    m.console.color(s.colours.text, 0);
    m.console.cls();
    ++s.saver.blank_count;
    m.console.locate(row, 2, 0);
    std::string notice = "Clearing the screen a few moments, to help prevent screen burn in, please wait..";
    // Its end runs onto the next row; the last row has none, so there the
    // notice stops at the bottom-right cell instead of scrolling the screen.
    if (row == qt::kScreenRows) notice.resize(qt::kScreenColumns - 1);
    m.console.print(notice);
    // The key that ends the wait only wakes the screen: it is not also
    // taken as a command of the main screen.
    if (m.wait_seconds(kBlankSeconds)) m.inkey();
    s.idle_count = 0;
    return Next::MenuInit;
}

// The flags are read first and written back whole, so that fresh_start and the other fields keep
// their values.
void write_saver_off(qt::Machine& m, int flag) {
    qt::MenuFlags flags = qt::files::read_menu_flags(m.files);
    flags.saver_off = qt::number_text(flag);
    qt::files::write_menu_flags(m.files, flags);
}

}  // namespace

SaverThresholds saver_thresholds(bool at_class) {
    if (at_class) return {32500, 33000, 33500, 34000};
    return {14000, 15000, 16000, 17000};
}

// The remainder goes round the table: count 7 gives index 2, row 1. The count must not be
// negative.
int saver_notice_row(int blank_count) {
    static constexpr int kRows[] = {12, 25, 1, 18, 5};
    return kRows[blank_count % 5];
}

void set_saver_thresholds(qt::Machine&, QtMenu& s) { s.saver.thresholds = saver_thresholds(s.at_class); }

// Acts on the idle_count it finds and never raises it. A warning needs the exact count, while
// blanking also happens once the count has gone past its threshold.
std::optional<Next> saver_step(qt::Machine& m, QtMenu& s) {
    if (s.description_state == 2) s.idle_count = 0;
    if (s.saver_off == 1) {
        s.idle_count = 0;
        return std::nullopt;
    }
    const SaverThresholds& t = s.saver.thresholds;
    if (s.idle_count >= t.blank) return blank_for_a_while(m, s);
    const char* digit = s.idle_count == t.first_warning    ? "3"
                        : s.idle_count == t.second_warning ? "2"
                        : s.idle_count == t.third_warning  ? "1"
                                                           : nullptr;
    if (digit) m.console.print_at(kWarningRow, kWarningColumn, digit);
    return std::nullopt;
}

// Names only the nearest threshold still ahead: on the AT class a count of 32600 gives 33000.
// Sleeping past it would lose that warning, since saver_step compares for equality.
void saver_quiet_passes(const QtMenu& s, qt::QuietPasses& quiet) {
    // In these two states saver_step only zeroes the count, so the saver sets no limit to the
    // sleep.
    if (s.description_state == 2 || s.saver_off == 1) return;
    const SaverThresholds& t = s.saver.thresholds;
    for (double threshold : {t.first_warning, t.second_warning, t.third_warning, t.blank}) {
        if (s.idle_count < threshold) {
            quiet.count_reaches(s.idle_count, threshold);
            return;
        }
    }
    quiet.act_next();
}

// Leaves idle_count as that many single passes would: 32000 and 400 passes give 32400, or 0 while
// the saver is held.
void count_saver_quiet_passes(QtMenu& s, long passes) {
    if (s.description_state == 2 || s.saver_off == 1) s.idle_count = 0;
    else s.idle_count += static_cast<double>(passes);
}

Next toggle_saver(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.text);
    clear_message_line(m, s);
    if (s.saver_off != 0 && s.saver_off != 1) return Next::LoopHead;
    s.saver_off = s.saver_off == 0 ? 1 : 0;
    write_saver_off(m, s.saver_off);
    s.pass_counter = 0;
    on_background(m, s, s.colours.text);
    m.console.print_at(8, 6, s.saver_off == 1 ? "The Screen saver is OFF" : "The Screen saver is ON");
    m.wait_seconds(kNoticeSeconds);
    return Next::LoopHead;
}

void blank_at_once(qt::Machine& m, QtMenu& s) {
    // The caller has hidden the pointer and saved the screen image; it loads
    // the image back and shows the pointer.
    m.console.color(s.colours.general, 0);
    m.console.cls();
    wait_key(m);
}

void blank_with_message(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.text);
    m.console.print_at(22, 6, "Enter message? (y\\N)       (Alt+B) ");
    const std::string answer = wait_key(m);
    m.console.color(s.colours.general, 0);
    m.console.cls();
    if (answer == "Y" || answer == "y") {
        m.console.locate(2, 2);
        const std::string message = m.line_input("Enter message: ");
        // Wipes the prompt and the typed text, so the message stands alone on row 12.
        m.console.cls();
        m.console.print_at(12, 2, message);
    }
    wait_key(m);
}

}  // namespace qtmenu
