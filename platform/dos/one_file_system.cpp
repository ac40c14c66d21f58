// The walk behind FORMAT's emptying of a drive and its survey beforehand.
// Every directory is entered by a handle opened beside the look at it
// (no path is walked twice), and checked again once open: a directory
// swapped for a mount or a link between the look and the open is left.
#include "platform/dos/one_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos::host {

namespace {

constexpr unsigned kMask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_MNT_ID;
// Deeper trees than this are left where they are (each level holds a
// directory handle while its entries are removed).
constexpr int kMaxDepth = 256;

bool look(int dirfd, const char* name, int flags, struct statx& out) {
    return ::statx(dirfd, name, flags | AT_NO_AUTOMOUNT, kMask, &out) == 0;
}

bool same_device(const struct statx& a, const struct statx& b) {
    return a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor;
}

// A bind mount of a directory of the same file system has the same device
// number; the mount id (or the mount-root attribute) tells it apart.
bool on_another_mount(const struct statx& start, const struct statx& entry) {
    if (!same_device(start, entry)) return true;
    if ((start.stx_mask & STATX_MNT_ID) && (entry.stx_mask & STATX_MNT_ID) && start.stx_mnt_id != entry.stx_mnt_id)
        return true;
    return (entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

struct Walk {
    struct statx start {};
    bool remove = false;
    std::vector<std::string>& mount_points;
    std::vector<std::string>& left;  // unremovable directories when surveying
    int first_errno = 0;

    void leave(const std::string& path, int host_errno) {
        left.push_back(path);
        if (first_errno == 0) first_errno = host_errno;
    }

    // Everything inside the open directory; true when nothing is left.
    bool inside(int dirfd, const std::string& path, int depth) {
        if (!remove && ::faccessat(dirfd, ".", R_OK | W_OK | X_OK, AT_EACCESS) != 0) {
            leave(path, errno);
            return false;
        }
        const int listing = ::dup(dirfd);
        DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
        if (!dir) {
            if (listing >= 0) ::close(listing);
            leave(path, errno);
            return false;
        }
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        bool all_gone = true;
        for (const std::string& name : names) {
            if (!entry(dirfd, name, path + "/" + name, depth)) all_gone = false;
        }
        return all_gone;
    }

    // One entry of an open directory; true when it is gone (or, surveying,
    // would be).
    bool entry(int dirfd, const std::string& name, const std::string& path, int depth) {
        struct statx st {};
        if (!look(dirfd, name.c_str(), AT_SYMLINK_NOFOLLOW, st)) {
            if (errno == ENOENT) return true;  // gone meanwhile
            leave(path, errno);
            return false;
        }
        if (on_another_mount(start, st)) {
            mount_points.push_back(path);
            return false;
        }
        if (S_ISDIR(st.stx_mode)) return directory(dirfd, name, path, depth, st);
        if (!remove) return true;
        if (::unlinkat(dirfd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
        leave(path, errno);
        return false;
    }

    bool directory(int dirfd, const std::string& name, const std::string& path, int depth, const struct statx& seen) {
        if (depth >= kMaxDepth) {
            leave(path, ELOOP);
            return false;
        }
        const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return true;
            leave(path, errno);
            return false;
        }
        struct statx opened {};
        const bool looked = look(fd, "", AT_EMPTY_PATH, opened);
        if (!looked || opened.stx_ino != seen.stx_ino || on_another_mount(start, opened)) {
            ::close(fd);
            if (looked && on_another_mount(start, opened)) mount_points.push_back(path);
            else leave(path, looked ? EBUSY : errno);
            return false;
        }
        const bool emptied = inside(fd, path, depth + 1);
        ::close(fd);
        if (!remove || !emptied) return emptied;
        if (::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
        leave(path, errno);
        return false;
    }

    void run(const std::string& host_dir) {
        const int fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || !look(fd, "", AT_EMPTY_PATH, start)) {
            leave(host_dir, errno);
            if (fd >= 0) ::close(fd);
            return;
        }
        inside(fd, host_dir, 0);
        ::close(fd);
    }
};

}  // namespace

bool is_mount_point(const std::string& host_path) {
    const std::size_t slash = host_path.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string parent = slash == 0 ? std::string("/") : host_path.substr(0, slash);
    struct statx above {}, here {};
    if (!look(AT_FDCWD, parent.c_str(), 0, above) || !look(AT_FDCWD, host_path.c_str(), AT_SYMLINK_NOFOLLOW, here))
        return false;
    return on_another_mount(above, here);
}

bool same_mount(const std::string& a, const std::string& b) {
    struct statx first {}, second {};
    if (!look(AT_FDCWD, a.c_str(), 0, first) || !look(AT_FDCWD, b.c_str(), 0, second)) return false;
    return !on_another_mount(first, second);
}

TreeSurvey survey_tree(const std::string& host_dir) {
    TreeSurvey survey;
    Walk walk{{}, false, survey.mount_points, survey.unremovable};
    walk.run(host_dir);
    return survey;
}

TreeRemoval empty_tree(const std::string& host_dir) {
    TreeRemoval removal;
    Walk walk{{}, true, removal.mount_points, removal.left};
    walk.run(host_dir);
    removal.first_errno = walk.first_errno;
    return removal;
}

}  // namespace dos::host
