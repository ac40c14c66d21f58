// Copying file data with the kernel's copy paths (copy_file_range, then
// sendfile, then plain reads), and writing a file under its final name only
// when all of it is there.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace dos {

enum class CopyMode { Binary, Text };  // Text stops at the first Ctrl-Z

// Appends a file open for reading (opened by the file view), from where it
// stands, to an open descriptor. size: the bytes from there to its end as
// the caller found them when it opened the file (0: not known): a binary
// copy ends when that much has moved, the file as it stood then.
// Returns 0 or the errno.
int append_data(int in_fd, int out_fd, CopyMode mode, std::uint64_t size = 0);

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
    // existing target. directory: a handle of the target's directory (as
    // the command's listing of it holds it) in which the file is made and
    // named, whatever the host has put at the directory's path since; -1
    // walks the target's path. mode: for a new target, the mode it is to
    // have (its source's, less the set-id bits), asked for when the file
    // is made so that the commit need not set it again. mask: what the
    // kernel takes away from the mode asked for in that directory (the
    // umask) when that is all it does there (FileView::new_file_place);
    // unknown, the commit sets the mode.
    explicit StagedFile(std::string target, Target kind = Target::Replace, int directory = -1,
                        std::optional<mode_t> mode = std::nullopt, std::optional<mode_t> mask = std::nullopt);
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
    // The same with the source's status as the caller has it from the
    // source opened for the copy (no walk of its path again).
    int commit_from(int source_fd);
    int commit_with(const struct stat* source);

    // The mode a new target of a source of this mode gets.
    static mode_t target_mode(mode_t source_mode);

private:
    int link_unnamed();
    // The directory's entry for a name: (handle, name) or (AT_FDCWD, path).
    int at() const { return m_directory >= 0 ? m_directory : AT_FDCWD; }
    const char* name_in_directory() const;

    std::string m_target;
    Target m_kind;
    int m_directory = -1;
    std::optional<mode_t> m_mode;  // asked for at creation (Target::New)
    std::optional<mode_t> m_mask;
    bool m_unnamed = false;  // an O_TMPFILE file, linked at commit
    std::string m_temp;      // the named staging file, by the same rule as the target
    int m_fd = -1;
    int m_error = 0;
};

// True when both host paths name the same file.
bool same_file(const std::string& a, const std::string& b);
// True when two open files hold the same bytes, from their starts (COPY /V).
bool same_contents(int a, int b);

}  // namespace dos
