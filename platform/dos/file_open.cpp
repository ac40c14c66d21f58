// Opening the files that commands name: the one place where the drive
// containment is applied to the file actually opened, so that a link out
// of the drives is refused however the command came to the name.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos_names.h"
#include "platform/dos/file_view.h"
#include "platform/dos/host_dir.h"
#include "platform/devices/error.h"

namespace dos {

namespace {

Error host_error(int host_errno, std::string_view detail) { return Error{host::error_number(host_errno), std::string(detail)}; }

// The path of the file an open descriptor names, as the kernel keeps it
// (its links resolved); nothing without /proc.
std::optional<std::string> opened_path(int fd) {
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(proc, buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<std::string> real_path(const std::string& host_path) {
    char* real = ::realpath(host_path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string out = real;
    std::free(real);
    return out;
}

bool lies_within(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

// A descriptor opened without waiting (a FIFO in the drive does not hang
// the command) is given back its ordinary blocking reads and writes.
// open_flags: those it was opened with. F_SETFL sets only the status
// flags among them (O_APPEND stays), so nothing needs asking for first.
void wait_again(int fd, int open_flags) { ::fcntl(fd, F_SETFL, open_flags & ~O_NONBLOCK); }

}  // namespace

bool FileView::names_a_device(std::string_view dos_name) { return is_device_name(last_name(dos_name)); }

bool FileView::opened_inside(char drive, int fd, const std::string& host_path) const {
    const int i = std::toupper(static_cast<unsigned char>(drive)) - 'A';
    if (i >= 0 && i < 8 && m_config.drives[static_cast<std::size_t>(i)].follow_links) return true;
    const std::optional<std::string> opened = opened_path(fd);
    if (!opened) return !leads_outside(drive, host_path);
    for (const qt::DriveMapping& mapping : m_config.drives) {
        if (mapping.host_directory.empty()) continue;
        const std::optional<std::string> root = real_path(mapping.host_directory);
        if (root && lies_within(*opened, *root)) return true;
    }
    return false;
}

Result<OpenFile> FileView::open_contained(char drive, const std::string& host_path, int flags, std::string_view shown) const {
    const int fd = ::open(host_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return host_error(errno, shown);
    OpenFile file(fd);
    if (!opened_inside(drive, fd, host_path)) return Error{qt::err::kPermissionDenied, std::string(shown)};
    wait_again(fd, flags);
    return file;
}

namespace {

// A file opened for reading that turned out a directory.
Result<OpenFile> not_a_directory(Result<OpenFile> file, std::string_view shown) {
    struct stat st {};
    if (file && ::fstat(file->fd(), &st) == 0 && S_ISDIR(st.st_mode))
        return Error{qt::err::kPathFileAccessError, std::string(shown)};
    return file;
}

}  // namespace

Result<OpenFile> FileView::try_open_read(std::string_view dos_path) const {
    const Result<std::string> host_path = try_existing_file(dos_path);
    if (!host_path) return host_path.error();
    return not_a_directory(open_contained(drive_of(dos_path), *host_path, O_RDONLY, dos_path), dos_path);
}

Result<OpenFile> FileView::try_open_read(char drive, const DirEntry& entry, struct stat* status) const {
    if (entry.outside_link) return Error{qt::err::kPermissionDenied, entry.name};
    if (entry.attributes & attr::kDirectory) return Error{qt::err::kPathFileAccessError, entry.name};
    // A file that is no link lies in the directory listed, inside the
    // drive; only a link needs the look at where it leads. It is opened by
    // its name in the listing's handle of the directory where one is kept.
    const std::string::size_type slash = entry.host_path.rfind('/');
    const int at = slash == std::string::npos ? -1 : kept_handle(slash == 0 ? "/" : entry.host_path.substr(0, slash));
    const char* const name = at >= 0 ? entry.host_path.c_str() + slash + 1 : entry.host_path.c_str();
    const int fd = ::openat(at >= 0 ? at : AT_FDCWD, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    Result<OpenFile> file = Error{qt::err::kFileNotFound, entry.name};
    if (fd >= 0) {
        file = OpenFile(fd);
    } else {
        if (errno != ELOOP) return host_error(errno, entry.name);
        file = open_contained(drive, entry.host_path, O_RDONLY, entry.name);
        if (!file) return file;
    }
    struct stat st {};
    if (::fstat(file->fd(), &st) != 0) return host_error(errno, entry.name);
    if (S_ISDIR(st.st_mode)) return Error{qt::err::kPathFileAccessError, entry.name};
    // A regular file reads alike either way; anything else (a FIFO) is
    // given back its blocking reads.
    if (fd >= 0 && !S_ISREG(st.st_mode)) wait_again(fd, O_RDONLY);
    if (status) *status = st;
    return file;
}

Result<OpenFile> FileView::try_open_host_file(char drive, const std::string& host_path) const {
    return not_a_directory(open_contained(drive, host_path, O_RDONLY, host_path), host_path);
}

Result<OpenFile> FileView::try_open_write(std::string_view dos_path, WriteMode mode) {
    const Result<ResolvedPath> path = try_resolve(dos_path);
    if (!path) return path.error();
    if (mode == WriteMode::New && path->exists) return Error{qt::err::kFileAlreadyExists, std::string(dos_path)};
    const Result<std::string> host_path = try_writable_file(*path, dos_path);
    if (!host_path) return host_path.error();
    const int append = mode == WriteMode::Append ? O_APPEND : 0;
    // An existing file is opened as it stands (a link inside the drives as
    // its target); a new one is made where nothing stands, never through a
    // link put in its place. Nothing is emptied before the file is known
    // to lie inside the drives.
    Result<OpenFile> file = Error{qt::err::kFileNotFound, std::string(dos_path)};
    if (path->exists) file = open_contained(path->drive, *host_path, O_WRONLY | append, dos_path);
    if (!path->exists || file.error_number() == qt::err::kPathNotFound)
        file = open_contained(path->drive, *host_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | append, dos_path);
    if (!file) {
        if (file.error_number() == qt::err::kFileAlreadyExists) forget_listings();  // made by the host meanwhile
        return file;
    }
    note_created(*host_path);
    if (mode == WriteMode::Truncate && ::ftruncate(file->fd(), 0) != 0) return host_error(errno, dos_path);
    return file;
}

Result<struct stat> FileView::try_file_status(char drive, const DirEntry& entry) const {
    struct stat st {};
    if (entry.outside_link || leads_outside(drive, entry.host_path)) return Error{qt::err::kPermissionDenied, entry.name};
    if (::stat(entry.host_path.c_str(), &st) != 0) return host_error(errno, entry.name);
    return st;
}

Result<void> FileView::try_set_read_only(char drive, const DirEntry& entry, bool on) {
    const Result<struct stat> st = try_file_status(drive, entry);
    if (!st) return st.error();
    const mode_t write_bits = S_IWUSR | S_IWGRP | S_IWOTH;
    const mode_t mode = on ? (st->st_mode & ~write_bits) : (st->st_mode | S_IWUSR);
    if (::chmod(entry.host_path.c_str(), mode & 07777) != 0) return host_error(errno, entry.name);
    return {};
}

Result<void> FileView::try_touch(std::string_view dos_path) {
    Result<OpenFile> file = try_open_read(dos_path);
    if (!file) return file.error();
    struct stat st {};
    if (::fstat(file->fd(), &st) != 0 || !host::mode_writable(st) || ::futimens(file->fd(), nullptr) != 0)
        return Error{qt::err::kPermissionDenied, std::string(dos_path)};
    return {};
}

Result<struct stat> FileView::try_status(const std::string& host_directory) const {
    struct stat st {};
    if (::stat(host_directory.c_str(), &st) != 0) return host_error(errno, host_directory);
    return st;
}

std::optional<std::string> FileView::real_path_within(char drive, const std::string& host_path) const {
    const std::optional<std::string> real = real_path(host_path);
    if (!real) return std::nullopt;
    const Result<std::string> host_root = try_drive_host_root(drive);
    if (!host_root) return std::nullopt;
    const std::optional<std::string> root = real_path(*host_root);
    if (!root || !lies_within(*real, *root)) return std::nullopt;
    return real;
}

}  // namespace dos
