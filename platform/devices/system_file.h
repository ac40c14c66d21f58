// The files the system keeps for itself (the record files and screen image
// in \QUINTREL, everything in the data root): opened only when they are
// regular files, and made for their owner alone.
#pragma once
#include <string>
#include <string_view>

namespace qt {

// The mode of every file the system makes for itself.
constexpr unsigned kSystemFileMode = 0600;

// Opens path with flags (O_CREAT among them makes it, mode 0600) without
// ever waiting: a FIFO, device, socket or directory in its place is not
// used, and -1 comes back with errno EISDIR for a directory and ENOTSUP for
// the other kinds. O_CLOEXEC and O_NOCTTY are always added; the descriptor
// given back blocks as an ordinary one. -1 with errno for every other
// failure.
int open_system_file(const std::string& path, int flags);

// The same, raising the BASIC error of the failure with path as its detail
// (75, Path/File access error, for a file that is not a regular one).
int open_system_file_or_raise(const std::string& path, int flags);
// Raises the BASIC error of an errno that open_system_file or
// replace_system_file gave for path.
[[noreturn]] void raise_system_file_error(const std::string& path, int host_errno);

// Reads a system file whole into bytes, as open_system_file opens it.
// Returns 0, or the errno of the failure.
int read_system_file(const std::string& path, std::string& bytes);

// The text of a system file kept as a note (settings, labels, marks): ""
// when it is missing or cannot be read, a FIFO or device in its place
// included.
std::string system_file_text(const std::string& path);

// Makes path an empty file (0600) when nothing stands there; what stands
// there is left as it is. Returns 0, or the errno of the failure.
int create_system_file(const std::string& path);

// Opens path with O_WRONLY | O_CREAT and flags (O_TRUNC, O_APPEND, O_EXCL)
// as open_system_file does and writes bytes. Returns 0, or the errno of the
// failure (ENOSPC for a full disk).
int write_system_file(const std::string& path, std::string_view bytes, int flags);

// Writes a system file whole: a new file (0600) beside it, renamed over it
// once all is written and synced. Returns 0, or the errno of the failure
// (the file at path is then as it was).
int replace_system_file(const std::string& path, std::string_view bytes);

// True when something stands at path that is not a regular file (or a link
// to one): what open_system_file refuses.
bool stands_as_other_kind(const std::string& path);

}  // namespace qt
