// The DOS file view: drives, the current drive and directories kept in the
// session's shared state, and DOS paths resolved component by component,
// case-insensitively, onto host paths.
#include "platform/dos/file_view.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_dir.h"
#include "platform/dos/listing_cache.h"
#include "platform/devices/error.h"

namespace dos {

namespace {

// Turns typed DOS paths into host paths and keeps the current drive and directories they are
// relative to. The try_ calls do the work and return a Result; their namesakes pass it through
// raised(). A typed path enters try_resolve, which starts from checked_directory when it is
// relative, folds the dots and lets resolve_parts walk the host tree; try_resolve_directory and
// try_parse_file_spec build on that. m_state is a working copy of the session record: the
// constructor loads it, and each setter here writes it back through save_state, so a change to
// m_state needs that call to reach the record.
int drive_index(char letter) {
    // The cast to unsigned char is needed because toupper is undefined for a negative char.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // 'c' gives 2 and 'I' gives -1. A caller has to rule out -1 before it indexes the drive
    // tables.
    return upper >= 'A' && upper <= 'H' ? upper - 'A' : -1;
}

std::vector<std::string> split_components(std::string_view path) { return split_nonempty(path, '\\'); }

// {"DOS", "BIN"} gives "\DOS\BIN" and no parts give "\". The root is thus the one result that ends
// in a backslash, which code appending a name has to allow for.
std::string join_dos(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += "\\" + p;
    return out.empty() ? "\\" : out;
}

// stat follows links, so a link to a directory counts as one. A failure of any kind reads as "not
// a directory".
bool is_directory(const std::string& host_path) {
    struct stat st {};
    return ::stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileView::FileView(const qt::Config& config, DosStateRecord& session_state)
    : m_config(config), m_session_state(session_state), m_aliases(config.data_root) {
    // Set before the record is read: when there is no record to read, this state is what
    // reload_state saves as the first one.
    m_state.drive = config.home_drive;
    reload_state();
}

// --- the session state ---------------------------------------------------

void FileView::reload_state() {
    // A successful read replaces the whole of m_state; a failed one leaves it alone and writes it
    // out instead.
    if (std::optional<DosState> read = read_dos_state(m_session_state))
        m_state = std::move(*read);
    else
        save_state();
}

void FileView::save_state() { write_dos_state(m_session_state, m_state); }

// Gives one "drive=" line and then a line for each letter from A to H, such as "C=\DOS", the form
// set_state_text reads back.
std::string FileView::state_text() const {
    std::ostringstream out;
    out << "drive=" << m_state.drive << "\n";
    for (int i = 0; i < 8; ++i)
        out << static_cast<char>('A' + i) << "=" << m_state.directories[static_cast<std::size_t>(i)] << "\n";
    return out.str();
}

// Takes each line on its own merits: "drive=c" selects C, "C=\DOS" sets entry 2, and "Z=\X" or a
// line without "=" is passed over, leaving the old value. Whether the drive is mapped or the
// directory exists is not checked here; checked_directory deals with that on use.
void FileView::set_state_text(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "drive" && value.size() == 1 && drive_index(value[0]) >= 0) {
            m_state.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
        } else if (key.size() == 1 && drive_index(key[0]) >= 0 && whole_dos_path(value) &&
                   value.size() < kDosDirectoryBytes) {
            m_state.directories[static_cast<std::size_t>(drive_index(key[0]))] = value;
        }
    }
    save_state();
}

// --- drives ---------------------------------------------------------------

bool FileView::drive_mapped(char drive) const {
    // Tells only that the configuration gives the drive a directory. Whether that directory is
    // there is for try_drive_host_root to find out.
    const int i = drive_index(drive);
    return i >= 0 && !m_config.drives[static_cast<std::size_t>(i)].host_directory.empty();
}

bool FileView::drive_removable(char drive) const {
    const int i = drive_index(drive);
    return i >= 0 && m_config.drives[static_cast<std::size_t>(i)].removable;
}

// The two failures differ: a drive with no mapping is an unavailable device, while a mapped drive
// whose host directory is missing is a disk that is not ready.
Result<std::string> FileView::try_drive_host_root(char drive) const {
    if (!drive_mapped(drive)) return Error{qt::err::kDeviceUnavailable, std::string(1, drive) + ":"};
    // drive_mapped has already ruled out -1, so the index is valid. Trailing slashes then go,
    // "/srv/c//" becoming "/srv/c", but a lone "/" is kept.
    std::string root = m_config.drives[static_cast<std::size_t>(drive_index(drive))].host_directory;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (!is_directory(root)) return Error{qt::err::kDiskNotReady, std::string(1, drive) + ":"};
    return root;
}

std::string FileView::drive_host_root(char drive) const { return raised(try_drive_host_root(drive)); }

int FileView::current_drive_number() const { return current_drive() - 'A'; }

char FileView::current_drive() const { return m_state.drive; }

Result<void> FileView::try_set_current_drive(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // Checked before anything is changed, so a failed switch leaves both m_state and the record as
    // they were.
    if (const Result<std::string> root = try_drive_host_root(upper); !root) return root.error();
    m_state.drive = upper;
    save_state();
    return {};
}

void FileView::set_current_drive(char letter) { raised(try_set_current_drive(letter)); }

// The typed letter is returned unchecked, so "Z:X" gives 'Z' even though there is no such drive.
char FileView::drive_of(std::string_view dos_path) const {
    const char typed = split_drive(dos_path).drive;
    return typed ? typed : current_drive();
}

// The current directory of a drive as it stands on the host now: a
// directory that has vanished gives way to its nearest existing parent.
// The directory kept stays as it was until the next CD on the drive.
Result<std::string> FileView::checked_directory(char drive) const {
    const int i = drive_index(drive);
    if (i < 0) return Error{qt::err::kDeviceUnavailable, std::string(1, drive) + ":"};
    const Result<std::string> root = try_drive_host_root(drive);
    if (!root) return root.error();
    std::string host = *root;
    std::vector<std::string> kept;
    // With "\A\B\C" kept and B gone, the walk stops at B and the answer is "\A".
    for (const std::string& part : split_components(m_state.directories[static_cast<std::size_t>(i)])) {
        // A directory that cannot be read is gone as much as a missing one.
        const std::optional<host::NamedEntry> found = find_entry(host, part).value_or({});
        if (!found || !is_directory(host::join(host, found->host_name))) {
            // An empty kept means the first component is the one missing. With the guard on,
            // losing this directory is an error; falling back would quietly make relative names
            // land in the root of the home drive.
            if (kept.empty() && m_guard_install && drive == m_config.home_drive && part == "QUINTREL")
                return Error{qt::err::kPathNotFound, std::string(1, drive) + ":\\QUINTREL"};
            break;
        }
        host = host::join(host, found->host_name);
        // The name comes from the host entry, so the result shows the directory as it is listed
        // now and not as it was stored.
        kept.push_back(found->dos_name);
    }
    return join_dos(kept);
}

// True for a path directly inside the directory: "/c/QUINTREL/X" is cut at its last slash and
// compared with "/c/QUINTREL". Something one level deeper has a longer parent and gives false.
bool FileView::in_install_directory(const std::string& host_path) const {
    const std::string::size_type slash = host_path.rfind('/');
    if (slash == std::string::npos) return false;
    const Result<ResolvedPath> install = try_resolve(std::string(1, m_config.home_drive) + ":\\QUINTREL");
    return install && install->exists && install->is_directory && host_path.compare(0, slash, install->host_path) == 0 &&
           install->host_path.size() == slash;
}

Result<std::string> FileView::try_current_directory(char drive) const {
    // 0 stands for the current drive, matching what split_drive gives when no letter was typed.
    return checked_directory(drive == 0 ? current_drive() : static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
}

std::string FileView::current_directory(char drive) const { return raised(try_current_directory(drive)); }

Result<std::string> FileView::try_current_path() const {
    const char d = current_drive();
    const Result<std::string> directory = try_current_directory(d);
    if (!directory) return directory.error();
    return std::string(1, d) + ":" + *directory;
}

std::string FileView::current_path() const { return raised(try_current_path()); }

// Resolving "." goes through checked_directory, so a vanished directory yields its nearest
// existing parent here too. Raises when the directory may not be entered.
std::string FileView::current_host_directory() const { return resolve_directory(".").host_path; }

Result<void> FileView::try_change_directory(std::string_view dos_path) {
    const Result<ResolvedPath> target = try_resolve_directory(dos_path);
    if (!target) return target.error();
    // The limit applies to the resolved path, not to the typed text, so a short relative name can
    // still fail under a deep directory.
    if (target->dos_path.size() >= kDosDirectoryBytes) return Error{qt::err::kPathNotFound, std::string(dos_path)};
    // The entry changed is that of the path's own drive. "B:\X" typed while on C moves B's
    // directory and leaves C current.
    m_state.directories[static_cast<std::size_t>(drive_index(target->drive))] = target->dos_path;
    save_state();
    return {};
}

void FileView::change_directory(std::string_view dos_path) { raised(try_change_directory(dos_path)); }

// --- paths ------------------------------------------------------------------

bool FileView::leads_outside(char drive, const std::string& host_path) const {
    // lstat looks at the link itself; anything that is not a link is inside. Just the last
    // component is examined, so a caller has to ask at each step of a walk, as resolve_parts does.
    struct stat st {};
    if (::lstat(host_path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    const int i = drive_index(drive);
    if (i >= 0 && m_config.drives[static_cast<std::size_t>(i)].follow_links) return false;
    char* real = ::realpath(host_path.c_str(), nullptr);
    if (!real) return false;  // a link that leads nowhere opens nothing
    const std::string target = real;
    std::free(real);
    // A target under any mapped drive counts as inside, not just one under the drive asked about.
    // Drives with no directory, or with one that cannot be resolved, are skipped.
    for (const qt::DriveMapping& mapping : m_config.drives) {
        if (mapping.host_directory.empty()) continue;
        char* root = ::realpath(mapping.host_directory.c_str(), nullptr);
        if (!root) continue;
        std::string r = root;
        std::free(root);
        // The closing slash keeps a root from matching a sibling that begins alike: "/srv/c/" is
        // no prefix of "/srv/c2/x". The slash added to target below lets a link to the root itself
        // match.
        if (r.back() != '/') r.push_back('/');
        if (target + "/" == r || target.rfind(r, 0) == 0) return false;
    }
    return true;
}

// Expects components with "." and ".." already folded away. Each is looked up in the directory
// reached so far, and no components at all give the drive's root.
Result<ResolvedPath> FileView::resolve_parts(char drive, const std::vector<std::string>& parts, bool last_may_be_missing) const {
    ResolvedPath result;
    result.drive = drive;
    const Result<std::string> root = try_drive_host_root(drive);
    if (!root) return root.error();
    std::string host = *root;
    std::vector<std::string> dos;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const Result<std::optional<NamedEntry>> looked = find_entry(host, parts[i]);
        // A directory that cannot be searched is reported as that failure, not mistaken for a
        // missing name that could be created.
        if (!looked) return looked.error();
        const std::optional<NamedEntry>& found = *looked;
        const std::string path = found ? host::join(host, found->host_name) : std::string{};
        if (found && leads_outside(drive, path)) {
            // Nothing past a link out of the drives is reached.
            if (!last) return Error{qt::err::kPermissionDenied, parts[i]};
            // As the last component the link may be named: the result describes it and sets
            // outside_link, and the caller decides whether to refuse it.
            dos.push_back(found->dos_name);
            result.dos_path = join_dos(dos);
            result.host_path = path;
            result.exists = true;
            result.is_directory = is_directory(path);
            result.outside_link = true;
            return result;
        }
        // A component in the middle must be a directory. For "\A.TXT\B" with A.TXT a file, this
        // fails and the path is reported as not found.
        if (found && (last || is_directory(path))) {
            host = path;
            dos.push_back(found->dos_name);
            continue;
        }
        if (!last || !last_may_be_missing) return Error{qt::err::kPathNotFound, parts[i]};
        const std::string name = normalize_dos_name(parts[i]);
        if (name.empty()) return Error{qt::err::kBadFileName, parts[i]};
        // The root already ends in a backslash, so a new name gives "\NEW.TXT" there and
        // "\DOS\NEW.TXT" under "\DOS".
        result.dos_path = join_dos(dos) == "\\" ? "\\" + name : join_dos(dos) + "\\" + name;
        // The host path of a missing file uses the normalized DOS name, so a file created from
        // this result carries that name on the host.
        result.host_path = host::join(host, name);
        return result;
    }
    result.dos_path = join_dos(dos);
    result.host_path = host;
    result.exists = true;
    result.is_directory = is_directory(host);
    return result;
}

Result<ResolvedPath> FileView::try_resolve_in(const ResolvedPath& directory, const std::string& name) const {
    // Spares the walk from the root: one lookup in a directory already resolved is enough for a
    // plain name.
    const std::string prefix = directory.dos_path == "\\" ? "\\" : directory.dos_path + "\\";
    // Whatever is not a plain name in a usable directory takes the full route, which folds dots
    // and reports the proper error. ".." in "\DOS" becomes "C:\DOS\.." there and resolves to the
    // root.
    if (!directory.exists || !directory.is_directory || directory.outside_link || name.empty() || name == "." ||
        name == ".." || name.find_first_of("\\/:") != std::string::npos)
        return try_resolve(std::string(1, directory.drive) + ":" + prefix + name);
    ResolvedPath result;
    result.drive = directory.drive;
    const Result<std::optional<NamedEntry>> looked = find_entry(directory.host_path, name);
    if (!looked) return looked.error();
    if (const std::optional<NamedEntry>& found = *looked) {
        result.dos_path = prefix + found->dos_name;
        result.host_path = host::join(directory.host_path, found->host_name);
        result.exists = true;
        result.outside_link = leads_outside(directory.drive, result.host_path);
        result.is_directory = is_directory(result.host_path);
        return result;
    }
    const std::string dos_name = normalize_dos_name(name);
    if (dos_name.empty()) return Error{qt::err::kBadFileName, name};
    result.dos_path = prefix + dos_name;
    result.host_path = host::join(directory.host_path, dos_name);
    return result;
}

// Matches the exact host name where try_resolve_in looks up a DOS name. It falls back to that
// lookup when the directory is not usable.
Result<ResolvedPath> FileView::try_resolve_host_name_in(const ResolvedPath& directory, const std::string& host_name) const {
    if (!is_usable_host_name(host_name)) return Error{qt::err::kBadFileName, host_name};
    if (!directory.exists || !directory.is_directory || directory.outside_link) return try_resolve_in(directory, host_name);
    const std::string prefix = directory.dos_path == "\\" ? "\\" : directory.dos_path + "\\";
    ResolvedPath result;
    result.drive = directory.drive;
    // Set the same way whether or not the entry exists, so a new file keeps the given host name
    // rather than a DOS form of it.
    result.host_path = host::join(directory.host_path, host_name);
    const Result<std::optional<NamedEntry>> looked = entry_with_host_name(directory.host_path, host_name);
    if (!looked) return looked.error();
    if (const std::optional<NamedEntry>& found = *looked) {
        result.dos_path = prefix + found->dos_name;
        result.exists = true;
        result.outside_link = leads_outside(directory.drive, result.host_path);
        result.is_directory = is_directory(result.host_path);
        return result;
    }
    // Its DOS name is known once it is made; until then messages show the
    // name as DOS would cut it, or the host name where DOS cannot.
    const std::string dos_name = normalize_dos_name(host_name);
    result.dos_path = prefix + (dos_name.empty() ? host_name : dos_name);
    return result;
}

ResolvedPath FileView::resolve_host_name_in(const ResolvedPath& directory, const std::string& host_name) const {
    return raised(try_resolve_host_name_in(directory, host_name));
}

ResolvedPath FileView::resolve_in(const ResolvedPath& directory, const std::string& name) const {
    return raised(try_resolve_in(directory, name));
}

Result<ResolvedPath> FileView::try_resolve(std::string_view dos_path) const {
    const DrivePath typed = split_drive(dos_path);
    const std::string_view rest = typed.path;
    const char drive = typed.drive ? typed.drive : current_drive();
    if (drive_index(drive) < 0) return Error{qt::err::kDeviceUnavailable, std::string(dos_path)};
    if (rest.find('/') != std::string_view::npos) return Error{qt::err::kBadFileName, std::string(dos_path)};
    std::vector<std::string> parts;
    // Without a leading backslash the path starts at the current directory of its drive, and so
    // "B:X" uses B's directory even while C is current.
    if (rest.empty() || rest[0] != '\\') {
        const Result<std::string> current = checked_directory(drive);
        if (!current) return current.error();
        parts = split_components(*current);
    } else if (const Result<std::string> root = try_drive_host_root(drive); !root) {
        return root.error();
    }
    for (const std::string& part : split_components(rest)) {
        if (part == ".") continue;
        // Dots are folded as text before the host is looked at: "\NOPE\..\X" resolves even if NOPE
        // does not exist. ".." at the root stays at the root.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // The last name may be missing so that callers can resolve a file they are about to create;
    // they have to look at exists.
    return resolve_parts(drive, parts, true);
}

ResolvedPath FileView::resolve(std::string_view dos_path) const { return raised(try_resolve(dos_path)); }

Result<ResolvedPath> FileView::try_resolve_directory(std::string_view dos_path) const {
    // error_number() is 0 on success, so the comparison that follows can come before the test for
    // failure.
    Result<ResolvedPath> resolved = try_resolve(dos_path);
    // A name DOS refuses is no directory that exists.
    if (resolved.error_number() == qt::err::kBadFileName) return Error{qt::err::kPathNotFound, std::string(dos_path)};
    if (!resolved) return resolved;
    const ResolvedPath& path = *resolved;
    if (path.outside_link) return Error{qt::err::kPermissionDenied, std::string(dos_path)};
    if (!path.exists || !path.is_directory) return Error{qt::err::kPathNotFound, std::string(dos_path)};
    // A directory that may not be entered is no current directory.
    struct stat st {};
    // A stat that fails here is let through; only a mode known to forbid entry is refused.
    if (::stat(path.host_path.c_str(), &st) == 0 && !host::mode_searchable(st))
        return Error{qt::err::kPermissionDenied, std::string(dos_path)};
    return resolved;
}

ResolvedPath FileView::resolve_directory(std::string_view dos_path) const {
    return raised(try_resolve_directory(dos_path));
}

std::string FileView::dos_text(const ResolvedPath& path) { return std::string(1, path.drive) + ":" + path.dos_path; }

// Splits at the last backslash or colon: "C:\DOS\*.COM" gives directory C:\DOS and pattern
// "*.COM". The directory is resolved before the name is judged, so a bad directory is the error
// reported first.
Result<FileSpec> FileView::try_parse_file_spec(std::string_view filespec) const {
    FileSpec out;
    const auto cut = filespec.find_last_of("\\:");
    std::string_view dir_part = cut == std::string_view::npos ? std::string_view{} : filespec.substr(0, cut + 1);
    std::string_view name_part = cut == std::string_view::npos ? filespec : filespec.substr(cut + 1);
    out.typed_prefix = std::string(dir_part);
    // These name a directory, not a file, so the whole text becomes the directory part and the
    // pattern is left to be "*.*".
    if (name_part == "." || name_part == "..") {
        dir_part = filespec;
        name_part = {};
    }
    // "C:\DOS\" means C:\DOS; "C:\" and "C:" mean the root and the current directory.
    std::string dir_text(dir_part);
    // The length test keeps a lone "\" whole, and the colon test does the same for "C:\";
    // stripping either would turn the root into something else.
    if (dir_text.size() > 1 && dir_text.back() == '\\' && dir_text[dir_text.size() - 2] != ':') dir_text.pop_back();
    if (dir_text.empty()) dir_text.assign(1, '.');
    else if (dir_text.size() == 2 && dir_text[1] == ':') dir_text += ".";
    Result<ResolvedPath> directory = try_resolve_directory(dir_text);
    if (!directory) return directory.error();
    out.directory = std::move(*directory);
    if (name_part.empty()) {
        out.pattern = "*.*";
        // An empty filespec also lists everything, but it did not name a directory, and the flag
        // keeps the two apart.
        out.names_directory = !filespec.empty();
        return out;
    }
    // A name without wildcards may be a directory, an existing file or nothing yet. The last case
    // falls through and becomes a pattern for a name that is not there.
    if (!has_wildcards(name_part)) {
        const Result<ResolvedPath> resolved = try_resolve(std::string(dir_part) + std::string(name_part));
        if (!resolved) return resolved.error();
        const ResolvedPath& whole = *resolved;
        if (whole.outside_link && whole.is_directory) return Error{qt::err::kPermissionDenied, std::string(filespec)};
        if (whole.exists && whole.is_directory) {
            out.directory = whole;
            out.pattern = "*.*";
            out.names_directory = true;
            // "\DOS" naming a directory lists its contents, so the prefix becomes "\DOS\" and can
            // stand before each name found.
            out.typed_prefix = std::string(filespec) + "\\";
            return out;
        }
        if (whole.exists) {
            // A host name typed in full (not 8.3) matches its entry's DOS name.
            const Result<DirEntry> entry = try_entry_of(whole);
            if (!entry) return entry.error();
            out.pattern = entry->name;
            return out;
        }
    }
    out.pattern = normalize_dos_name(name_part, Wildcards::Allow);
    // An empty result is how normalize_dos_name refuses a name, so it must not go on as a pattern.
    if (out.pattern.empty()) return Error{qt::err::kBadFileName, std::string(name_part)};
    return out;
}

FileSpec FileView::parse_file_spec(std::string_view filespec) const { return raised(try_parse_file_spec(filespec)); }

}  // namespace dos
