// Checks of quintrel.conf beyond reading it: numeric settings held to sane
// ranges (a huge escape timeout would overflow the key decoder's clock
// arithmetic), and drive settings that would make the launcher create
// directories nobody asked for. Each notice names the setting and its line.
#pragma once
#include <string>
#include <vector>

#include "platform/config.h"

namespace qt {

// Holds the numeric settings of config that text sets to their ranges; one
// notice for each value that was out of range or not a number.
std::vector<std::string> clamp_settings(Config& config, const std::string& text);

// The drive settings that the installation cannot start with: a home drive
// that names no mapped drive, a drive path that is relative, missing or
// not a directory. Empty when all is well.
std::vector<std::string> drive_setting_errors(const Config& config, const std::string& text);

}  // namespace qt
