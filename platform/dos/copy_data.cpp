// File data copies for COPY and BACKUP through the kernel's copy paths.
#include "platform/dos/copy_data.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dos {

namespace {

constexpr std::size_t kChunk = 1 << 20;

int write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int copy_by_reading(int in, int out, CopyMode mode) {
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        std::size_t keep = static_cast<std::size_t>(n);
        bool end = false;
        if (mode == CopyMode::Text) {
            if (const void* z = std::memchr(buffer.data(), 0x1a, keep)) {
                keep = static_cast<std::size_t>(static_cast<const char*>(z) - buffer.data());
                end = true;
            }
        }
        if (const int rc = write_all(out, buffer.data(), keep)) return rc;
        if (end) return 0;
    }
}

// Repeats one kernel copy call to the end of the file. True when that
// settled the copy (finished, or failed with rc set); false when nothing has
// moved yet and the call cannot serve these files, so the next way may try.
template <class MoveSome, class CannotServe>
bool kernel_copy(MoveSome move_some, CannotServe cannot_serve, bool& moved, int& rc) {
    for (;;) {
        const ssize_t n = move_some();
        if (n > 0) {
            moved = true;
            continue;
        }
        if (n == 0) return true;
        if (errno == EINTR) continue;
        if (!moved && cannot_serve(errno)) return false;
        rc = errno;
        return true;
    }
}

// Moves a file to a name where nothing may stand: the kernel refuses a
// file there (EEXIST). A file system without RENAME_NOREPLACE gets a hard
// link, which refuses it too. Returns 0 or the errno.
int move_without_replacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

int append_file(const std::string& source_path, int out_fd, CopyMode mode) {
    const int in = ::open(source_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int rc = append_data(in, out_fd, mode);
    ::close(in);
    return rc;
}

int append_data(int in, int out_fd, CopyMode mode) {
    int rc = 0;
    bool done = false;
    if (mode == CopyMode::Binary) {
        // The kernel paths first; they fall through to reading when the file
        // systems cannot do them, before any byte has moved.
        bool moved = false;
        done = kernel_copy([&] { return ::copy_file_range(in, nullptr, out_fd, nullptr, 1 << 30, 0); },
                           [](int e) { return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == EBADF; },
                           moved, rc) ||
               kernel_copy([&] { return ::sendfile(out_fd, in, nullptr, 1 << 30); },
                           [](int e) { return e == EINVAL || e == ENOSYS; }, moved, rc);
    }
    if (!done) rc = copy_by_reading(in, out_fd, mode);
    return rc;
}

StagedFile::StagedFile(std::string target, Target kind) : m_target(std::move(target)), m_kind(kind) {
    const auto slash = m_target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : m_target.substr(0, slash);
    std::string pattern = dir + "/.qtcopy-XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    m_temp = pattern;
    struct stat st {};
    mode_t mode = 0;
    if (::stat(m_target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(m_fd, mode);
}

StagedFile::~StagedFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

int StagedFile::commit(const std::string& source_path) {
    if (m_fd < 0) return m_error ? m_error : EBADF;
    if (!source_path.empty()) {
        struct stat st {};
        if (::stat(source_path.c_str(), &st) == 0) {
            const timespec times[2] = {st.st_atim, st.st_mtim};
            ::futimens(m_fd, times);
        }
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        return errno;
    }
    m_fd = -1;
    if (m_kind == Target::New) {
        if (const int rc = move_without_replacing(m_temp, m_target)) return rc;
    } else if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        return errno;
    }
    m_temp.clear();
    return 0;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool same_contents(const std::string& a, const std::string& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    std::vector<char> ba(kChunk), bb(kChunk);
    while (same) {
        const ssize_t na = ::read(fa, ba.data(), ba.size());
        const ssize_t nb = ::read(fb, bb.data(), bb.size());
        if (na != nb || na < 0) same = false;
        else if (na == 0) break;
        else same = std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) == 0;
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

}  // namespace dos
