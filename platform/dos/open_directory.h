// A host directory the view gave, held open while its entries are looked
// at by name within it (fstatat), rather than by full paths walked again
// for each: the look stays in the directory listed even if the host puts a
// link in its place meanwhile.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace dos {

class OpenDirectory {
public:
    // Refuse: a directory that has become a link is not opened; its
    // entries are then looked at by their full paths.
    enum class Link { Follow, Refuse };
    explicit OpenDirectory(const std::string& host_path, Link link = Link::Follow)
        : m_path(host_path),
          m_fd(::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link == Link::Refuse ? O_NOFOLLOW : 0))) {}
    ~OpenDirectory() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
    // The entry itself (a link as the link), or what it leads to.
    bool status(const std::string& host_name, struct stat& st, bool follow) const {
        const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
        if (m_fd >= 0) return ::fstatat(m_fd, host_name.c_str(), &st, flags) == 0;
        const std::string full = m_path.empty() || m_path.back() == '/' ? m_path + host_name : m_path + "/" + host_name;
        return ::fstatat(AT_FDCWD, full.c_str(), &st, flags) == 0;
    }

private:
    std::string m_path;
    int m_fd;
};

}  // namespace dos
