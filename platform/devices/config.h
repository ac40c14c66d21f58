// The data root and quintrel.conf: drive letters A: to H: mapped onto host
// directories, the printer, the sound output, the machine class, timing.
#pragma once
#include <array>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/devices.h"

namespace qt {

struct DriveMapping {
    std::string host_directory;  // empty: the drive is not mapped
    bool removable = false;
    // Symbolic links in the drive may lead outside every mapped drive
    // ("follow_links"); otherwise such a link is listed but not used.
    bool follow_links = false;
};

struct Config {
    std::string data_root;
    std::array<DriveMapping, 8> drives;  // A: to H:
    char home_drive = 'C';
    SoundOutput sound = SoundOutput::Audio;
    std::string printer = "file";  // the PRN backend: "file" or "cups"
    std::string printer_file;      // default <root>/PRN.TXT
    std::string printer_queue;     // the CUPS queue; empty: the default destination
    MachineClass machine_class = MachineClass::AT;
    Timing timing;
    std::chrono::milliseconds escape_timeout{40};
    bool mouse = true;
    // DOS programs (.COM, MZ .EXE) run in an emulator: "dosbox" or "off";
    // the emulator's path (empty: dosbox on the host PATH), a configuration
    // of the user's read after Quintrel's, and full screen or a window.
    std::string emulator = "dosbox";
    std::string emulator_path;
    std::string emulator_conf;
    bool emulator_full_screen = false;
    // What quintrel.conf held that is not used (unknown keys and values),
    // one text each with its line number.
    std::vector<std::string> problems;

    const DriveMapping& drive(char letter) const;
    std::string conf_path() const { return data_root + "/quintrel.conf"; }
};

// $QUINTREL_ROOT, else $XDG_DATA_HOME/quintrel, else ~/.local/share/quintrel.
std::string default_data_root();

// Reads <root>/quintrel.conf; when it is absent, writes the first-run
// default (A: and C: under <root>/drives, D: the user's home) and creates
// the drive directories with C:\QUINTREL.
Config load_config(const std::string& data_root);
// Parses the INI text of quintrel.conf over the defaults for data_root.
Config parse_config(const std::string& data_root, const std::string& text);
std::string default_config_text(const std::string& data_root);
// Names every problem of the settings on the stream, one line each.
void report_config_problems(const Config& config, std::FILE* to = stderr);

// The DOS clock offset kept in the data root.
std::int64_t load_clock_offset(const std::string& data_root);
void save_clock_offset(const std::string& data_root, std::int64_t seconds);

}  // namespace qt
