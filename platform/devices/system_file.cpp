// Opening and writing the system's own files.
#include "platform/devices/system_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/devices/error.h"

namespace qt {

namespace {

// EISDIR for a directory, ENOTSUP for a FIFO, device or socket, 0 for a
// regular file.
int kind_error(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
}

}  // namespace

// False also when stat fails, as for a missing path, so false does not mean that a file is there.
bool stands_as_other_kind(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && kind_error(st) != 0;
}

int open_system_file(const std::string& path, int flags) {
    // Looked at before the open, so that a device is never opened at all;
    // looked at again on what was opened, in case it was swapped between.
    struct stat st {};
    // A failed stat is no error yet: with O_CREAT the file may still have to be made, and
    // otherwise open reports the reason.
    if (::stat(path.c_str(), &st) == 0) {
        if (const int e = kind_error(st)) {
            errno = e;
            return -1;
        }
    }
    // O_NONBLOCK keeps the open itself from hanging if a FIFO has taken the path since the look
    // above.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kSystemFileMode);
    if (fd < 0) return -1;
    int e = ::fstat(fd, &st) != 0 ? errno : kind_error(st);
    if (!e) {
        // Once the descriptor is known to be a regular file, the flag is taken off again so that
        // callers get ordinary blocking reads and writes.
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) e = errno;
    }
    if (e) {
        ::close(fd);
        // Set again after close, which may have changed errno.
        errno = e;
        return -1;
    }
    return fd;
}

void raise_system_file_error(const std::string& path, int host_errno) {
    raise_error(host_errno == ENOTSUP ? err::kPathFileAccessError : basic_error_from_errno(host_errno), path);
}

int open_system_file_or_raise(const std::string& path, int flags) {
    const int fd = open_system_file(path, flags);
    if (fd < 0) raise_system_file_error(path, errno);
    return fd;
}

namespace {

// A write may take only part of the bytes, so at moves on by what was accepted and the rest is
// offered again. An interrupted call is simply repeated. Empty input returns 0 without a write.
int write_all(int fd, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        // No progress and no errno: reported as a full disk, since trying again could loop
        // forever.
        if (put == 0) return ENOSPC;
        at += static_cast<std::size_t>(put);
    }
    return 0;
}

}  // namespace

int read_system_file(const std::string& path, std::string& bytes) {
    // Cleared before the open, so a failed open leaves no old contents. A failure midway leaves
    // the part already read, which system_file_text discards.
    bytes.clear();
    const int fd = open_system_file(path, O_RDONLY);
    if (fd < 0) return errno;
    char buffer[1 << 16];
    int failure = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure = errno;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return failure;
}

std::string system_file_text(const std::string& path) {
    std::string bytes;
    return read_system_file(path, bytes) == 0 ? bytes : std::string{};
}

int create_system_file(const std::string& path) {
    // O_EXCL makes the test and the creation one step, so a file that appears meanwhile is neither
    // opened nor changed. EEXIST therefore counts as success, whatever kind of thing stands there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kSystemFileMode);
    if (fd < 0) return errno == EEXIST ? 0 : errno;
    ::close(fd);
    return 0;
}

int write_system_file(const std::string& path, std::string_view bytes, int flags) {
    const int fd = open_system_file(path, O_WRONLY | O_CREAT | flags);
    if (fd < 0) return errno;
    int failure = write_all(fd, bytes);
    // close can be the first to report a failed write, so its result counts, but it does not
    // replace an earlier failure.
    if (::close(fd) != 0 && !failure) failure = errno;
    return failure;
}

int replace_system_file(const std::string& path, std::string_view bytes) {
    // What is not a regular file is left as it stands, as open_system_file
    // leaves it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && kind_error(st)) return kind_error(st);
    const std::string::size_type slash = path.rfind('/');
    // The new file must be in the same directory because rename cannot cross file systems. "/a/b"
    // gives "/a/", and a bare name gives "./".
    const std::string dir = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    std::string temp = dir + ".quintrel-new-XXXXXX";
    const int fd = ::mkstemp(temp.data());  // 0600
    if (fd < 0) return errno;
    int failure = write_all(fd, bytes);
    // Synced before the rename, so that the name does not come to point at data that is not yet on
    // disk. EINVAL means that the file cannot be synced at all, and is let pass.
    if (!failure && ::fsync(fd) != 0 && errno != EINVAL) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno;
    if (!failure && ::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    // Every failure after mkstemp comes through here, so no temporary file is left behind on
    // purpose and the old file keeps its name.
    if (failure) ::unlink(temp.c_str());
    return failure;
}

}  // namespace qt
