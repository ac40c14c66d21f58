// Range clamping and drive checks of quintrel.conf, with the line of each
// setting found again in the text.
#include "platform/devices/settings_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace qt {

namespace {

// One assignment as the text gives it. Section and key are stored in lower case so that lookups
// can compare them exactly, while value keeps its case because it may be a path. The checks below
// quote value and line back to the user through where().
struct Setting {
    std::string section;
    std::string key;  // lower case
    std::string value;
    int line = 0;
};

// A string of blanks only returns early, since substr with npos as its start would throw. The
// carriage return is among the blanks, so a text with CRLF line ends reads the same as one
// without.
std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The cast to unsigned char is needed because tolower is undefined for the negative values that a
// plain char can hold.
std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every "key = value" line of the text with its section; the last line
// that sets a key is the one that counts, as in the reader.
std::vector<Setting> settings_of(const std::string& text) {
    std::vector<Setting> out;
    std::istringstream lines(text);
    std::string line, section;
    // The count goes up for skipped lines too, so number is the line as a text editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // One character cannot be both brackets, so the line has at least two here and size() - 2
        // cannot wrap. This test comes before the search for '=', so a header with an equals sign
        // in it is still a header.
        if (line.front() == '[' && line.back() == ']') {
            section = lowered(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        // The first equals sign divides the line, so a value may contain more of them: "c = /a=b"
        // gives key "c" and value "/a=b". A line without one is passed over with no notice.
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        out.push_back({section, lowered(trimmed(line.substr(0, eq))), trimmed(line.substr(eq + 1)), number});
    }
    return out;
}

// Gives null when the text does not set the key. The pointer leads into settings, so it is good
// only while that vector lives unchanged. Section and key must be passed in lower case.
const Setting* last_setting(const std::vector<Setting>& settings, const std::string& section, const std::string& key) {
    const Setting* found = nullptr;
    for (const Setting& s : settings)
        if (s.section == section && s.key == key) found = &s;
    return found;
}

std::string where(const Setting& s) {
    // A drive is named by its capital letter, whatever case its line uses.
    std::string key = s.key;
    if (s.section == "drives")
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "quintrel.conf line " + std::to_string(s.line) + ": " + key + " = " + s.value;
}

// The numeric settings and their ranges. Below the minimum a wait would
// spin the processor; above the maximum the program would seem to hang.
struct Range {
    // Both names must be in lower case here, or last_setting will not find them.
    const char* section;
    const char* key;
    // Both ends are allowed values.
    long long minimum, maximum;
    // The two functions hide the differing chrono types of the fields, so one loop can handle
    // every row. The plain number is in the unit that the key's suffix names.
    std::function<long long(const Config&)> get;
    std::function<void(Config&, long long)> set;
};

const std::vector<Range>& ranges() {
    // Built at the first call and kept from then on. A new row is all that clamp_settings needs to
    // check another numeric setting.
    static const std::vector<Range> kRanges = {
        {"timing", "pass_step_us", 100, 100000,
         [](const Config& c) { return static_cast<long long>(c.timing.pass_step.count()); },
         [](Config& c, long long v) { c.timing.pass_step = std::chrono::microseconds(v); }},
        {"timing", "count_unit_us", 1, 10000,
         [](const Config& c) { return static_cast<long long>(c.timing.count_unit.count()); },
         [](Config& c, long long v) { c.timing.count_unit = std::chrono::microseconds(v); }},
        {"timing", "escape_timeout_ms", 1, 1000,
         [](const Config& c) { return static_cast<long long>(c.escape_timeout.count()); },
         [](Config& c, long long v) { c.escape_timeout = std::chrono::milliseconds(v); }},
    };
    return kRanges;
}

// stat follows links, so a link to a directory counts as one. Any failure, such as a parent that
// may not be searched, counts as no directory.
bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Walks the table, not the text, so notices come in table order and keys outside the table are
// ignored. A setting that the text does not mention keeps whatever config already holds.
std::vector<std::string> clamp_settings(Config& config, const std::string& text) {
    std::vector<std::string> notices;
    std::vector<Setting> settings = settings_of(text);
    // Supplies the fallback for a value that is not a number, which has no nearest limit to be
    // held to.
    const Config defaults;
    for (const Range& range : ranges()) {
        const Setting* s = last_setting(settings, range.section, range.key);
        if (!s) continue;
        errno = 0;
        char* end = nullptr;
        long long number = std::strtoll(s->value.c_str(), &end, 10);
        // The whole value must be a number. For an empty value end stays at the start, and for
        // "250ms" it stops at the "m" and leaves text behind; both are refused.
        const bool numeric = end != s->value.c_str() && trimmed(end).empty();
        if (!numeric) {
            long long fallback = range.get(defaults);
            range.set(config, fallback);
            notices.push_back(where(*s) + " is not a number; " + std::to_string(fallback) + " is used");
            continue;
        }
        // strtoll gives LLONG_MAX or LLONG_MIN on overflow: out of range either way.
        if (number >= range.minimum && number <= range.maximum) {
            // Stored even when in range, so config holds the number as parsed here.
            range.set(config, number);
            continue;
        }
        // The nearer limit is taken: escape_timeout_ms = 5000 becomes 1000, and 0 or -3 becomes 1.
        long long held = number < range.minimum ? range.minimum : range.maximum;
        range.set(config, held);
        notices.push_back(where(*s) + " is out of range (" + std::to_string(range.minimum) + " to " +
                          std::to_string(range.maximum) + "); " + std::to_string(held) + " is used");
    }
    return notices;
}

// The directories come from config; the text serves only to find the line to quote. Errors are
// gathered over all the drives and the home drive, so the user sees them together.
std::vector<std::string> drive_setting_errors(const Config& config, const std::string& text) {
    std::vector<std::string> errors;
    std::vector<Setting> settings = settings_of(text);
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        const std::string& dir = config.drive(letter).host_directory;
        if (dir.empty()) continue;
        // Keys were lowered by settings_of, so drive 'C' is looked up as "c".
        const Setting* s = last_setting(settings, "drives", std::string(1, static_cast<char>(letter - 'A' + 'a')));
        // Config may hold a directory that no line of the text sets; the message then names the
        // drive and its path without a line number.
        std::string named = s ? where(*s) : "quintrel.conf: drive " + std::string(1, letter) + ": " + dir;
        // Tested before the directory is looked up, so a relative path is never resolved against
        // the current directory. A drive gets one error at most.
        if (dir[0] != '/')
            errors.push_back(named + " is not an absolute path");
        else if (!is_directory(dir))
            errors.push_back(named + ": no such directory");
    }
    const Setting* home = last_setting(settings, "system", "home");
    char letter = config.home_drive;
    // The letter's range is tested first, so that config.drive is asked only for A to H.
    if (letter < 'A' || letter > 'H' || config.drive(letter).host_directory.empty()) {
        std::string named = home ? where(*home) : "quintrel.conf: home drive " + std::string(1, letter) + ":";
        errors.push_back(named + " names no drive of the [drives] section");
    }
    return errors;
}

}  // namespace qt

namespace qt {

namespace {

// With a null buffer realpath allocates the result, which has to be freed here. A path that cannot
// be resolved gives "", which the overlap check takes as no overlap.
std::string real_directory(const std::string& path) {
    if (path.empty()) return {};
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// True when outer is inner or one of inner's parents, compared by device
// and inode along inner's real path: a directory bind-mounted elsewhere
// is still the same directory.
bool is_or_holds(const struct stat& outer, const std::string& inner_real) {
    // Climbs one parent at a time: "/home/u/c", "/home/u", "/home", "/". inner_real must be
    // absolute, so that rfind always finds a slash.
    std::string path = inner_real;
    while (!path.empty()) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && st.st_dev == outer.st_dev && st.st_ino == outer.st_ino) return true;
        // The parent of "/" works out as "/" again, so without this stop the loop would never end.
        if (path == "/") break;
        const std::size_t slash = path.rfind('/');
        // A slash at position 0 means the parent is the root; the plain substr would give "" and
        // leave the root uncompared.
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    return false;
}

}  // namespace

// Other drives are tried first in letter order, then the data root, then the installation, and the
// first match is returned. An empty DriveOverlap, which tests false, stands for every case without
// a match.
DriveOverlap removable_overlap(const Config& config, char letter, const std::vector<std::string>& installation) {
    const int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (index < 0 || index >= static_cast<int>(config.drives.size())) return {};
    const DriveMapping& drive = config.drives[static_cast<std::size_t>(index)];
    if (!drive.removable || drive.host_directory.empty()) return {};
    struct stat outer {};
    if (::stat(drive.host_directory.c_str(), &outer) != 0) return {};  // not ready: nothing to write over
    // The result carries the path as configured, not the resolved one, so the message shows what
    // the user wrote. Device and inode are compared once more to tell the directory itself from a
    // parent of it.
    const auto check = [&](DriveOverlap::Kind kind, char other, const std::string& path) -> DriveOverlap {
        const std::string real = real_directory(path);
        if (real.empty() || !is_or_holds(outer, real)) return {};
        struct stat st {};
        const bool same = ::stat(real.c_str(), &st) == 0 && st.st_dev == outer.st_dev && st.st_ino == outer.st_ino;
        return {kind, other, path, same};
    };
    for (int other = 0; other < static_cast<int>(config.drives.size()); ++other) {
        // Only the drive itself and unmapped drives are skipped. Two removable drives on one
        // existing directory therefore each report the other.
        if (other == index || config.drives[static_cast<std::size_t>(other)].host_directory.empty()) continue;
        if (DriveOverlap found = check(DriveOverlap::Kind::Drive, static_cast<char>('A' + other),
                                       config.drives[static_cast<std::size_t>(other)].host_directory))
            return found;
    }
    if (DriveOverlap found = check(DriveOverlap::Kind::DataRoot, 0, config.data_root)) return found;
    for (const std::string& directory : installation)
        if (DriveOverlap found = check(DriveOverlap::Kind::Installation, 0, directory)) return found;
    return {};
}

// The error_code form keeps a failed read of the link from throwing. An empty list then leaves
// removable_overlap with no installation to compare.
std::vector<std::string> running_installation() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return {self.parent_path().string()};
}

std::string overlap_text(const DriveOverlap& overlap) {
    std::string what;
    switch (overlap.kind) {
    case DriveOverlap::Kind::None: return {};
    case DriveOverlap::Kind::Drive: what = std::string(overlap.same ? "is the directory of" : "holds") + " drive " + overlap.other + ":"; break;
    case DriveOverlap::Kind::DataRoot: what = std::string(overlap.same ? "is" : "holds") + " the data directory"; break;
    case DriveOverlap::Kind::Installation: what = std::string(overlap.same ? "is" : "holds") + " the installation"; break;
    }
    return what + " (" + overlap.path + ")";
}

// A drive that overlaps in several ways gets one error, for the first overlap that
// removable_overlap finds.
std::vector<std::string> removable_drive_errors(const Config& config, const std::string& text,
                                                const std::vector<std::string>& installation) {
    std::vector<std::string> errors;
    const std::vector<Setting> settings = settings_of(text);
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        const DriveOverlap overlap = removable_overlap(config, letter, installation);
        if (!overlap) continue;
        const Setting* s = last_setting(settings, "drives", std::string(1, static_cast<char>(letter - 'A' + 'a')));
        const std::string named = s ? where(*s) : "quintrel.conf: drive " + std::string(1, letter) + ": " +
                                                      config.drive(letter).host_directory;
        errors.push_back(named + ": a removable drive " + overlap_text(overlap) +
                         ", which FORMAT and BACKUP would write over");
    }
    return errors;
}

}  // namespace qt
