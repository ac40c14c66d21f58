// Write probes of a drive or a destination directory.
#pragma once
#include <string>

#include "platform/dos/file_view.h"

namespace qtfiles {

// Creates and deletes a file named stem (or stem.1, stem.2, ... when a
// file of that name is there) in a DOS directory. Raises 68 or 71 for the
// drive, 76 for a missing directory, 70 when it cannot be written.
void probe_writable(dos::FileView& files, const std::string& directory, const std::string& stem);

}  // namespace qtfiles

namespace qtfiles {

// True when the file or directory a DOS path names (or, for a name not
// there yet, its directory) lies inside a mapped drive once every link on
// the way is followed: qtfiles acts on nothing outside the drives.
bool within_drives(const dos::FileView& files, const std::string& dos_path);

}  // namespace qtfiles
