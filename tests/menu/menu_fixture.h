// A headless machine prepared for runs of qtmenu: record files written as
// fixtures, a return start by default, the virtual clock at a fixed time.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/test_machine.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"

namespace menu_test {

// A key as the BIOS delivers an extended key: character 0 and the scan code.
inline std::string ext(int scan_code) { return std::string(1, '\0') + static_cast<char>(scan_code); }

// QTL.4 as the memo pad leaves it with its alarms switched off.
inline constexpr const char* kMemoAlarmOff = "13-31-200099:99:99D";

// A machine for runs of qtmenu on an installation whose memo pad has been
// used (a missing QTL.4 reads blank, and a blank memo alarm rings at once),
// its clock at a fixed time so that screens of two runs compare.
class MenuMachine : public qt::SystemMachine {
public:
    MenuMachine() {
        write_file("QTL.4", kMemoAlarmOff);
        host().set_time(2026, 5, 4, 10, 30, 0);
    }
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        host().grace = std::chrono::milliseconds(200);
        host().set_time(2026, 5, 4, 10, 30, 0);
    }

    qt::HeadlessHost& host() { return hm.host(); }
    qt::Machine& machine() { return hm.machine(); }
    dos::FileView& files() { return hm.machine().files; }

    // QTL.14 with the fresh-start flag "N": the next start is a return start.
    void return_start(const std::string& flags = "NN 0") { hm.write_file("QTL.14", flags); }

    // Entries 1..count named "PROGRAM n".
    void add_entries(int count) {
        for (int n = 1; n <= count; ++n) {
            qt::MenuEntry entry{"PROGRAM " + std::to_string(n), "C:CD\\P" + std::to_string(n), "P.EXE", "1"};
            qt::files::write_menu_entry(files(), n, entry);
        }
    }

    void run_menu() { hm.run("QTMENU.EXE"); }

    std::string row_text(int row, int column, int length) const { return hm.row_text(row, column, length); }
    std::string prompt_line() const { return qt::rtrim(hm.row_text(22, 5, 61)); }
    std::string message_line() const { return qt::rtrim(hm.row_text(8, 6, 60)); }

    // Tones of 580 Hz for one tick: the prompts' refusal.
    int refusal_beeps() {
        int count = 0;
        for (const qt::Tone& t : hm.speaker().tones)
            if (t.frequency == 580 && t.ticks == 1) ++count;
        return count;
    }

    MenuMachine hm;
};

}  // namespace menu_test
