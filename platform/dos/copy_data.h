// Copying file data with the kernel's copy paths (copy_file_range, then
// sendfile, then plain reads), and writing a file under its final name only
// when all of it is there.
#pragma once
#include <sys/stat.h>
#include <string>

namespace dos {

enum class CopyMode { Binary, Text };  // Text stops at the first Ctrl-Z

// Appends a file open for reading (opened by the file view), from where it
// stands, to an open descriptor. Returns 0 or the errno.
int append_data(int in_fd, int out_fd, CopyMode mode);

// A new file written beside its target and moved over it at commit, so
// that a failed copy leaves the target as it was.
class StagedFile {
public:
    // What the commit may find at the target: the file the caller means to
    // replace, or nothing (the target was not there when it was resolved:
    // a file that has appeared there since is never replaced, the commit
    // fails with EEXIST).
    enum class Target { Replace, New };
    // target: host path of the file to (re)place; keeps the mode of an
    // existing target.
    explicit StagedFile(std::string target, Target kind = Target::Replace);
    ~StagedFile();  // removes the staging file unless committed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }  // errno of the creation, or 0
    // Gives the file the modification time of source (COPY keeps the
    // source's date) when source_path is set, and a new target (Target::New)
    // the source's mode less its set-id bits, then moves it into place.
    // Returns 0 or the errno.
    int commit(const std::string& source_path = {});
    // The same with the source's time and mode from the source opened for
    // the copy (no walk of its path again).
    int commit_from(int source_fd);

private:
    int commit_with(const struct stat* source);
    int link_unnamed();

    std::string m_target;
    Target m_kind;
    bool m_unnamed = false;  // an O_TMPFILE file, linked at commit
    std::string m_temp;
    int m_fd = -1;
    int m_error = 0;
};

// True when both host paths name the same file.
bool same_file(const std::string& a, const std::string& b);
// True when two open files hold the same bytes, from their starts (COPY /V).
bool same_contents(int a, int b);

}  // namespace dos
