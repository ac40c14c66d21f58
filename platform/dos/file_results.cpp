// The file view's calls for the command layer that live apart from the
// operations they serve: the split of a typed path and BACKUP's entry
// calls. The other operations give their results themselves
// (file_view.cpp, file_ops.cpp, file_open.cpp, disk_info.cpp) and their
// raising forms are the wrappers over them.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/dos/file_view.h"
#include "platform/dos/hidden_marks.h"
#include "platform/dos/host_dir.h"
#include "platform/devices/error.h"

namespace dos {

namespace {

// The error a host failure gives, as host::raise_errno raises it.
Error host_error(int host_errno, const std::string& detail) { return Error{host::error_number(host_errno), detail}; }

// A host file opened, or the error of the attempt.
Result<OpenFile> open_host(const std::string& host_path, int flags, const std::string& detail) {
    // O_CLOEXEC is added for every caller, so a program started later does not inherit the
    // descriptor. The mode counts only when flags hold O_CREAT, and the umask still narrows it.
    const int fd = ::open(host_path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int host_errno = errno;
        return host_error(host_errno, detail);
    }
    return OpenFile(fd);
}

}  // namespace

OpenFile::~OpenFile() {
    // A moved-from object holds -1, so each descriptor is closed by one owner only.
    if (m_fd >= 0) ::close(m_fd);
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number as if it
    // were still open.
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// Splits "c:\WORK" into 'C' and "\WORK", and "C:" into 'C' and an empty path. Without a colon in
// second place the letter is 0 and the path is whole. The character before the colon is not
// checked to be a letter. The path is a view into the argument and must not outlive it.
FileView::DrivePath FileView::split_drive(std::string_view dos_path) {
    if (dos_path.size() < 2 || dos_path[1] != ':') return {0, dos_path};
    return {static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0]))), dos_path.substr(2)};
}

// "A:\WORK\X.TXT" and "A:X.TXT" both give "X.TXT"; a path ending in a backslash gives an empty
// name. The result views the caller's text.
std::string_view FileView::last_name(std::string_view dos_path) {
    const std::string_view path = split_drive(dos_path).path;
    const std::size_t cut = path.rfind('\\');
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}




























// Lists a directory by an entry already found, without resolving a DOS path. Unlike list() it
// takes no pattern and adds no "." or "..".
Result<std::vector<DirEntry>> FileView::try_list_within(char drive, const DirEntry& directory) const {
    if (directory.outside_link) return Error{qt::err::kPermissionDenied, directory.name};
    Result<std::vector<NamedEntry>> names = try_host_entries(directory.host_path);
    if (!names) return names.error();
    const HiddenMarks hidden(m_config.data_root);
    std::vector<DirEntry> entries;
    entries.reserve(names->size());
    for (const NamedEntry& named : *names) {
        DirEntry entry = host::make_entry(directory.host_path, named);
        if (leads_outside(drive, entry.host_path)) {
            // Listed as the link itself, as list() shows it.
            entry.attributes = 0;
            entry.size = 0;
            entry.outside_link = true;
        }
        // Comes after the reset of attributes above, which would otherwise wipe whatever the marks
        // set.
        hidden.apply(entry);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
}

// Uses lstat, so a link reports its own status and not its target's.
Result<struct stat> FileView::try_entry_status(const DirEntry& entry) const {
    struct stat st {};
    if (::lstat(entry.host_path.c_str(), &st) != 0) return host_error(errno, entry.name);
    return st;
}

// The first two checks go by the entry as it was listed. O_NOFOLLOW makes the kernel refuse the
// open if the last component is a link by now.
Result<OpenFile> FileView::try_open_entry(const DirEntry& entry) const {
    if (entry.outside_link) return Error{qt::err::kPermissionDenied, entry.name};
    if (entry.attributes & attr::kDirectory) return Error{qt::err::kPathFileAccessError, entry.name};
    return open_host(entry.host_path, O_RDONLY | O_NOFOLLOW, entry.name);
}

// Opens without O_TRUNC, so existing content is kept, and leaves the position at the end: after
// opening a 100-byte file the first write lands at offset 100.
Result<OpenFile> FileView::try_open_for_writing(std::string_view dos_path) {
    const Result<std::string> host_path = try_writable_file(dos_path);
    if (!host_path) return host_path.error();
    Result<OpenFile> file = open_host(*host_path, O_WRONLY | O_CREAT, std::string(dos_path));
    // Noted before the seek, so that a file just created is recorded even if the seek then fails.
    if (file) note_created(*host_path);
    if (file && ::lseek(file->fd(), 0, SEEK_END) < 0) {
        // Saved first because building the detail string may allocate and change errno.
        const int host_errno = errno;
        return host_error(host_errno, std::string(dos_path));
    }
    return file;
}

Result<void> FileView::try_erase_entry(const DirEntry& entry) {
    const Result<struct stat> st = try_entry_status(entry);
    if (!st) return st.error();
    // The status is the link's own, so a link to a directory passes this test and is itself
    // unlinked.
    if (S_ISDIR(st->st_mode)) return Error{qt::err::kPathFileAccessError, entry.name};
    if (::unlink(entry.host_path.c_str()) != 0) {
        forget_listings();  // the host is not as the listing says
        return host_error(errno, entry.name);
    }
    note_removed(entry.host_path);
    return {};
}

}  // namespace dos
