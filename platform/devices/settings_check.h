// Checks of quintrel.conf beyond reading it: numeric settings held to sane
// ranges (a huge escape timeout would overflow the key decoder's clock
// arithmetic), drive settings that would make the launcher create
// directories nobody asked for, and removable drives that FORMAT would
// empty over another drive or the installation. Each notice names the
// setting and its line.
#pragma once
#include <string>
#include <vector>

#include "platform/devices/config.h"

namespace qt {

// Holds the numeric settings of config that text sets to their ranges; one
// notice for each value that was out of range or not a number.
std::vector<std::string> clamp_settings(Config& config, const std::string& text);

// The drive settings that the installation cannot start with: a home drive
// that names no mapped drive, a drive path that is relative, missing or
// not a directory. Empty when all is well.
std::vector<std::string> drive_setting_errors(const Config& config, const std::string& text);

// What a removable drive's directory is or holds that FORMAT and BACKUP
// must never write over: another drive's directory, the data root or the
// installation. A removable drive may itself lie inside another drive.
struct DriveOverlap {
    enum class Kind { None, Drive, DataRoot, Installation };
    Kind kind = Kind::None;
    char other = 0;     // the drive it is or holds (Kind::Drive)
    std::string path;   // the host directory it is or holds
    bool same = false;  // it is that directory itself, not a parent of it
    explicit operator bool() const { return kind != Kind::None; }
};
// The first overlap of a removable drive (by the real directories, so a
// link or a bind mount of a directory counts as the directory); none for
// a drive that is not mapped or not removable. installation: the
// directories of the programs and the shipped manual.
DriveOverlap removable_overlap(const Config& config, char letter, const std::vector<std::string>& installation);
// The installation as the running program sees it: its own directory.
std::vector<std::string> running_installation();
// "holds drive C: (/home/u/c)", "is the data directory (/root/q)".
std::string overlap_text(const DriveOverlap& overlap);
// Every removable drive that overlaps, named with its line. Empty when
// all is well.
std::vector<std::string> removable_drive_errors(const Config& config, const std::string& text,
                                                const std::vector<std::string>& installation);

}  // namespace qt
