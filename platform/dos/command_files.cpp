// What the command processor looks at and removes for itself rather than
// for a command's data: the program a name finds, and the files a command
// line made for itself (its pipe files, a redirection's new target).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/file_view.h"
#include "platform/dos/host_dir.h"
#include "platform/devices/error.h"

namespace dos {

Result<FileView::ProgramFile> FileView::try_program_file(const ResolvedPath& path) const {
    const std::string& host_path = path.host_path;
    struct stat looked {};
    if (::stat(host_path.c_str(), &looked) != 0) return host::errno_error(errno, host_path);
    ProgramFile file;
    file.regular = S_ISREG(looked.st_mode);
    if (!file.regular) return file;
    file.executable = ::access(host_path.c_str(), X_OK) == 0;
    const int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return file;  // a program this user may only execute
    const OpenFile opened(fd);
    // Only the file looked at is read: a FIFO put at its name meanwhile
    // is closed again unread.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != looked.st_dev || st.st_ino != looked.st_ino) return file;
    char start[4];
    const ssize_t got = ::read(fd, start, sizeof start);
    if (got > 0) file.start.assign(start, static_cast<std::size_t>(got));
    return file;
}

Result<void> FileView::try_remove_made_file(std::string_view dos_path, const struct stat& made) {
    const Result<ResolvedPath> path = try_resolve(dos_path);
    if (!path) return path.error();
    const std::string& host_path = path->host_path;
    const std::string::size_type slash = host_path.rfind('/');
    if (!path->exists || slash == std::string::npos) return Error{qt::err::kFileNotFound, std::string(dos_path)};
    // Looked at and removed in the directory the command's listing holds,
    // where it keeps one.
    const int handle = kept_handle(slash == 0 ? "/" : host_path.substr(0, slash));
    const int at = handle >= 0 ? handle : AT_FDCWD;
    const char* const name = handle >= 0 ? host_path.c_str() + slash + 1 : host_path.c_str();
    struct stat st {};
    if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != made.st_dev || st.st_ino != made.st_ino)
        return Error{qt::err::kFileNotFound, std::string(dos_path)};
    if (::unlinkat(at, name, 0) != 0) {
        const int host_errno = errno;
        forget_listings();  // the host is not as the listing says
        return host::errno_error(host_errno, host_path);
    }
    note_removed(host_path);
    return {};
}

Result<OpenFile> FileView::try_reopen_read(int fd) {
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    int again = ::open(proc, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (again < 0) again = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (again < 0) return host::errno_error(errno, proc);
    return OpenFile(again);
}

}  // namespace dos
