// Making and checking the data root, and the lock of the run that uses it.
#include "platform/devices/data_root.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/devices/system_file.h"

namespace qt {

namespace fs = std::filesystem;

// Makes the data directory usable by one user, then keeps a second run out of it by a lock on a
// file inside. The directory has to exist before the lock is taken, since the lock file is created
// there. Preparing returns an empty text on success and otherwise the reason; the lock keeps its
// descriptor open for as long as it is held.
std::string prepare_data_root(const std::string& root) {
    struct stat st {};
    if (::stat(root.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::strerror(errno);
        // The parents are made as any directory would be, the root itself
        // for its owner only.
        std::error_code ec;
        fs::path parent = fs::path(root).parent_path();
        if (!parent.empty() && !fs::exists(parent, ec)) fs::create_directories(parent, ec);
        if (ec) return ec.message();
        if (::mkdir(root.c_str(), 0700) != 0) return std::strerror(errno);
        if (::stat(root.c_str(), &st) != 0) return std::strerror(errno);
    }
    if (!S_ISDIR(st.st_mode)) return "not a directory";
    if (st.st_uid != ::geteuid()) return "it belongs to another user";
    if (::access(root.c_str(), R_OK | W_OK | X_OK) != 0) return std::strerror(errno);
    // An existing root made readable by others is closed again.
    if ((st.st_mode & 077) != 0) ::chmod(root.c_str(), st.st_mode & 07700);
    return {};
}

DataRootLock::~DataRootLock() {
    // Closing the descriptor releases the lock.
    if (m_fd >= 0) ::close(m_fd);
}

DataRootLock::Result DataRootLock::take(const std::string& root) {
    std::string path = root + "/quintrel.lock";
    m_fd = open_system_file(path, O_RDWR | O_CREAT);
    if (m_fd < 0) {
        m_error = errno == EISDIR || errno == ENOTSUP ? "quintrel.lock is not a regular file" : std::strerror(errno);
        return Result::Failed;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because the read and the close may change errno.
        int e = errno;
        char text[32] = {};
        ssize_t got = ::pread(m_fd, text, sizeof text - 1, 0);
        m_holder = got > 0 ? static_cast<pid_t>(std::strtol(text, nullptr, 10)) : 0;
        ::close(m_fd);
        m_fd = -1;
        if (e == EWOULDBLOCK) return Result::Busy;
        m_error = std::strerror(e);
        return Result::Failed;
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so a shorter process number leaves no digits of a longer one behind it.
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] ssize_t put = ::pwrite(m_fd, pid.data(), pid.size(), 0);
    }
    return Result::Taken;
}

}  // namespace qt
