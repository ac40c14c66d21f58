// A headless machine prepared for runs of qtfiles: directories and files on
// the temporary drives, a stand-in QTMENU.EXE that notes when qtfiles hands
// back to the menu, and readers for the grid, the stats panel and tones.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/devices/keyboard.h"
#include "platform/machine/record_file.h"
#include "support/test_machine.h"

namespace files_test {

namespace fs = std::filesystem;

using qt::scan::kDel;
using qt::scan::kDown;
using qt::scan::kF6;
using qt::scan::kPgDn;
using qt::scan::kUp;

// The default colour scheme: background 0, text 6, numbers 8, names 7,
// general 6, border 6.
constexpr int kText = 6, kNames = 7, kGeneral = 6, kBorder = 6;
constexpr int attr_of(int foreground, int background) { return (background << 4) | foreground; }

inline std::string trim_copy(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? std::string{} : qt::rtrim(text.substr(begin));
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host().grace = std::chrono::seconds(5);
        hm.machine().register_program("QTMENU.EXE", [this](qt::Machine& m) {
            ++menu_runs;
            menu_path = m.files.current_path();
            menu_verify = m.command.verify;
            return 0;
        });
    }

    qt::HeadlessHost& host() { return hm.host(); }
    std::string path(char drive, const std::string& relative) const {
        return relative.empty() ? hm.drive_dir(drive) : hm.drive_dir(drive) + "/" + relative;
    }
    void dir(char drive, const std::string& relative) { fs::create_directories(path(drive, relative)); }
    void file(char drive, const std::string& relative, const std::string& bytes = "x") {
        fs::create_directories(fs::path(path(drive, relative)).parent_path());
        std::ofstream(path(drive, relative), std::ios::binary) << bytes;
    }
    std::string contents(char drive, const std::string& relative) const {
        std::ifstream in(path(drive, relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(char drive, const std::string& relative) const { return fs::exists(path(drive, relative)); }

    // Keys: the drive question answered, then whatever follows.
    qt::HeadlessHost& answer(char drive) { return host().wait_passes(2).type(std::string(1, drive)); }
    qt::HeadlessHost& down(int times = 1) {
        for (int i = 0; i < times; ++i) host().extended(kDown);
        return host();
    }

    // qtmenu starts qtfiles in \QUINTREL on the home drive; a run that a
    // test's script ended may have left another place current.
    void run() {
        hm.machine().files.set_current_drive('C');
        hm.machine().files.change_directory("\\QUINTREL");
        hm.run("QTFILES.EXE");
    }

    std::string text(int row, int column, int length) const { return hm.row_text(row, column, length); }
    std::string trimmed(int row, int column, int length) const { return qt::rtrim(text(row, column, length)); }
    std::string prompt_row() const { return trimmed(22, 6, 57); }
    std::string message_row() const { return trimmed(5, 6, 60); }
    // A value of the stats panel (rows 12 to 22, column 64).
    std::string stat(int row) const {
        std::string value = text(row, 64, 12);
        std::size_t begin = value.find_first_not_of(' ');
        return begin == std::string::npos ? std::string{} : qt::rtrim(value.substr(begin));
    }
    int tones(double frequency, double ticks) {
        int count = 0;
        for (const qt::Tone& t : hm.speaker().tones)
            if (t.frequency == frequency && t.ticks == ticks) ++count;
        return count;
    }
    // The temporary files of qtfiles left anywhere on the drives.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(hm.root() + "/drives")) {
            const std::string name = entry.path().filename().string();
            for (const char* temp : {"TEE", "TM3", "TEM1", "TMO", "TEI"})
                if (name == temp) found.push_back(entry.path().string());
        }
        return found;
    }

    qt::SystemMachine hm;
    int menu_runs = 0;
    std::string menu_path;
    bool menu_verify = true;
};

}  // namespace files_test
