// Reading and first-run writing of quintrel.conf.
#include "platform/devices/config.h"

#include "platform/devices/error.h"
#include "platform/devices/settings_check.h"
#include "platform/devices/system_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qt {

namespace fs = std::filesystem;

namespace {

// Text of nothing but blanks gives an empty string. Dropping \r as well lets a file with CRLF line
// ends parse like any other.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 7Fh can be, hence the
    // cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// HOME wins when it is set and not empty, then the user's entry in the password database, then the
// root directory as the last resort.
std::string home_directory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// quintrel.conf: a FIFO or directory in its place is named, never waited
// on; a file that is missing reads as empty.
std::string read_file(const std::string& path) {
    if (stands_as_other_kind(path)) raise_error(err::kPathFileAccessError, path);
    return system_file_text(path);
}

}  // namespace

// Takes either case: 'c' and 'C' both give index 2. A letter outside the table gives an empty
// mapping, so callers test host_directory instead of handling an error.
const DriveMapping& Config::drive(char letter) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const DriveMapping kNone;
    int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (index < 0 || index >= static_cast<int>(drives.size())) return kNone;
    return drives[static_cast<std::size_t>(index)];
}

std::string default_data_root() {
    // A relative root is taken from the current directory now, as --root
    // does: quintrel.conf must hold drive paths that work from anywhere.
    if (const char* root = std::getenv("QUINTREL_ROOT"); root && *root) {
        std::error_code ec;
        fs::path absolute = fs::absolute(root, ec);
        // lexically_normal removes "." and ".." by text alone, so the directory need not exist
        // yet. When no absolute path can be made, the root is used as it was given.
        return ec ? std::string(root) : absolute.lexically_normal().string();
    }
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/quintrel";
    return home_directory() + "/.local/share/quintrel";
}

// parse_config has to accept everything written here, so a key, flag or choice renamed in the
// parse functions must be renamed in this text too. The drive paths are written out in full from
// data_root and the home directory at the time of writing; moving the data root later does not
// change them.
std::string default_config_text(const std::string& data_root) {
    std::ostringstream text;
    text << "# Quintrel settings. Drive letters A: to H: map onto host directories;\n"
         << "# a removable drive is the one FORMAT and BACKUP may write over.\n"
         << "# It may lie inside another drive, but must not be or hold another drive,\n"
         << "# the data root or the installation (Quintrel does not start with such a drive).\n"
         << "# A symbolic link that leads outside every drive is listed but gives\n"
         << "# \"Access denied\"; add \", follow_links\" to a drive to let its links lead out.\n"
         << "[drives]\n"
         << "A = " << data_root << "/drives/A, removable\n"
         << "C = " << data_root << "/drives/C\n"
         << "D = " << home_directory() << "\n"
         << "\n[system]\n"
         << "home = C\n"
         << "# audio, bell or off\n"
         << "sound = audio\n"
         << "# file: PRN goes to PRN.TXT in the data root (printer_file = PATH names another file)\n"
         << "# cups: PRN goes to a CUPS queue (printer_queue = NAME, else the default printer)\n"
         << "printer = file\n"
         << "# AT or PC\n"
         << "machine = AT\n"
         << "mouse = on\n"
         << "# DOS programs (.COM and .EXE) run in DOSBox on the same drives: dosbox or off;\n"
         << "# emulator_path = PATH names the dosbox program (default: dosbox on the PATH),\n"
         << "# emulator_conf = PATH a DOSBox configuration of your own, read after Quintrel's,\n"
         << "# emulator_screen = window or full\n"
         << "emulator = dosbox\n"
         << "\n[timing]\n"
         << "# microseconds of one pass of a polling loop and of one count of an empty loop\n"
         << "pass_step_us = 5000\n"
         << "count_unit_us = 25\n"
         << "escape_timeout_ms = 40\n";
    return text.str();
}

namespace {

// A setting that is not used, named with its line for standard error.
void note_problem(Config& config, int line_number, const std::string& what) {
    config.problems.push_back("quintrel.conf line " + std::to_string(line_number) + ": " + what +
                              "; the default is used");
}

// The mapping is built aside and stored at the end, so an unknown flag leaves the drive as it was
// before this line. The key must already be a single lower-case letter from a to h, as
// parse_config checks.
void parse_drive(Config& config, int n, const std::string& key, std::string value) {
    DriveMapping mapping;
    // "DIR, removable, follow_links": the flags after the directory.
    for (auto comma = value.rfind(','); comma != std::string::npos; comma = value.rfind(',')) {
        // Flags are peeled off from the right: "/mnt/x, removable, follow_links" gives
        // follow_links first, then removable, and leaves "/mnt/x". Their order does not matter,
        // and whatever follows a comma is taken as a flag.
        const std::string flag = lower(trim(value.substr(comma + 1)));
        if (flag == "removable") {
            mapping.removable = true;
        } else if (flag == "follow_links") {
            mapping.follow_links = true;
        } else {
            note_problem(config, n, "unknown drive flag \"" + flag + "\"");
            return;
        }
        // Each round cuts the value at its last comma, so the loop ends once only the directory is
        // left.
        value = trim(value.substr(0, comma));
    }
    // The shell is not there to expand "~", so "~/dos" becomes the home directory followed by
    // "/dos".
    if (!value.empty() && value[0] == '~') value = home_directory() + value.substr(1);
    mapping.host_directory = value;
    // The key's letter is the index: 'a' is 0 and 'h' is 7. A second line for the same drive
    // replaces the whole mapping, its flags included.
    config.drives[static_cast<std::size_t>(key[0] - 'a')] = mapping;
}

// Choices are compared in lower case, while paths and the queue name keep the value as typed,
// since host file names are case-sensitive. A value that is refused changes nothing: the default,
// or what an earlier line set, stays.
void parse_system(Config& config, int n, const std::string& key, const std::string& value) {
    const std::string v = lower(value);
    auto unknown_value = [&] { note_problem(config, n, "unknown value \"" + value + "\" for " + key); };
    if (key == "home") {
        // Any one letter is taken: a letter that names no mapped drive (Z)
        // is refused by the drive check before the terminal is taken.
        if (v.size() == 1 && v[0] >= 'a' && v[0] <= 'z') config.home_drive = static_cast<char>(std::toupper(v[0]));
        else unknown_value();
    } else if (key == "sound") {
        if (v == "off") config.sound = SoundOutput::Off;
        else if (v == "bell") config.sound = SoundOutput::Bell;
        else if (v == "audio") config.sound = SoundOutput::Audio;
        else unknown_value();
    } else if (key == "printer") {
        if (v == "file" || v == "cups") config.printer = v;
        else unknown_value();
    } else if (key == "printer_file") {
        // Replaces the PRN.TXT path that parse_config put in beforehand; the path is not checked
        // at this point.
        config.printer_file = value;
    } else if (key == "printer_queue") {
        config.printer_queue = value;
    } else if (key == "machine") {
        if (v == "pc") config.machine_class = MachineClass::PC;
        else if (v == "at") config.machine_class = MachineClass::AT;
        else unknown_value();
    } else if (key == "emulator") {
        if (v == "dosbox" || v == "off") config.emulator = v;
        else unknown_value();
    } else if (key == "emulator_path") {
        // The slash is tested before access, which would look up a relative path from whatever
        // directory the processor was started in. A refused path is noted with its line and the
        // setting stays as it was.
        if (value.empty() || value[0] != '/' || ::access(value.c_str(), X_OK) != 0)
            note_problem(config, n, "emulator_path \"" + value + "\" is not an absolute path to a program");
        else
            config.emulator_path = value;
    } else if (key == "emulator_conf") {
        if (value.empty() || value[0] != '/' || ::access(value.c_str(), R_OK) != 0)
            note_problem(config, n, "emulator_conf \"" + value + "\" is not an absolute path to a readable file");
        else
            config.emulator_conf = value;
    } else if (key == "emulator_screen") {
        if (v == "window") config.emulator_full_screen = false;
        else if (v == "full") config.emulator_full_screen = true;
        else unknown_value();
    } else if (key == "mouse") {
        if (v == "off" || v == "no") config.mouse = false;
        else if (v == "on" || v == "yes") config.mouse = true;
        else unknown_value();
    } else {
        note_problem(config, n, "unknown key \"" + key + "\" in [system]");
    }
}

// The key is checked before the number, so an unknown key is reported as such whatever its value
// is.
void parse_timing(Config& config, int n, const std::string& key, const std::string& value) {
    if (key != "pass_step_us" && key != "count_unit_us" && key != "escape_timeout_ms") {
        note_problem(config, n, "unknown key \"" + key + "\" in [timing]");
        return;
    }
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so end must stand at the terminator:
    // "5000us" is refused. An empty value would pass that test and needs its own. Zero and
    // negative numbers are refused too; Clock::passes divides by the pass step.
    if (value.empty() || *end != '\0' || number <= 0) {
        note_problem(config, n, "unknown value \"" + value + "\" for " + key);
        return;
    }
    if (key == "pass_step_us") config.timing.pass_step = std::chrono::microseconds(number);
    if (key == "count_unit_us") config.timing.count_unit = std::chrono::microseconds(number);
    if (key == "escape_timeout_ms") config.escape_timeout = std::chrono::milliseconds(number);
}

}  // namespace

// Starts from the defaults and lets each accepted line override them, so the last of several lines
// for a key wins. Bad lines are collected as problems and never stop the parse, and nothing is
// read from or written to the configuration file itself.
Config parse_config(const std::string& data_root, const std::string& text) {
    Config config;
    config.data_root = data_root;
    // Set before any line is read, so that a printer_file line can override it.
    config.printer_file = data_root + "/PRN.TXT";
    std::istringstream lines(text);
    std::string line, section;
    int n = 0;
    while (std::getline(lines, line)) {
        // Blank lines and comments are counted as well, so the numbers in the messages match those
        // in an editor.
        ++n;
        line = trim(line);
        // A comment mark counts only at the start of a line. In "sound = off # quiet" the rest
        // belongs to the value, which is then refused as unknown.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            // Blanks inside the brackets and letter case do not matter: "[ Drives ]" opens the
            // drives section.
            section = lower(trim(line.substr(1, line.size() - 2)));
            if (section != "drives" && section != "system" && section != "timing")
                note_problem(config, n, "unknown section [" + section + "]");
            continue;
        }
        // The first "=" divides the line, so a path in the value may itself contain one.
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            note_problem(config, n, "\"" + line + "\" is not a setting");
            continue;
        }
        std::string key = lower(trim(line.substr(0, eq)));
        std::string value = trim(line.substr(eq + 1));
        if (section == "drives") {
            if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'h') parse_drive(config, n, key, value);
            else note_problem(config, n, "unknown drive \"" + key + "\"");
        } else if (section == "system") {
            parse_system(config, n, key, value);
        } else if (section == "timing") {
            parse_timing(config, n, key, value);
        } else if (section.empty()) {
            // For keys that come before a section header. Keys under a section with an unknown
            // name match no branch and are passed over, as the header has already been reported
            // once.
            note_problem(config, n, "unknown key \"" + key + "\"");
        }
    }
    return config;
}

void report_config_problems(const Config& config, std::FILE* to) {
    for (const std::string& problem : config.problems) std::fprintf(to, "%s\n", problem.c_str());
    // Pushes the messages out of the stdio buffer before the caller goes on.
    std::fflush(to);
}

// The order matters: the data root must exist before the default file is written into it, and the
// file must be parsed before the home drive is known. Permissions are narrowed only on a root made
// by this call, because create_directories returns false for one that already exists; an existing
// directory keeps its own.
Config load_config(const std::string& data_root) {
    std::error_code ec;
    // The data root holds the user's menu, log and printouts: only its
    // owner may look in, as with ~/.ssh.
    if (!fs::exists(data_root, ec) && fs::create_directories(data_root, ec))
        fs::permissions(data_root, fs::perms::owner_all, ec);
    std::string path = data_root + "/quintrel.conf";
    // First run only: a quintrel.conf that exists is not overwritten, and its drive directories
    // are not made here.
    if (!fs::exists(path)) {
        // These are the directories that the default text maps to A: and C:, so a change to the
        // paths there has to be made here too. D: is the home directory and needs no making.
        fs::create_directories(data_root + "/drives/A", ec);
        fs::create_directories(data_root + "/drives/C/QUINTREL", ec);
        replace_system_file(path, default_config_text(data_root));
    }
    // Read back even when it has just been written, so the first run goes through the same parsing
    // as later ones.
    std::string text = read_file(path);
    Config config = parse_config(data_root, text);
    clamp_settings(config, text);
    // \QUINTREL is made on a home drive that exists; a home drive whose
    // directory is missing or relative is the launcher's to report, never
    // created on a guess.
    const DriveMapping& home = config.drive(config.home_drive);
    // The error code makes is_directory answer false for a missing path instead of throwing. When
    // \QUINTREL is already there, create_directories leaves it alone.
    if (!home.host_directory.empty() && home.host_directory[0] == '/' && fs::is_directory(home.host_directory, ec))
        fs::create_directories(home.host_directory + "/QUINTREL", ec);
    return config;
}

// A missing file reads as empty, and then, as with text that is not a number, the result is 0: the
// DOS clock shows the host's local time.
std::int64_t load_clock_offset(const std::string& data_root) {
    std::istringstream in(system_file_text(data_root + "/clock.offset"));
    long long seconds = 0;
    in >> seconds;
    return seconds;
}

// Expects the whole offset, as Clock hands it to its save callback, not the latest change. It is
// written as decimal text on one line, the form load_clock_offset reads.
void save_clock_offset(const std::string& data_root, std::int64_t seconds) {
    replace_system_file(data_root + "/clock.offset", std::to_string(seconds) + "\n");
}

}  // namespace qt
