// Reading host directories for the DOS view: entries with their DOS names,
// attributes from host metadata, and host errors as BASIC error numbers.
#include "platform/dos/host_dir.h"

#include <filesystem>

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/dos/dos_names.h"
#include "platform/devices/error.h"

namespace dos::host {

// Reads a host directory into pairs of host name and DOS name, finds the pair a typed component
// means, and turns a pair plus stat data into a DirEntry. read_directory yields the list that find
// searches; make_entry stats the joined path and takes the attributes from attributes_of, which in
// turn asks the mode tests. A failure while reading leaves through raise_errno as a BASIC error,
// while a failed stat in make_entry gives a bare entry instead.
std::string join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// ENOENT is taken out first because basic_error_from_errno would make it 53; EACCES, for one,
// passes through and becomes 70.
int error_number(int host_errno) {
    return host_errno == ENOENT ? qt::err::kPathNotFound : qt::basic_error_from_errno(host_errno);
}

void raise_errno(int host_errno, const std::string& path) { qt::raise_error(error_number(host_errno), path); }

Error errno_error(int host_errno, const std::string& path) { return Error{error_number(host_errno), path}; }

namespace {

// The names of a directory one after another (each ended by a NUL), so
// that its entries are made at their number: a large directory's list is
// not grown (and copied) as it is read.
struct ReadNames {
    std::string names;
    std::size_t count = 0;
    void add(const char* name) {
        names.append(name);
        names.push_back('\0');
        ++count;
    }
};

std::vector<NamedEntry> named(const std::string& host_dir, ReadNames read, const AliasStore* aliases) {
    std::vector<NamedEntry> entries(read.count);
    std::size_t at = 0;
    for (NamedEntry& e : entries) {
        const std::size_t end = read.names.find('\0', at);
        e.host_name.assign(read.names, at, end - at);
        at = end + 1;
    }
    std::string().swap(read.names);  // given back now: a move would keep its buffer
    if (aliases) aliases->assign_names(host_dir, entries);
    else assign_dos_names(entries);
    return entries;
}

bool is_dot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

}  // namespace

Result<std::vector<NamedEntry>> read_directory(const std::string& host_dir, const AliasStore* aliases) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(host_dir.c_str()), ::closedir);
    if (!dir) return errno_error(errno, host_dir);
    ReadNames read;
    errno = 0;
    while (const dirent* d = ::readdir(dir.get())) {
        if (!is_dot(d->d_name)) read.add(d->d_name);
    }
    if (errno != 0) return errno_error(errno, host_dir);
    dir.reset();
    return named(host_dir, std::move(read), aliases);
}

Result<std::vector<NamedEntry>> read_directory_at(int fd, const std::string& host_dir, const AliasStore* aliases,
                                                  std::vector<unsigned char>* types) {
    // The descriptor is the handle its caller keeps, just opened: the
    // entries are read from it straight, without a stream that would own it.
    ReadNames read;
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno_error(errno, host_dir);
        }
        if (n == 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            if (!is_dot(d->d_name)) {
                read.add(d->d_name);
                if (types) types->push_back(d->d_type);
            }
            at += d->d_reclen;
        }
    }
    return named(host_dir, std::move(read), aliases);
}

std::optional<NamedEntry> find(const std::vector<NamedEntry>& entries, const std::string& component) {
    // Each rule gets its own pass, so a host name match far down the list still beats a DOS name
    // match near its front.
    for (const NamedEntry& e : entries) {
        if (equal_ignoring_case(e.host_name, component)) return e;
    }
    const std::string typed = to_upper(component);
    for (const NamedEntry& e : entries) {
        if (e.dos_name == typed) return e;
    }
    const std::string cut = normalize_dos_name(component);
    if (!cut.empty()) {
        for (const NamedEntry& e : entries) {
            if (e.dos_name == cut) return e;
        }
    }
    return std::nullopt;
}

namespace {

// The permission of one kind (the user, group and other bits given) that
// the host grants this user by the mode bits.
bool mode_grants(const struct stat& st, mode_t user, mode_t group, mode_t other) {
    // Asked for every file listed and every file written: the process
    // never changes who it is, so it asks the kernel once.
    static const uid_t uid = ::geteuid();
    static const gid_t gid = ::getegid();
    // For root a single bit of any of the three kinds is enough: mode 0444 is not writable even
    // for uid 0, mode 0020 is.
    if (uid == 0) return (st.st_mode & (user | group | other)) != 0;
    // The first kind that fits decides alone: an owner is refused by mode 0077 although group and
    // others are granted.
    if (st.st_uid == uid) return (st.st_mode & user) != 0;
    if (st.st_gid == gid) return (st.st_mode & group) != 0;
    return (st.st_mode & other) != 0;
}

}  // namespace

bool mode_writable(const struct stat& st) { return mode_grants(st, S_IWUSR, S_IWGRP, S_IWOTH); }
bool mode_readable(const struct stat& st) { return mode_grants(st, S_IRUSR, S_IRGRP, S_IROTH); }
bool mode_searchable(const struct stat& st) { return mode_grants(st, S_IXUSR, S_IXGRP, S_IXOTH); }

int attributes_of(const std::string& host_name, const struct stat& st) {
    int attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= attr::kDirectory;
    if (!host_name.empty() && host_name.front() == '.') attributes |= attr::kHidden;
    if (!mode_writable(st)) attributes |= attr::kReadOnly;
    return attributes;
}

DirEntry make_entry(const std::string& host_dir, const NamedEntry& named) {
    DirEntry entry;
    entry.name = named.dos_name;
    entry.host_name = named.host_name;
    entry.host_path = join(host_dir, named.host_name);
    struct stat st {};
    // lstat is the fallback for a link whose target cannot be reached. If both fail, the entry
    // keeps its names and path, with the rest left as DirEntry sets it.
    if (::stat(entry.host_path.c_str(), &st) != 0 && ::lstat(entry.host_path.c_str(), &st) != 0) return entry;
    // st describes a link only when stat failed, and its size would then be the length of the
    // target's path.
    if (S_ISLNK(st.st_mode)) st.st_size = 0;  // a link that leads nowhere
    entry.attributes = attributes_of(named.host_name, st);
    entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    entry.modified = st.st_mtime;
    return entry;
}

bool is_host_root(const std::string& path) {
    std::error_code ec;
    // An empty path is resolved as "/" and so gives true. canonical needs each component to exist,
    // so a missing directory sets ec and gives true as well.
    const std::filesystem::path real = std::filesystem::canonical(path.empty() ? "/" : path, ec);
    return ec || real == "/";
}

}  // namespace dos::host
