// Host side of the DOS file view: reading a host directory with the DOS
// names of its entries, attributes from host metadata, and the mapping of
// host failures onto BASIC error numbers. Used by the file view only.
#pragma once
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/file_view.h"

namespace dos::host {

using NamedEntry = dos::NamedEntry;

// The entries of a host directory (without "." and ".."), each with its
// DOS name, in host order: the aliases kept in the store, or (without one)
// numbered afresh. 70 (unreadable), 76 (missing), 75.
Result<std::vector<NamedEntry>> read_directory(const std::string& host_dir, const AliasStore* aliases = nullptr);
// The same from a directory just opened for reading (the descriptor stays
// open), host_dir its path for the aliases and errors; types, where given,
// gets each entry's type as the host gives it (DT_REG, DT_DIR, DT_LNK, ...,
// DT_UNKNOWN where it does not say).
Result<std::vector<NamedEntry>> read_directory_at(int fd, const std::string& host_dir, const AliasStore* aliases = nullptr,
                                                  std::vector<unsigned char>* types = nullptr);
// The error a host failure gives, as raise_errno raises it.
Error errno_error(int host_errno, const std::string& path);

// The entry a typed component names: the one whose host name it is
// (ignoring case), else the one whose DOS name it is, else (a name no host
// file has) the one whose DOS name is the component cut to 8.3.
std::optional<NamedEntry> find(const std::vector<NamedEntry>& entries, const std::string& component);

// True when the host metadata grants writing to this user (by the mode
// bits, so that root too sees a file without write bits as read-only).
bool mode_writable(const struct stat& st);
// The same for listing a directory (read) and entering it (search), so
// that root too is refused a directory without those bits.
bool mode_readable(const struct stat& st);
bool mode_searchable(const struct stat& st);

// A directory entry from the host: lstat, then stat through a symbolic
// link; a dangling link or a loop shows as an empty file.
DirEntry make_entry(const std::string& host_dir, const NamedEntry& named);

// DOS attributes of a host file.
int attributes_of(const std::string& host_name, const struct stat& st);

std::string join(const std::string& dir, const std::string& name);
// True when the path is the host's root directory by its real path ("/.",
// "//", "/tmp/..", a link to /), or cannot be resolved at all.
bool is_host_root(const std::string& path);

// The BASIC error for a host errno: a missing name on the way is a path
// not found.
int error_number(int host_errno);
// Raises it, with the path as detail.
[[noreturn]] void raise_errno(int host_errno, const std::string& path);

}  // namespace dos::host
