// Listing, creating, renaming and removing files and directories through
// the DOS view. New names are the upper-case DOS names; nothing replaces a
// file that a call did not name.
#include <dirent.h>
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
#include "platform/dos/listing_cache.h"
#include "platform/dos/one_file_system.h"
#include "platform/devices/error.h"
#include "platform/devices/system_file.h"

namespace dos {

namespace {

std::string parent_of(const std::string& host_path) {
    const auto slash = host_path.rfind('/');
    return slash == 0 ? "/" : host_path.substr(0, slash);
}

// kept: the directory's status as the command's listing of it found it.
Result<void> require_writable_directory(const std::string& host_dir, const struct stat* kept = nullptr) {
    struct stat st {};
    if (kept) st = *kept;
    else if (::stat(host_dir.c_str(), &st) != 0) return host::errno_error(errno, host_dir);
    if (!host::mode_writable(st)) return Error{qt::err::kPermissionDenied, host_dir};
    return {};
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

// What a stream of a listing holds while it is taken: the dots made at
// once, then the places of the matching names in the directory's listing,
// sorted by DOS name; each entry is made from its name when it is taken,
// looked at in the directory read (a descriptor of its own, or by path).
struct EntryStream::State {
    State(const FileView& files, ResolvedPath directory, FileView::ListDetail detail)
        : view(files), dir(std::move(directory)), detail(detail), hidden(files.config().data_root) {}
    ~State() {
        if (fd >= 0) ::close(fd);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    bool status(const std::string& host_name, struct stat& st, bool follow) const {
        const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
        if (fd >= 0) return ::fstatat(fd, host_name.c_str(), &st, flags) == 0;
        return ::fstatat(AT_FDCWD, host::join(dir.host_path, host_name).c_str(), &st, flags) == 0;
    }
    const FileView& view;
    const ResolvedPath dir;
    const FileView::ListDetail detail;
    const HiddenMarks hidden;
    int fd = -1;
    std::vector<DirEntry> dots;
    std::vector<NamedEntry> read;  // the names, when the kept listing is not read in place
    const std::vector<NamedEntry>* names = nullptr;
    const DirectoryListing* typed = nullptr;  // the kept listing read in place, with the host's types
    std::vector<std::uint32_t> order;
    std::size_t taken = 0;
};

EntryStream::EntryStream(std::unique_ptr<State> state) : m_state(std::move(state)) {}
EntryStream::EntryStream(EntryStream&&) noexcept = default;
EntryStream& EntryStream::operator=(EntryStream&&) noexcept = default;
EntryStream::~EntryStream() = default;

std::size_t EntryStream::size() const { return m_state->dots.size() + m_state->order.size(); }

bool EntryStream::next(DirEntry& out) {
    State& s = *m_state;
    if (s.taken < s.dots.size()) {
        out = std::move(s.dots[s.taken++]);
        return true;
    }
    if (s.taken >= size()) return false;
    const std::uint32_t at = s.order[s.taken++ - s.dots.size()];
    const NamedEntry& named = (*s.names)[at];
    DirEntry entry;
    entry.host_path = host::join(s.dir.host_path, named.host_name);
    entry.name = named.dos_name;
    entry.host_name = named.host_name;
    if (s.detail == FileView::ListDetail::Names) {
        // Hidden by its dot, unless it is a link out of the drive
        // (listed as the link itself, without attributes).
        if (entry.host_name.front() == '.' && !s.view.leads_outside(s.dir.drive, entry.host_path))
            entry.attributes = attr::kHidden;
        s.hidden.apply(entry);
        out = std::move(entry);
        return true;
    }
    // A file or directory that the host says is one (no link) needs no
    // look at it for its kind.
    if (const unsigned char type = s.typed ? s.typed->type_at(at) : static_cast<unsigned char>(DT_UNKNOWN);
        s.detail == FileView::ListDetail::Kinds && (type == DT_REG || type == DT_DIR)) {
        if (type == DT_DIR) entry.attributes = attr::kDirectory;
        if (entry.host_name.front() == '.') entry.attributes |= attr::kHidden;
        s.hidden.apply(entry);
        out = std::move(entry);
        return true;
    }
    // The link itself first: only a link needs a second look.
    struct stat st {};
    bool known = s.status(entry.host_name, st, false);
    if (known && S_ISLNK(st.st_mode)) {
        if (s.view.leads_outside(s.dir.drive, entry.host_path)) {
            // Listed as the link itself: nothing is read from outside.
            entry.modified = st.st_mtime;
            entry.outside_link = true;
            known = false;
        } else if (struct stat target {}; s.status(entry.host_name, target, true)) {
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
    s.hidden.apply(entry);
    out = std::move(entry);
    return true;
}

Result<EntryStream> FileView::try_list_stream(std::string_view dos_directory, std::string_view pattern,
                                              ListDetail detail) const {
    const Result<ResolvedPath> resolved = try_resolve_directory(dos_directory.empty() ? std::string_view(".") : dos_directory);
    if (!resolved) return resolved.error();
    return try_list_stream_in(*resolved, pattern, detail);
}

Result<EntryStream> FileView::try_list_stream_in(const ResolvedPath& directory, std::string_view pattern,
                                                 ListDetail detail) const {
    if (directory.outside_link) return Error{qt::err::kPermissionDenied, directory.dos_path};
    if (!directory.exists || !directory.is_directory) return Error{qt::err::kPathNotFound, directory.dos_path};
    auto state = std::make_unique<EntryStream::State>(*this, directory, detail);
    const ResolvedPath& dir = state->dir;
    // The kept listing is read where it lies: a large directory is not
    // held twice. Its status and handle are the directory's as it was read.
    const Result<const std::vector<NamedEntry>*> names = try_host_entries_in_place(dir.host_path, state->read);
    if (!names) return names.error();
    state->names = *names;
    if (*names != &state->read && keeps_listings()) state->typed = m_listings->kept(dir.host_path);
    struct stat dir_st {};
    const struct stat* kept = kept_status(dir.host_path);
    const bool dir_known = kept ? (dir_st = *kept, true) : ::stat(dir.host_path.c_str(), &dir_st) == 0;
    // A directory that may not be entered is not listed; nor are sizes and
    // dates of one that may not be read made up.
    if (dir_known && (!host::mode_searchable(dir_st) || !host::mode_readable(dir_st)))
        return Error{qt::err::kPermissionDenied, dir.dos_path};
    // The dots first, then the entries sorted by DOS name.
    const std::string upper_pattern = to_upper(pattern);
    if (dir.dos_path != "\\") {
        for (const char* dot : {".", ".."}) {
            if (!matches_pattern(dot, upper_pattern)) continue;
            DirEntry e;
            e.name = e.host_name = dot;
            e.host_path = dot == std::string_view("..") ? parent_of(dir.host_path) : dir.host_path;
            e.attributes = attr::kDirectory;
            // "." is the directory listed; ".." its parent, as it stands.
            struct stat st {};
            if (dot == std::string_view(".") && dir_known) st = dir_st;
            else if (::stat(e.host_path.c_str(), &st) != 0) st.st_mtime = 0;
            e.modified = st.st_mtime;
            state->dots.push_back(std::move(e));
        }
    }
    const std::vector<NamedEntry>& all = **names;
    for (std::uint32_t i = 0; i < all.size(); ++i)
        if (!all[i].host_name.empty() && matches_pattern(all[i].dos_name, upper_pattern)) state->order.push_back(i);
    std::sort(state->order.begin(), state->order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return all[a].dos_name < all[b].dos_name; });
    // The entries are looked at in the directory read: through the
    // listing's handle (a copy, which no later listing takes away), else
    // one opened now.
    // A listing of kinds where the host gave them looks at few entries
    // (links), by path.
    if (detail == ListDetail::Full || (detail == ListDetail::Kinds && !state->typed)) {
        const int handle = kept_handle(dir.host_path);
        state->fd = handle >= 0 ? ::fcntl(handle, F_DUPFD_CLOEXEC, 0)
                                : ::open(dir.host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return EntryStream(std::move(state));
}

Result<std::vector<DirEntry>> FileView::try_list(std::string_view dos_directory, std::string_view pattern,
                                                 ListDetail detail) const {
    const Result<ResolvedPath> resolved = try_resolve_directory(dos_directory.empty() ? std::string_view(".") : dos_directory);
    if (!resolved) return resolved.error();
    return try_list_in(*resolved, pattern, detail);
}

Result<std::vector<DirEntry>> FileView::try_list_in(const ResolvedPath& dir, std::string_view pattern, ListDetail detail) const {
    Result<EntryStream> stream = try_list_stream_in(dir, pattern, detail);
    if (!stream) return stream.error();
    std::vector<DirEntry> entries(stream->size());
    for (DirEntry& entry : entries) stream->next(entry);
    return entries;
}

std::vector<DirEntry> FileView::list(std::string_view dos_directory, std::string_view pattern, ListDetail detail) const {
    return raised(try_list(dos_directory, pattern, detail));
}

Result<DirEntry> FileView::try_entry_of(const ResolvedPath& path) const {
    if (path.dos_path == "\\") {
        DirEntry root;
        root.name = "\\";
        root.host_path = path.host_path;
        root.attributes = attr::kDirectory;
        return root;
    }
    const std::string dir = parent_of(path.host_path);
    const std::string host_name = path.host_path.substr(dir.size() + (dir == "/" ? 0 : 1));
    const Result<std::optional<NamedEntry>> named = entry_with_host_name(dir, host_name);
    if (!named) return named.error();
    if (!*named) return Error{qt::err::kFileNotFound, path.dos_path};
    DirEntry entry = host::make_entry(dir, **named);
    HiddenMarks(m_config.data_root).apply(entry);
    return entry;
}

DirEntry FileView::entry_of(const ResolvedPath& path) const { return raised(try_entry_of(path)); }

Result<std::string> FileView::try_short_name(const std::string& host_directory, const std::string& host_name) const {
    const Result<std::optional<NamedEntry>> named = entry_with_host_name(host_directory, host_name);
    if (!named) return named.error();
    return *named ? (*named)->dos_name : std::string{};
}

std::string FileView::short_name(const std::string& host_directory, const std::string& host_name) const {
    return raised(try_short_name(host_directory, host_name));
}

bool FileView::exists(std::string_view dos_path) const {
    const Result<ResolvedPath> path = try_resolve(dos_path);
    return path && path->exists && !path->is_directory;
}

Result<std::string> FileView::try_existing_file(std::string_view dos_path) const {
    const Result<ResolvedPath> path = try_resolve(dos_path);
    if (!path) return path.error();
    if (!path->exists) return Error{qt::err::kFileNotFound, std::string(dos_path)};
    if (path->outside_link) return Error{qt::err::kPermissionDenied, std::string(dos_path)};
    if (path->is_directory) return Error{qt::err::kPathFileAccessError, std::string(dos_path)};
    return path->host_path;
}

std::string FileView::existing_file(std::string_view dos_path) const { return raised(try_existing_file(dos_path)); }

Result<std::string> FileView::try_writable_file(std::string_view dos_path) const {
    const Result<ResolvedPath> path = try_resolve(dos_path);
    if (!path) return path.error();
    return try_writable_file(*path, dos_path);
}

std::string FileView::writable_file(std::string_view dos_path) const { return raised(try_writable_file(dos_path)); }

Result<std::string> FileView::try_writable_file(const ResolvedPath& path, std::string_view dos_path) const {
    if (path.outside_link) return Error{qt::err::kPermissionDenied, std::string(dos_path)};
    if (path.is_directory) return Error{qt::err::kPathFileAccessError, std::string(dos_path)};
    if (path.exists) {
        struct stat st {};
        if (::stat(path.host_path.c_str(), &st) == 0 && !host::mode_writable(st))
            return Error{qt::err::kPermissionDenied, std::string(dos_path)};
        return path.host_path;
    }
    // PRN, NUL.TXT or CLOCK$ is the device, never a new host file.
    if (names_a_device(path.dos_path)) return Error{qt::err::kFileAlreadyExists, std::string(dos_path)};
    const Result<void> directory = require_writable_directory(parent_of(path.host_path), kept_status(parent_of(path.host_path)));
    if (!directory) return directory.error();
    return path.host_path;
}

std::string FileView::writable_file(const ResolvedPath& path, std::string_view dos_path) const {
    return raised(try_writable_file(path, dos_path));
}

std::string FileView::open_or_create(std::string_view dos_path) {
    const std::string host_path = writable_file(dos_path);
    // The record files and the screen image: never a FIFO or device (the
    // open would wait for ever), made for their owner only.
    ::close(qt::open_system_file_or_raise(host_path, O_RDWR | O_CREAT));
    note_created(host_path);
    return host_path;
}

Result<void> FileView::try_remove_entry(const DirEntry& entry) {
    const std::string dir = parent_of(entry.host_path);
    const InDirectory file = in_directory(kept_handle(dir), entry.host_path);
    struct stat st {};
    if (::fstatat(file.at, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Error{qt::err::kFileNotFound, entry.name};
    if (S_ISDIR(st.st_mode)) return Error{qt::err::kPathFileAccessError, entry.name};
    if (!S_ISLNK(st.st_mode) && !host::mode_writable(st)) return Error{qt::err::kPermissionDenied, entry.name};
    if (const Result<void> writable = require_writable_directory(dir, kept_status(dir)); !writable) return writable;
    if (::unlinkat(file.at, file.name.c_str(), 0) != 0) {
        const int host_errno = errno;
        forget_listings();  // the host is not as the listing says
        return host::errno_error(host_errno, entry.host_path);
    }
    note_removed(entry.host_path);
    return {};
}

void FileView::remove_entry(const DirEntry& entry) { raised(try_remove_entry(entry)); }

namespace {

// Renames a host file without replacing anything at the target: the kernel
// refuses a file that appeared meanwhile. Names are in the directory at
// (AT_FDCWD: full paths).
Result<void> rename_no_replace(int at, const std::string& from, const std::string& to, std::string_view shown) {
    if (::renameat2(at, from.c_str(), at, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return host::errno_error(errno, to);
    if (::linkat(at, from.c_str(), at, to.c_str(), 0) == 0) {
        ::unlinkat(at, from.c_str(), 0);
        return {};
    }
    if (errno == EEXIST) return host::errno_error(errno, to);
    struct stat st {};
    if (::fstatat(at, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return Error{qt::err::kFileAlreadyExists, std::string(shown)};
    if (::renameat(at, from.c_str(), at, to.c_str()) != 0) return host::errno_error(errno, to);
    return {};
}

}  // namespace

Result<void> FileView::renamed_or_forgotten(int at, const std::string& from, const std::string& to,
                                            std::string_view shown) const {
    Result<void> renamed = rename_no_replace(at, from, to, shown);
    if (!renamed) forget_listings();  // something stands at the new name that the listing did not hold
    return renamed;
}

Result<void> FileView::try_rename_entry(const DirEntry& entry, const std::string& new_dos_name) {
    if (new_dos_name.empty() || names_a_device(new_dos_name) || !is_valid_83_name(new_dos_name))
        return Error{qt::err::kFileAlreadyExists, new_dos_name};
    const std::string dir = parent_of(entry.host_path);
    const int handle = kept_handle(dir);
    const InDirectory from = in_directory(handle, entry.host_path);
    const InDirectory to = in_directory(handle, host::join(dir, new_dos_name));
    struct stat st {};
    if (::fstatat(from.at, from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Error{qt::err::kFileNotFound, entry.name};
    const Result<std::optional<NamedEntry>> taken = find_entry(dir, new_dos_name);
    if (!taken) return taken.error();
    if (*taken) return Error{qt::err::kFileAlreadyExists, new_dos_name};
    if (const Result<void> writable = require_writable_directory(dir, kept_status(dir)); !writable) return writable;
    if (const Result<void> renamed = renamed_or_forgotten(from.at, from.name, to.name, new_dos_name); !renamed) return renamed;
    if (S_ISDIR(st.st_mode)) {
        forget_listings();  // the paths below it have changed
        return {};
    }
    note_removed(entry.host_path);
    note_created(host::join(dir, new_dos_name));
    return {};
}

void FileView::rename_entry(const DirEntry& entry, const std::string& new_dos_name) {
    raised(try_rename_entry(entry, new_dos_name));
}

Result<void> FileView::try_rename_entry_to_host_name(const DirEntry& entry, const std::string& new_host_name) {
    if (!is_usable_host_name(new_host_name)) return Error{qt::err::kFileAlreadyExists, new_host_name};
    const std::string dir = parent_of(entry.host_path);
    const int handle = kept_handle(dir);
    const InDirectory from = in_directory(handle, entry.host_path);
    const InDirectory to = in_directory(handle, host::join(dir, new_host_name));
    struct stat st {};
    if (::fstatat(from.at, from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Error{qt::err::kFileNotFound, entry.name};
    // Taken by a host name equal but for case, or by a DOS name: DOS would
    // find that file under the new name. (A long name is never cut to 8.3
    // here, so a file whose DOS name is the cut form does not stand in it.)
    const Result<std::optional<NamedEntry>> looked = find_entry(dir, new_host_name);
    if (!looked) return looked.error();
    if (const std::optional<NamedEntry>& found = *looked;
        found && (equal_ignoring_case(found->host_name, new_host_name) || equal_ignoring_case(found->dos_name, new_host_name)))
        return Error{qt::err::kFileAlreadyExists, new_host_name};
    if (const Result<void> writable = require_writable_directory(dir, kept_status(dir)); !writable) return writable;
    if (const Result<void> renamed = renamed_or_forgotten(from.at, from.name, to.name, new_host_name); !renamed) return renamed;
    if (S_ISDIR(st.st_mode)) {
        forget_listings();  // the paths below it have changed
        return {};
    }
    note_removed(entry.host_path);
    note_created(host::join(dir, new_host_name));
    return {};
}

void FileView::rename_entry_to_host_name(const DirEntry& entry, const std::string& new_host_name) {
    raised(try_rename_entry_to_host_name(entry, new_host_name));
}

Result<ResolvedPath> FileView::try_make_directory_in(const ResolvedPath& parent, const std::string& host_name) {
    const Result<ResolvedPath> path = try_resolve_host_name_in(parent, host_name);
    if (!path) return path;
    if (path->exists) {
        if (path->is_directory && !path->outside_link) return path;
        return Error{qt::err::kPathFileAccessError, dos_text(*path)};
    }
    if (const Result<void> writable = require_writable_directory(parent.host_path, kept_status(parent.host_path)); !writable)
        return writable.error();
    // Made in the parent as its listing holds it, and held open itself:
    // the command's files go into the directory made, and it is known to
    // be empty without being read.
    const int at = kept_handle(parent.host_path);
    const std::string& made = path->host_path;
    const char* const name = at >= 0 ? made.c_str() + made.rfind('/') + 1 : made.c_str();
    if (::mkdirat(at >= 0 ? at : AT_FDCWD, name, 0777) != 0) {
        const int host_errno = errno;
        forget_listings();  // the host is not as the listing says
        return host::errno_error(host_errno, made);
    }
    note_created(made);
    if (keeps_listings()) {
        const int handle = ::openat(at >= 0 ? at : AT_FDCWD, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (handle >= 0 && ::fstat(handle, &st) == 0) {
            // A new directory has its parent's default ACL, or none.
            const DirectoryListing* above = m_listings->kept(parent.host_path);
            m_listings->made_empty(made, handle, st, above ? above->default_acl(parent.host_path) : std::nullopt);
            // The directory opened is the one made (no link stands there):
            // it is resolved with the DOS name the parent's listing gives it.
            const Result<std::optional<NamedEntry>> named = entry_with_host_name(parent.host_path, host_name);
            if (named && *named) {
                ResolvedPath resolved;
                resolved.drive = parent.drive;
                resolved.dos_path = (parent.dos_path == "\\" ? "\\" : parent.dos_path + "\\") + (*named)->dos_name;
                resolved.host_path = made;
                resolved.exists = true;
                resolved.is_directory = true;
                return resolved;
            }
        } else if (handle >= 0) {
            ::close(handle);
        }
    }
    return try_resolve_host_name_in(parent, host_name);  // with the DOS name it has now
}

ResolvedPath FileView::make_directory_in(const ResolvedPath& parent, const std::string& host_name) {
    return raised(try_make_directory_in(parent, host_name));
}

Result<void> FileView::try_remove_file(std::string_view dos_path) {
    // A link is removed itself, wherever it leads.
    const Result<ResolvedPath> resolved = try_resolve(dos_path);
    if (!resolved) return resolved.error();
    const ResolvedPath& path = *resolved;
    if (!path.exists) return Error{qt::err::kFileNotFound, std::string(dos_path)};
    if (path.is_directory && !path.outside_link) return Error{qt::err::kPathFileAccessError, std::string(dos_path)};
    const std::string& host_path = path.host_path;
    struct stat st {};
    if (::lstat(host_path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !host::mode_writable(st))
        return Error{qt::err::kPermissionDenied, std::string(dos_path)};
    if (const Result<void> writable = require_writable_directory(parent_of(host_path)); !writable) return writable;
    if (::unlink(host_path.c_str()) != 0) {
        const int host_errno = errno;
        forget_listings();  // the host is not as the listing says
        return host::errno_error(host_errno, host_path);
    }
    note_removed(host_path);
    return {};
}

void FileView::remove_file(std::string_view dos_path) { raised(try_remove_file(dos_path)); }

Result<void> FileView::try_rename_file(std::string_view from, std::string_view to) {
    const Result<ResolvedPath> source = try_resolve(from);
    if (!source) return source.error();
    if (!source->exists) return Error{qt::err::kFileNotFound, std::string(from)};
    const Result<ResolvedPath> target = try_resolve(to);
    if (!target) return target.error();
    if (target->drive != source->drive) return Error{qt::err::kPathFileAccessError, std::string(to)};
    if (target->exists || names_a_device(target->dos_path)) return Error{qt::err::kFileAlreadyExists, std::string(to)};
    if (const Result<void> writable = require_writable_directory(parent_of(source->host_path)); !writable) return writable;
    if (const Result<void> writable = require_writable_directory(parent_of(target->host_path)); !writable) return writable;
    if (const Result<void> renamed = renamed_or_forgotten(AT_FDCWD, source->host_path, target->host_path, to); !renamed)
        return renamed;
    if (source->is_directory) {
        forget_listings();  // the paths below it have changed
        return {};
    }
    note_removed(source->host_path);
    note_created(target->host_path);
    return {};
}

void FileView::rename_file(std::string_view from, std::string_view to) { raised(try_rename_file(from, to)); }

Result<void> FileView::try_make_directory(std::string_view dos_path) {
    const Result<ResolvedPath> path = try_resolve(dos_path);
    if (!path) return path.error();
    if (path->exists || names_a_device(path->dos_path)) return Error{qt::err::kPathFileAccessError, std::string(dos_path)};
    if (const Result<void> writable = require_writable_directory(parent_of(path->host_path)); !writable) return writable;
    if (::mkdir(path->host_path.c_str(), 0777) != 0) {
        const int host_errno = errno;
        forget_listings();  // the host is not as the listing says
        return host::errno_error(host_errno, path->host_path);
    }
    note_created(path->host_path);
    return {};
}

void FileView::make_directory(std::string_view dos_path) { raised(try_make_directory(dos_path)); }

Result<void> FileView::try_remove_directory(std::string_view dos_path) {
    const Result<ResolvedPath> resolved = try_resolve(dos_path);
    if (!resolved) return resolved.error();
    const ResolvedPath& path = *resolved;
    const Error refused{qt::err::kPathFileAccessError, std::string(dos_path)};
    if (!path.exists || !path.is_directory) return Error{qt::err::kPathNotFound, std::string(dos_path)};
    if (path.dos_path == "\\") return refused;
    const Result<std::string> current = try_current_directory(path.drive);
    if (!current) return current.error();
    if (*current == path.dos_path) return refused;
    struct stat st {};
    if (::lstat(path.host_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return refused;
    const Result<std::vector<NamedEntry>> inside = try_host_entries(path.host_path);
    if (!inside) return inside.error();
    if (!inside->empty()) return refused;
    if (const Result<void> writable = require_writable_directory(parent_of(path.host_path)); !writable) return writable;
    if (::rmdir(path.host_path.c_str()) != 0) {
        const int host_errno = errno;
        forget_listings();  // the host is not as the listing says
        return host::errno_error(host_errno, path.host_path);
    }
    forget_listings();  // its own listing, and any other path to it
    return {};
}

void FileView::remove_directory(std::string_view dos_path) { raised(try_remove_directory(dos_path)); }

namespace {

// "A:\SUB\MNT" for a host path inside a drive's directory, each component
// under its DOS name in its directory.
Result<std::string> drive_dos_path(const FileView& view, char drive, const std::string& root, const std::string& host_path) {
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
        const Result<std::string> short_name = view.try_short_name(dir, name);
        if (!short_name) return short_name;
        dos_path += "\\" + *short_name;
        dir = host::join(dir, name);
        at = end;
    }
    return dos_path.size() == 2 ? dos_path + "\\" : dos_path;
}

Result<std::vector<std::string>> drive_dos_paths(const FileView& view, char drive, const std::string& root,
                                                 const std::vector<std::string>& host_paths) {
    std::vector<std::string> out;
    out.reserve(host_paths.size());
    for (const std::string& path : host_paths) {
        Result<std::string> dos_path = drive_dos_path(view, drive, root, path);
        if (!dos_path) return dos_path.error();
        out.push_back(std::move(*dos_path));
    }
    return out;
}

}  // namespace

qt::DriveOverlap FileView::drive_overlap(char drive) const {
    return qt::removable_overlap(m_config, drive, qt::running_installation());
}

Result<FileView::DriveSurvey> FileView::try_survey_drive(char drive) const {
    const Result<std::string> root = try_drive_host_root(drive);
    if (!root) return root.error();
    const host::TreeSurvey found = host::survey_tree(*root);
    Result<std::vector<std::string>> mount_points = drive_dos_paths(*this, drive, *root, found.mount_points);
    if (!mount_points) return mount_points.error();
    Result<std::vector<std::string>> unremovable = drive_dos_paths(*this, drive, *root, found.unremovable);
    if (!unremovable) return unremovable.error();
    return DriveSurvey{std::move(*mount_points), std::move(*unremovable)};
}

FileView::DriveSurvey FileView::survey_drive(char drive) const { return raised(try_survey_drive(drive)); }

Result<void> FileView::try_empty_drive(char drive) {
    const Error refused{qt::err::kPermissionDenied, std::string(1, drive) + ":"};
    if (!drive_removable(drive)) return refused;
    const Result<std::string> found_root = try_drive_host_root(drive);
    if (!found_root) return found_root.error();
    const std::string& root = *found_root;
    // The real path counts: "/.", "//" or a link to / are the host's root
    // as much as "/" is.
    if (root.empty() || host::is_host_root(root)) return Error{qt::err::kPermissionDenied, root};
    if (drive_overlap(drive)) return refused;
    if (const Result<void> writable = require_writable_directory(root); !writable) return writable;
    // The whole job is looked at before anything goes: a refusal never
    // leaves a drive half emptied.
    const Result<DriveSurvey> survey = try_survey_drive(drive);
    if (!survey) return survey.error();
    if (!survey->mount_points.empty()) return Error{qt::err::kPathFileAccessError, survey->mount_points.front()};
    if (!survey->unremovable.empty()) return Error{qt::err::kPermissionDenied, survey->unremovable.front()};
    forget_listings();
    const host::TreeRemoval removal = host::empty_tree(root);
    m_state.directories[static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(drive)) - 'A')].assign(1, '\\');
    save_state();
    if (!removal.mount_points.empty()) {
        const Result<std::string> shown = drive_dos_path(*this, drive, root, removal.mount_points.front());
        return shown ? Error{qt::err::kPathFileAccessError, *shown} : shown.error();
    }
    if (!removal.left.empty()) {
        const Result<std::string> shown = drive_dos_path(*this, drive, root, removal.left.front());
        return shown ? Error{host::error_number(removal.first_errno), *shown} : shown.error();
    }
    return {};
}

void FileView::empty_drive(char drive) { raised(try_empty_drive(drive)); }

}  // namespace dos
