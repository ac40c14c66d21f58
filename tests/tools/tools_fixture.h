// A headless machine with the programs of the system, the default colour
// scheme and the virtual clock at a fixed moment, for runs of qttools in
// each of its modes.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/devices/keyboard.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "support/test_machine.h"

namespace tools_test {

inline std::string ext(int scan_code) { return qt::extended_key(scan_code); }
inline std::string pad(const std::string& text, std::size_t width) { return qt::fit_field(text, width); }

// The default scheme: background 0, text 6, numbers 8, names 7, general 6,
// border 6.
constexpr int kText = 6, kNumbers = 8, kNames = 7, kGeneral = 6, kBorder = 6;

// One machine ready for qttools: the clock at 20 December 2026, 10:30.
class ToolsMachine : public qt::SystemMachine {
public:
    ToolsMachine() {
        host().grace = std::chrono::milliseconds(200);
        host().set_time(2026, 12, 20, 10, 30, 0);
        qt::files::write_colour_scheme(files(), qt::ColourScheme{});
        qt::files::write_home_drive(files(), "C:");
    }

    dos::FileView& files() { return machine().files; }
    qt::Console& console() { return machine().console; }
    qt::HeadlessHost& keys() { return host(); }

    void mode(const std::string& letter) { write_file("QTL.19", letter); }
    std::vector<std::string> run_tools() { return run("QTTOOLS.EXE"); }
    // Each key of the text (an extended key is its two characters), apart
    // by more than a beep lasts.
    void type_slowly(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t length = text[i] == '\0' && i + 1 < text.size() ? 2 : 1;
            host().key(text.substr(i, length)).wait_passes(60);
            i += length - 1;
        }
    }

    std::string text(int row, int column, int length) const { return row_text(row, column, length); }
    int beeps() {
        int count = 0;
        for (const qt::Tone& t : speaker().tones)
            if (t.frequency == 800) ++count;
        return count;
    }
};

class ToolsTest : public ::testing::Test {
protected:
    ToolsMachine hm;
};

}  // namespace tools_test
