// What DOS knew of a disk beyond its files: when its label was made, and
// in how many separate pieces a file lies (FIEMAP extents).
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/file_view.h"

namespace dos {

// When the drive's volume label was written; nothing without a label.
std::optional<std::time_t> volume_label_time(const FileView& files, char drive);

// Checks a label as LABEL and FORMAT /V do: "" when it is acceptable,
// otherwise the message.
std::string volume_label_problem(const std::string& label);

struct Extent {
    std::uint64_t logical = 0;
    std::uint64_t physical = 0;
    std::uint64_t length = 0;
};

// The pieces a file is stored in: extents that continue one another on the
// disk (and in the file) count as one block. 1 for an empty or contiguous
// file.
int count_blocks(const std::vector<Extent>& extents);

// The file's blocks from the host file system; nothing when the file
// system cannot tell (tmpfs, network file systems).
std::optional<int> file_blocks(const std::string& host_path);

}  // namespace dos
