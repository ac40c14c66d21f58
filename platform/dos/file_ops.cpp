// Listing, creating, renaming and removing files and directories through
// the DOS view. New names are the upper-case DOS names; nothing replaces a
// file that a call did not name.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/dos/dos_names.h"
#include "platform/dos/file_view.h"
#include "platform/dos/hidden_marks.h"
#include "platform/dos/host_dir.h"
#include "platform/dos/one_file_system.h"
#include "platform/dos/open_directory.h"
#include "platform/error.h"
#include "platform/system_file.h"

namespace dos {

namespace {

std::string parent_of(const std::string& host_path) {
    const auto slash = host_path.rfind('/');
    return slash == 0 ? "/" : host_path.substr(0, slash);
}

// kept: the directory's status as the command's listing of it found it.
void require_writable_directory(const std::string& host_dir, const struct stat* kept = nullptr) {
    struct stat st {};
    if (kept) st = *kept;
    else if (::stat(host_dir.c_str(), &st) != 0) host::raise_errno(errno, host_dir);
    if (!host::mode_writable(st)) qt::raise_error(qt::err::kPermissionDenied, host_dir);
}

// A file named for the *at calls: by its name in the directory handle the
// command's listing keeps, or (no handle) by its full path.
struct InDirectory {
    int at;
    std::string name;
};

InDirectory in_directory(int handle, const std::string& host_path) {
    if (handle < 0) return {AT_FDCWD, host_path};
    return {handle, host_path.substr(host_path.rfind('/') + 1)};
}

}  // namespace

std::vector<DirEntry> FileView::list(std::string_view dos_directory, std::string_view pattern, ListDetail detail) const {
    const ResolvedPath dir = resolve_directory(dos_directory.empty() ? std::string_view(".") : dos_directory);
    // Sizes and dates of a directory that may not be read are not made up.
    struct stat dir_st {};
    if (::stat(dir.host_path.c_str(), &dir_st) == 0 && !host::mode_readable(dir_st))
        qt::raise_error(qt::err::kPermissionDenied, dir.dos_path);
    std::vector<DirEntry> dots;
    const std::string upper_pattern = to_upper(pattern);
    if (dir.dos_path != "\\") {
        for (const char* dot : {".", ".."}) {
            if (!matches_pattern(dot, upper_pattern)) continue;
            DirEntry e = host::make_entry(dir.host_path, {dot, dot});
            e.host_path = dot == std::string_view("..") ? parent_of(dir.host_path) : dir.host_path;
            e.attributes = attr::kDirectory;
            dots.push_back(e);
        }
    }
    const HiddenMarks hidden(m_config.data_root);
    const OpenDirectory open_dir(dir.host_path);
    std::vector<DirEntry> entries;
    for (host::NamedEntry& named : host_entries(dir.host_path)) {
        if (!matches_pattern(named.dos_name, upper_pattern)) continue;
        DirEntry entry;
        entry.host_path = host::join(dir.host_path, named.host_name);
        entry.name = std::move(named.dos_name);
        entry.host_name = std::move(named.host_name);
        if (detail == ListDetail::Names) {
            // Hidden by its dot, unless it is a link out of the drive
            // (listed as the link itself, without attributes).
            if (entry.host_name.front() == '.' && !leads_outside(dir.drive, entry.host_path))
                entry.attributes = attr::kHidden;
            hidden.apply(entry);
            entries.push_back(std::move(entry));
            continue;
        }
        // The link itself first: only a link needs a second look.
        struct stat st {};
        bool known = open_dir.status(entry.host_name, st, false);
        if (known && S_ISLNK(st.st_mode)) {
            if (leads_outside(dir.drive, entry.host_path)) {
                // Listed as the link itself: nothing is read from outside.
                entry.modified = st.st_mtime;
                entry.outside_link = true;
                known = false;
            } else if (struct stat target {}; open_dir.status(entry.host_name, target, true)) {
                st = target;
            } else {
                st.st_size = 0;  // a link that leads nowhere shows as an empty file
            }
        }
        if (known) {
            entry.attributes = host::attributes_of(entry.host_name, st);
            entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
            entry.modified = st.st_mtime;
        }
        hidden.apply(entry);
        entries.push_back(std::move(entry));
    }
    // By DOS name, sorting their places rather than moving whole entries.
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return entries[a].name < entries[b].name; });
    std::vector<DirEntry> sorted = std::move(dots);
    sorted.reserve(sorted.size() + entries.size());
    for (std::uint32_t i : order) sorted.push_back(std::move(entries[i]));
    return sorted;
}

DirEntry FileView::entry_of(const ResolvedPath& path) const {
    if (path.dos_path == "\\") {
        DirEntry root;
        root.name = "\\";
        root.host_path = path.host_path;
        root.attributes = attr::kDirectory;
        return root;
    }
    const std::string dir = parent_of(path.host_path);
    const std::string host_name = path.host_path.substr(dir.size() + (dir == "/" ? 0 : 1));
    const std::optional<NamedEntry> named = entry_with_host_name(dir, host_name);
    if (!named) qt::raise_error(qt::err::kFileNotFound, path.dos_path);
    DirEntry entry = host::make_entry(dir, *named);
    HiddenMarks(m_config.data_root).apply(entry);
    return entry;
}

std::string FileView::short_name(const std::string& host_directory, const std::string& host_name) const {
    const std::optional<NamedEntry> named = entry_with_host_name(host_directory, host_name);
    return named ? named->dos_name : std::string{};
}

bool FileView::exists(std::string_view dos_path) const {
    try {
        const ResolvedPath path = resolve(dos_path);
        return path.exists && !path.is_directory;
    } catch (const qt::BasicError&) {
        return false;
    }
}

std::string FileView::existing_file(std::string_view dos_path) const {
    const ResolvedPath path = resolve(dos_path);
    if (!path.exists) qt::raise_error(qt::err::kFileNotFound, std::string(dos_path));
    if (path.outside_link) qt::raise_error(qt::err::kPermissionDenied, std::string(dos_path));
    if (path.is_directory) qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    return path.host_path;
}

std::string FileView::writable_file(std::string_view dos_path) const { return writable_file(resolve(dos_path), dos_path); }

std::string FileView::writable_file(const ResolvedPath& path, std::string_view dos_path) const {
    if (path.outside_link) qt::raise_error(qt::err::kPermissionDenied, std::string(dos_path));
    if (path.is_directory) qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    if (path.exists) {
        struct stat st {};
        if (::stat(path.host_path.c_str(), &st) == 0 && !host::mode_writable(st))
            qt::raise_error(qt::err::kPermissionDenied, std::string(dos_path));
        return path.host_path;
    }
    // PRN, NUL.TXT or CLOCK$ is the device, never a new host file.
    if (names_a_device(path.dos_path)) qt::raise_error(qt::err::kFileAlreadyExists, std::string(dos_path));
    require_writable_directory(parent_of(path.host_path), kept_status(parent_of(path.host_path)));
    return path.host_path;
}

std::string FileView::open_or_create(std::string_view dos_path) {
    const std::string host_path = writable_file(dos_path);
    // The record files and the screen image: never a FIFO or device (the
    // open would wait for ever), made for their owner only.
    ::close(qt::open_system_file_or_raise(host_path, O_RDWR | O_CREAT));
    note_created(host_path);
    return host_path;
}

void FileView::remove_entry(const DirEntry& entry) {
    const std::string dir = parent_of(entry.host_path);
    const InDirectory file = in_directory(kept_handle(dir), entry.host_path);
    struct stat st {};
    if (::fstatat(file.at, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) qt::raise_error(qt::err::kFileNotFound, entry.name);
    if (S_ISDIR(st.st_mode)) qt::raise_error(qt::err::kPathFileAccessError, entry.name);
    if (!S_ISLNK(st.st_mode) && !host::mode_writable(st)) qt::raise_error(qt::err::kPermissionDenied, entry.name);
    require_writable_directory(dir, kept_status(dir));
    if (::unlinkat(file.at, file.name.c_str(), 0) != 0) {
        forget_listings();  // the host is not as the listing says
        host::raise_errno(errno, entry.host_path);
    }
    note_removed(entry.host_path);
}

namespace {

// Renames a host file without replacing anything at the target: the kernel
// refuses a file that appeared meanwhile. Names are in the directory at
// (AT_FDCWD: full paths).
void rename_no_replace(int at, const std::string& from, const std::string& to, std::string_view shown) {
    if (::renameat2(at, from.c_str(), at, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) host::raise_errno(errno, to);
    if (::linkat(at, from.c_str(), at, to.c_str(), 0) == 0) {
        ::unlinkat(at, from.c_str(), 0);
        return;
    }
    if (errno == EEXIST) host::raise_errno(errno, to);
    struct stat st {};
    if (::fstatat(at, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) qt::raise_error(qt::err::kFileAlreadyExists, std::string(shown));
    if (::renameat(at, from.c_str(), at, to.c_str()) != 0) host::raise_errno(errno, to);
}

}  // namespace

void FileView::renamed_or_forgotten(int at, const std::string& from, const std::string& to, std::string_view shown) const {
    try {
        rename_no_replace(at, from, to, shown);
    } catch (const qt::BasicError&) {
        forget_listings();  // something stands at the new name that the listing did not hold
        throw;
    }
}

void FileView::rename_entry(const DirEntry& entry, const std::string& new_dos_name) {
    if (new_dos_name.empty() || names_a_device(new_dos_name) || !is_valid_83_name(new_dos_name))
        qt::raise_error(qt::err::kFileAlreadyExists, new_dos_name);
    const std::string dir = parent_of(entry.host_path);
    const int handle = kept_handle(dir);
    const InDirectory from = in_directory(handle, entry.host_path);
    const InDirectory to = in_directory(handle, host::join(dir, new_dos_name));
    struct stat st {};
    if (::fstatat(from.at, from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) qt::raise_error(qt::err::kFileNotFound, entry.name);
    if (find_entry(dir, new_dos_name)) qt::raise_error(qt::err::kFileAlreadyExists, new_dos_name);
    require_writable_directory(dir, kept_status(dir));
    renamed_or_forgotten(from.at, from.name, to.name, new_dos_name);
    if (S_ISDIR(st.st_mode)) return forget_listings();  // the paths below it have changed
    note_removed(entry.host_path);
    note_created(host::join(dir, new_dos_name));
}

void FileView::rename_entry_to_host_name(const DirEntry& entry, const std::string& new_host_name) {
    if (!is_usable_host_name(new_host_name)) qt::raise_error(qt::err::kFileAlreadyExists, new_host_name);
    const std::string dir = parent_of(entry.host_path);
    const int handle = kept_handle(dir);
    const InDirectory from = in_directory(handle, entry.host_path);
    const InDirectory to = in_directory(handle, host::join(dir, new_host_name));
    struct stat st {};
    if (::fstatat(from.at, from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) qt::raise_error(qt::err::kFileNotFound, entry.name);
    // Taken by a host name equal but for case, or by a DOS name: DOS would
    // find that file under the new name. (A long name is never cut to 8.3
    // here, so a file whose DOS name is the cut form does not stand in it.)
    if (const auto found = find_entry(dir, new_host_name);
        found && (equal_ignoring_case(found->host_name, new_host_name) || equal_ignoring_case(found->dos_name, new_host_name)))
        qt::raise_error(qt::err::kFileAlreadyExists, new_host_name);
    require_writable_directory(dir, kept_status(dir));
    renamed_or_forgotten(from.at, from.name, to.name, new_host_name);
    if (S_ISDIR(st.st_mode)) return forget_listings();  // the paths below it have changed
    note_removed(entry.host_path);
    note_created(host::join(dir, new_host_name));
}

ResolvedPath FileView::make_directory_in(const ResolvedPath& parent, const std::string& host_name) {
    const ResolvedPath path = resolve_host_name_in(parent, host_name);
    if (path.exists) {
        if (path.is_directory && !path.outside_link) return path;
        qt::raise_error(qt::err::kPathFileAccessError, dos_text(path));
    }
    require_writable_directory(parent.host_path, kept_status(parent.host_path));
    if (::mkdir(path.host_path.c_str(), 0777) != 0) {
        forget_listings();  // the host is not as the listing says
        host::raise_errno(errno, path.host_path);
    }
    note_created(path.host_path);
    return resolve_host_name_in(parent, host_name);  // with the DOS name it has now
}

void FileView::remove_file(std::string_view dos_path) {
    // A link is removed itself, wherever it leads.
    const ResolvedPath path = resolve(dos_path);
    if (!path.exists) qt::raise_error(qt::err::kFileNotFound, std::string(dos_path));
    if (path.is_directory && !path.outside_link) qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    const std::string host_path = path.host_path;
    struct stat st {};
    if (::lstat(host_path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !host::mode_writable(st))
        qt::raise_error(qt::err::kPermissionDenied, std::string(dos_path));
    require_writable_directory(parent_of(host_path));
    if (::unlink(host_path.c_str()) != 0) {
        forget_listings();  // the host is not as the listing says
        host::raise_errno(errno, host_path);
    }
    note_removed(host_path);
}

void FileView::rename_file(std::string_view from, std::string_view to) {
    const ResolvedPath source = resolve(from);
    if (!source.exists) qt::raise_error(qt::err::kFileNotFound, std::string(from));
    const ResolvedPath target = resolve(to);
    if (target.drive != source.drive) qt::raise_error(qt::err::kPathFileAccessError, std::string(to));
    if (target.exists || names_a_device(target.dos_path))
        qt::raise_error(qt::err::kFileAlreadyExists, std::string(to));
    require_writable_directory(parent_of(source.host_path));
    require_writable_directory(parent_of(target.host_path));
    renamed_or_forgotten(AT_FDCWD, source.host_path, target.host_path, to);
    if (source.is_directory) return forget_listings();  // the paths below it have changed
    note_removed(source.host_path);
    note_created(target.host_path);
}

void FileView::make_directory(std::string_view dos_path) {
    const ResolvedPath path = resolve(dos_path);
    if (path.exists || names_a_device(path.dos_path))
        qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    require_writable_directory(parent_of(path.host_path));
    if (::mkdir(path.host_path.c_str(), 0777) != 0) {
        forget_listings();  // the host is not as the listing says
        host::raise_errno(errno, path.host_path);
    }
    note_created(path.host_path);
}

void FileView::remove_directory(std::string_view dos_path) {
    const ResolvedPath path = resolve(dos_path);
    if (!path.exists || !path.is_directory) qt::raise_error(qt::err::kPathNotFound, std::string(dos_path));
    if (path.dos_path == "\\") qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    if (current_directory(path.drive) == path.dos_path) qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    struct stat st {};
    if (::lstat(path.host_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    if (!host_entries(path.host_path).empty()) qt::raise_error(qt::err::kPathFileAccessError, std::string(dos_path));
    require_writable_directory(parent_of(path.host_path));
    if (::rmdir(path.host_path.c_str()) != 0) {
        forget_listings();  // the host is not as the listing says
        host::raise_errno(errno, path.host_path);
    }
    forget_listings();  // its own listing, and any other path to it
}

namespace {

// "A:\SUB\MNT" for a host path inside a drive's directory, each component
// under its DOS name in its directory.
std::string drive_dos_path(const FileView& view, char drive, const std::string& root, const std::string& host_path) {
    std::string dos_path{drive, ':'};
    std::string dir = root;
    std::size_t at = root.size();
    while (at < host_path.size()) {
        if (host_path[at] == '/') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(host_path.find('/', at), host_path.size());
        const std::string name = host_path.substr(at, end - at);
        dos_path += "\\" + view.short_name(dir, name);
        dir = host::join(dir, name);
        at = end;
    }
    return dos_path.size() == 2 ? dos_path + "\\" : dos_path;
}

std::vector<std::string> drive_dos_paths(const FileView& view, char drive, const std::string& root,
                                         const std::vector<std::string>& host_paths) {
    std::vector<std::string> out;
    out.reserve(host_paths.size());
    for (const std::string& path : host_paths) out.push_back(drive_dos_path(view, drive, root, path));
    return out;
}

}  // namespace

qt::DriveOverlap FileView::drive_overlap(char drive) const {
    return qt::removable_overlap(m_config, drive, qt::running_installation());
}

FileView::DriveSurvey FileView::survey_drive(char drive) const {
    const std::string root = drive_host_root(drive);
    const host::TreeSurvey found = host::survey_tree(root);
    return {drive_dos_paths(*this, drive, root, found.mount_points), drive_dos_paths(*this, drive, root, found.unremovable)};
}

void FileView::empty_drive(char drive) {
    if (!drive_removable(drive)) qt::raise_error(qt::err::kPermissionDenied, std::string(1, drive) + ":");
    const std::string root = drive_host_root(drive);
    // The real path counts: "/.", "//" or a link to / are the host's root
    // as much as "/" is.
    if (root.empty() || host::is_host_root(root)) qt::raise_error(qt::err::kPermissionDenied, root);
    if (drive_overlap(drive)) qt::raise_error(qt::err::kPermissionDenied, std::string(1, drive) + ":");
    require_writable_directory(root);
    // The whole job is looked at before anything goes: a refusal never
    // leaves a drive half emptied.
    const DriveSurvey survey = survey_drive(drive);
    if (!survey.mount_points.empty()) qt::raise_error(qt::err::kPathFileAccessError, survey.mount_points.front());
    if (!survey.unremovable.empty()) qt::raise_error(qt::err::kPermissionDenied, survey.unremovable.front());
    forget_listings();
    const host::TreeRemoval removal = host::empty_tree(root);
    m_state.directories[static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(drive)) - 'A')].assign(1, '\\');
    save_state();
    if (!removal.mount_points.empty())
        qt::raise_error(qt::err::kPathFileAccessError, drive_dos_path(*this, drive, root, removal.mount_points.front()));
    if (!removal.left.empty())
        qt::raise_error(host::error_number(removal.first_errno), drive_dos_path(*this, drive, root, removal.left.front()));
}

}  // namespace dos
