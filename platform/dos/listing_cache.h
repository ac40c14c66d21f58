// The host directories one command works in: each directory's entries and
// DOS names read once, looked up by hash instead of by a walk of the whole
// listing, and kept up to date by the command's own changes through the
// file view. The command processor keeps them for one built-in command
// (ListingScope) and drops them at its end, so the next command reads the
// host afresh. Without a scope nothing is kept.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos/file_view.h"

namespace dos {

// One host directory as a command read it.
class DirectoryListing {
public:
    // status: the directory's own, when it was read; handle: a descriptor
    // of it open for reading (or -1), which the listing closes.
    // types: the host's type of each entry (DT_REG, ...), where it gave them.
    DirectoryListing(std::vector<NamedEntry> entries, const struct stat& status, int handle,
                     std::vector<unsigned char> types = {});
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // The entry a typed component names, as host::find finds it in the
    // whole listing: the first in host order whose host name it is
    // (ignoring case), else the one whose DOS name it is, else the one
    // whose DOS name is the component cut to 8.3.
    std::optional<NamedEntry> find(const std::string& component) const;
    // The entry of exactly this host name.
    const NamedEntry* with_host_name(const std::string& host_name) const;
    // The entries there are now, in host order (new ones last).
    std::vector<NamedEntry> entries() const;
    // The same without a copy, while no entry has been removed; else null.
    const std::vector<NamedEntry>* all_entries() const { return m_live == m_entries.size() ? &m_entries : nullptr; }
    bool empty() const { return m_live == 0; }
    // The host's type of the entry at this place of all_entries() as it
    // was read (DT_UNKNOWN for one added since or where it did not say).
    unsigned char type_at(std::size_t at) const { return at < m_types.size() ? m_types[at] : 0; }

    // A file made under this host name. False when its DOS name is not
    // sure to be the plain name (not an upper-case 8.3 name, a device
    // name, a name some entry has already): the listing must be read again.
    bool add(const std::string& host_name);
    void remove(const std::string& host_name);

    dev_t device() const { return m_status.st_dev; }
    ino_t inode() const { return m_status.st_ino; }
    const struct stat& status() const { return m_status; }
    // The directory the entries were read from, for the *at calls on them:
    // it stays the directory listed even if the host renames it or puts a
    // link in its place meanwhile. -1 when none is kept.
    int handle() const { return m_handle ? *m_handle : -1; }
    // The same held open for as long as its holder needs it, even when the
    // listing lets it go (null when none is kept).
    std::shared_ptr<const int> held_handle() const { return m_handle; }
    // Lets the handle go (the listing goes on by path).
    void drop_handle() { m_handle.reset(); }
    // True when the directory has a default ACL (asked once), which the
    // kernel applies to new files in place of the umask; false when it has
    // none; unknown when it cannot be asked.
    std::optional<bool> default_acl(const std::string& host_dir) const;
    // Known without asking (a directory made in one with or without one).
    void know_default_acl(bool has) { m_default_acl = std::optional<bool>(has); }

private:
    // The indexes are made at the first lookup: a directory only walked
    // (CHKDSK, TREE) is not indexed at all.
    void make_indexes() const;
    void index(std::size_t at) const;

    std::vector<NamedEntry> m_entries;  // host order; a removed entry keeps its slot, emptied
    mutable bool m_indexed = false;
    mutable std::unordered_map<std::string, std::vector<std::size_t>> m_by_folded_name;  // upper-cased host name
    mutable std::unordered_map<std::string, std::size_t> m_by_dos_name;
    std::size_t m_live = 0;
    std::vector<unsigned char> m_types;  // of the entries read, in their order
    struct stat m_status;
    std::shared_ptr<const int> m_handle;  // closed with its last holder
    mutable std::optional<std::optional<bool>> m_default_acl;
};

// The listings of the directories of one command, by host path.
class ListingCache {
public:
    // The kept listing of a host directory, read now when there is none;
    // the errors of host::read_directory.
    Result<const DirectoryListing*> listing(const std::string& host_dir, const AliasStore& aliases);
    // The kept listing, or nullptr.
    DirectoryListing* kept(const std::string& host_dir);
    // A directory the command has just made (empty, its handle given, or
    // -1): kept without being read. default_acl: whether it has one, where
    // that is known (it has its parent's).
    void made_empty(const std::string& host_dir, int handle, const struct stat& status, std::optional<bool> default_acl);
    // The process's umask, asked once for the command.
    mode_t umask();

    // A change made in a host directory: the listing under this path is
    // changed in place; any other path to the same directory (a link, two
    // drives on one directory) is dropped.
    void created(const std::string& host_dir, const std::string& host_name);
    void removed(const std::string& host_dir, const std::string& host_name);
    // A directory removed or renamed: every listing is dropped, since the
    // paths of those below it have changed.
    void clear();

private:
    // The listings read last keep a handle (a command over a whole tree
    // must not run out of descriptors): the oldest handle is closed for a
    // new one. A handle given out stays open until the next listing is read.
    static constexpr std::size_t kMostHandles = 64;
    using Listings = std::unordered_map<std::string, DirectoryListing>;
    using Identity = std::pair<dev_t, ino_t>;
    void drop_other_paths(const std::string& host_dir);
    void erase(Listings::iterator it);
    // Room for one more handle.
    void make_room();

    Listings m_listings;
    // The paths kept of each directory, so that a change finds the other
    // paths to its directory without a walk of every listing.
    std::map<Identity, std::vector<std::string>> m_paths_of;
    std::deque<std::string> m_with_handles;  // paths of the listings holding one, oldest first
    std::optional<mode_t> m_umask;
};

// Keeps the listings of one command while it runs: made by the command
// processor around each built-in. A nested command starts afresh and the
// outer one reads afresh after it.
class ListingScope {
public:
    explicit ListingScope(const FileView& files);
    ~ListingScope();
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;

private:
    const FileView& m_files;
};

// Keeps nothing while a program or a nested command line runs from a
// command (it may change the disk, and a program of the system uses the
// view as it would without a command); the command reads afresh after it.
class ListingPause {
public:
    explicit ListingPause(const FileView& files);
    ~ListingPause();
    ListingPause(const ListingPause&) = delete;
    ListingPause& operator=(const ListingPause&) = delete;

private:
    const FileView& m_files;
    int m_depth;
};

}  // namespace dos
