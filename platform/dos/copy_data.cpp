// File data copies for COPY and BACKUP through the kernel's copy paths.
#include "platform/dos/copy_data.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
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
// size: where the end is known to be (0: found by the call that moves
// nothing).
template <class MoveSome, class CannotServe>
bool kernel_copy(MoveSome move_some, CannotServe cannot_serve, std::uint64_t size, std::uint64_t& moved, int& rc) {
    for (;;) {
        const ssize_t n = move_some();
        if (n > 0) {
            moved += static_cast<std::uint64_t>(n);
            if (moved == size) return true;
            continue;
        }
        if (n == 0) return true;
        if (errno == EINTR) continue;
        if (moved == 0 && cannot_serve(errno)) return false;
        rc = errno;
        return true;
    }
}

// True when an open file can be linked by its /proc/self/fd name (linkat
// of an unnamed file without CAP_DAC_READ_SEARCH).
bool proc_fd_links() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

// True while the kernel links an unnamed file by its descriptor alone
// (linkat with AT_EMPTY_PATH): it lets the process that opened the file do
// so, and one with CAP_DAC_READ_SEARCH. An older kernel refuses others, as
// a newer one does when the credentials have changed since the open
// (ENOENT); then the /proc/self/fd name is used, from then on.
bool g_links_by_descriptor = true;

// Makes a new file ".qtcopy-" and six letters or digits in the directory
// at (its path dir, ending in "/", when at is AT_FDCWD), as mkostemp would,
// but with the mode given; its name (for at) goes to name.
int open_staging_file(int at, const std::string& dir, mode_t mode, std::string& name) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::uint64_t state = [] {
        std::uint64_t seed = 0;
        if (::getrandom(&seed, sizeof seed, 0) != sizeof seed) seed = static_cast<std::uint64_t>(::getpid()) << 32;
        return seed ^ static_cast<std::uint64_t>(::time(nullptr));
    }();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // splitmix64: a fresh, well-mixed value for every name tried.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        std::string tried = dir + ".qtcopy-";
        for (int i = 0; i < 6; ++i, z /= 62) tried.push_back(letters[z % 62]);
        const int fd = ::openat(at, tried.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            name = std::move(tried);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Moves a file to a name where nothing may stand, both in the directory
// at: the kernel refuses a file there (EEXIST). A file system without
// RENAME_NOREPLACE gets a hard link, which refuses it too. Returns 0 or
// the errno.
int move_without_replacing(int at, const std::string& from, const char* to) {
    if (::renameat2(at, from.c_str(), at, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::linkat(at, from.c_str(), at, to, 0) != 0) return errno;
    ::unlinkat(at, from.c_str(), 0);
    return 0;
}

}  // namespace

int append_data(int in, int out_fd, CopyMode mode, std::uint64_t size) {
    int rc = 0;
    bool done = false;
    if (mode == CopyMode::Binary) {
        // The kernel paths first; they fall through to reading when the file
        // systems cannot do them, before any byte has moved.
        std::uint64_t moved = 0;
        done = kernel_copy([&] { return ::copy_file_range(in, nullptr, out_fd, nullptr, 1 << 30, 0); },
                           [](int e) { return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == EBADF; },
                           size, moved, rc) ||
               kernel_copy([&] { return ::sendfile(out_fd, in, nullptr, 1 << 30); },
                           [](int e) { return e == EINVAL || e == ENOSYS; }, size, moved, rc);
    }
    if (!done) rc = copy_by_reading(in, out_fd, mode);
    return rc;
}

mode_t StagedFile::target_mode(mode_t source_mode) {
    return source_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
}

StagedFile::StagedFile(std::string target, Target kind, int directory, std::optional<mode_t> mode, std::optional<mode_t> mask)
    : m_target(std::move(target)), m_kind(kind), m_directory(directory), m_mask(mask) {
    const auto slash = m_target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : m_target.substr(0, slash);
    // The staging file's name, as the target's is named: in the handle's
    // directory, or by a path in the target's directory.
    const std::string prefix = m_directory >= 0 ? std::string() : dir + "/";
    if (kind == Target::New) {
        // Asked for with its permissions when they are plain ones, so that
        // the kernel makes it with them (less the mask).
        if (mode && (*mode & 0777) == *mode) m_mode = *mode;
        const mode_t asked = m_mode.value_or(0666);
        // A file without a name, given one at commit: nothing shows in the
        // directory until the copy is whole, and the directory changes once.
        // The kernel gives it the mode a new file gets (umask, default ACL).
        if (proc_fd_links()) {
            m_fd = m_directory >= 0 ? ::openat(m_directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, asked)
                                    : ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, asked);
            m_unnamed = m_fd >= 0;
            if (m_unnamed) return;
        }
        m_fd = open_staging_file(at(), prefix, asked, m_temp);
        if (m_fd < 0) m_error = errno;
        return;
    }
    m_fd = open_staging_file(at(), prefix, 0600, m_temp);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    struct stat st {};
    mode_t kept = 0;
    if (::fstatat(at(), name_in_directory(), &st, 0) == 0) {
        kept = st.st_mode & 07777;
    } else {
        const mode_t umask = ::umask(0);
        ::umask(umask);
        kept = 0666 & ~umask;
    }
    ::fchmod(m_fd, kept);
}

const char* StagedFile::name_in_directory() const {
    if (m_directory < 0) return m_target.c_str();
    const auto slash = m_target.rfind('/');
    return m_target.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

StagedFile::~StagedFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_temp.empty()) ::unlinkat(at(), m_temp.c_str(), 0);
}

int StagedFile::commit_from(int source_fd) {
    struct stat st {};
    return commit_with(source_fd >= 0 && ::fstat(source_fd, &st) == 0 ? &st : nullptr);
}

int StagedFile::commit(const std::string& source_path) {
    struct stat st {};
    return commit_with(!source_path.empty() && ::stat(source_path.c_str(), &st) == 0 ? &st : nullptr);
}

int StagedFile::commit_with(const struct stat* source) {
    if (m_fd < 0) return m_error ? m_error : EBADF;
    if (source) {
        const timespec times[2] = {source->st_atim, source->st_mtim};
        ::futimens(m_fd, times);
        // A new target is made with its source's permissions (a read-only
        // file stays read-only, a script executable); the set-id bits are
        // never carried over. The file has them already when it was made
        // with them and the mask took none of them away.
        if (m_kind == Target::New) {
            const mode_t wanted = target_mode(source->st_mode);
            const bool as_made = m_mode == wanted && m_mask && (wanted & *m_mask) == 0;
            if (!as_made) ::fchmod(m_fd, wanted);
        }
    }
    if (m_unnamed) return link_unnamed();
    if (::close(m_fd) != 0) {
        m_fd = -1;
        return errno;
    }
    m_fd = -1;
    if (m_kind == Target::New) {
        if (const int rc = move_without_replacing(at(), m_temp, name_in_directory())) return rc;
    } else if (::renameat(at(), m_temp.c_str(), at(), name_in_directory()) != 0) {
        return errno;
    }
    m_temp.clear();
    return 0;
}

// Gives the unnamed file its name; linkat never replaces a file there.
int StagedFile::link_unnamed() {
    const char* const name = name_in_directory();
    bool linked = false;
    bool refused = false;
    if (g_links_by_descriptor) {
        linked = ::linkat(m_fd, "", at(), name, AT_EMPTY_PATH) == 0;
        if (!linked && errno != ENOENT) return errno;
        refused = !linked;
    }
    if (!linked) {
        char fd_path[32];
        std::snprintf(fd_path, sizeof fd_path, "/proc/self/fd/%d", m_fd);
        if (::linkat(AT_FDCWD, fd_path, at(), name, AT_SYMLINK_FOLLOW) != 0) return errno;
        // The name was there to be made: what refused it was the descriptor.
        if (refused) g_links_by_descriptor = false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        // What reached the disk is not known to be whole: the new file goes.
        const int rc = errno;
        ::unlinkat(at(), name, 0);
        return rc;
    }
    return 0;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool same_contents(int fa, int fb) {
    bool same = ::lseek(fa, 0, SEEK_SET) == 0 && ::lseek(fb, 0, SEEK_SET) == 0;
    std::vector<char> ba(kChunk), bb(kChunk);
    while (same) {
        const ssize_t na = ::read(fa, ba.data(), ba.size());
        const ssize_t nb = ::read(fb, bb.data(), bb.size());
        if (na != nb || na < 0) same = false;
        else if (na == 0) break;
        else same = std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) == 0;
    }
    return same;
}

}  // namespace dos
