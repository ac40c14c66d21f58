// A headless machine with qthelp registered, a manual file of numbered
// records and the mode file, for the tests of the viewer and the builder.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/devices/error.h"
#include "platform/devices/keyboard.h"
#include "support/test_machine.h"

namespace qthelp_test {

// Record n of the test manual reads "Line n", padded to 76 bytes.
inline std::string manual_record(int n) {
    std::string text = "Line " + std::to_string(n);
    text.resize(76, ' ');
    return text;
}

inline std::string manual_of(int records) {
    std::string bytes;
    for (int n = 1; n <= records; ++n) bytes += manual_record(n);
    return bytes;
}

// A printer that fails once, at its n-th print (from 0), then works.
class OneFaultPrinter : public qt::Printer {
public:
    OneFaultPrinter(int fail_at, int error) : m_fail_at(fail_at), m_error(error) {}
    int status() override { return qt::kLptReady; }
    void print(const std::string& text, bool newline) override {
        if (m_prints++ == m_fail_at) qt::raise_error(m_error, "printer");
        lines.push_back(text);
        (void)newline;
    }
    std::vector<std::string> lines;

private:
    int m_fail_at;
    int m_error;
    int m_prints = 0;
};

// The viewer's page counter from row 25, column 69, without the status bar.
inline std::string page_label_of(const qt::HeadlessMachine& hm) {
    std::string text = hm.row_text(25, 69, 12);
    std::size_t bar = text.find(static_cast<char>(178));
    if (bar != std::string::npos) text.resize(bar);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class HelpTest : public ::testing::Test {
protected:
    qt::SystemMachine hm;

    qt::HeadlessHost& keys() { return hm.host(); }
    void viewer_mode() { hm.write_file("qtl.21", "M" + std::string(127, ' ')); }
    void builder_mode() { hm.write_file("qtl.21", "F" + std::string(127, 'x')); }
    void manual(int records) { hm.write_file("qthelp", manual_of(records)); }
    void run() { hm.run("QTHELP.EXE"); }
    std::string text_row(int row) const { return hm.row(row).substr(0, 76); }
    std::string status_row() const { return hm.row(25); }
    std::string page_label() const { return page_label_of(hm); }
};

}  // namespace qthelp_test
