// Work on a host tree that stays on the file system of the directory it
// starts from: a directory entry that is the root of another mount (a
// tmpfs, a bind mount even of the same file system) is never entered, so
// nothing behind it is read or removed. Used by the file view for FORMAT
// and by the programs' erases.
#pragma once
#include <string>
#include <vector>

namespace dos::host {

// True when the host path (not followed if it is a link) is the root of a
// mount other than the one its parent directory lies on.
bool is_mount_point(const std::string& host_path);
// True when two host paths (followed) lie on the same mount.
bool same_mount(const std::string& a, const std::string& b);

// What a removal of everything inside a directory would meet, found
// before anything is removed. Paths are host paths.
struct TreeSurvey {
    std::vector<std::string> mount_points;  // left whole, never entered
    // Directories (the start one included) whose entries this user cannot
    // remove, or that cannot be read.
    std::vector<std::string> unremovable;
    bool clear() const { return mount_points.empty() && unremovable.empty(); }
};
TreeSurvey survey_tree(const std::string& host_dir);

// Removes everything inside host_dir that lies on its file system: links
// themselves, files, and directories once emptied. A mount point inside is
// left whole. Returns what was left (host paths): mount points and entries
// that could not be removed, with the first host error met (0: none).
struct TreeRemoval {
    std::vector<std::string> mount_points;
    std::vector<std::string> left;  // not removed for another reason
    int first_errno = 0;
    bool complete() const { return mount_points.empty() && left.empty(); }
};
TreeRemoval empty_tree(const std::string& host_dir);

}  // namespace dos::host
