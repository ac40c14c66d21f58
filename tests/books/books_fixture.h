// A headless machine with the programs of the system registered, the
// virtual clock at a fixed time and helpers for the record files of the two
// books, for the tests of Rostavo and Zephrin.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/devices/error.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/record_file.h"
#include "support/test_machine.h"

namespace books_test {

inline std::string ext(int scan_code) { return qt::extended_key(scan_code); }
inline std::string pad(const std::string& text, std::size_t width) { return qt::fit_field(text, width); }

// A printer that fails once, at its n-th print (from 0), then works.
class OneFaultPrinter : public qt::Printer {
public:
    OneFaultPrinter(int fail_at, int error) : m_fail_at(fail_at), m_error(error) {}
    int status() override { return qt::kLptReady; }
    void print(const std::string& text, bool) override {
        if (m_prints++ == m_fail_at) qt::raise_error(m_error, "printer");
        lines.push_back(text);
    }
    std::vector<std::string> lines;

private:
    int m_fail_at;
    int m_error;
    int m_prints = 0;
};

class BooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        hm.host().grace = std::chrono::milliseconds(200);
        hm.host().set_time(2026, 3, 14, 10, 20, 30);
    }

    // Keys with a few passes before each, as a user types them.
    void keys(const std::vector<std::string>& list) {
        for (const std::string& key : list) hm.host().wait_passes(2).key(key);
    }
    void type(const std::string& text) {
        for (char c : text) hm.host().wait_passes(1).key(std::string(1, c));
    }

    std::vector<std::string> run(const char* program) { return hm.run(program); }
    std::string row_text(int row, int column, int length) const { return hm.row_text(row, column, length); }
    std::string message() const { return qt::rtrim(hm.row_text(23, 3, 76)); }
    int refusals() {
        int count = 0;
        for (const qt::Tone& t : hm.speaker().tones)
            if (t.frequency == 580 && t.ticks == 1) ++count;
        return count;
    }

    qt::SystemMachine hm;
};

}  // namespace books_test
