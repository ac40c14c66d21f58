// The listings of one command: read once per host directory, looked up by
// hash, changed in place by the command's own creations and removals.
#include "platform/dos/listing_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_dir.h"

namespace dos {

namespace {

// The name ignoring ASCII case, as equal_ignoring_case compares.
std::string folded(const std::string& name) { return to_upper(name); }

// The part before the last slash: "/d/a" gives "/d", "/a" gives "/", and "a" gives ".". The result
// is looked up as a listing key, so it finds only a listing kept under that same spelling.
std::string parent_of(const std::string& host_path) {
    const auto slash = host_path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host_path.substr(0, slash);
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string name_of(const std::string& host_path) { return host_path.substr(host_path.rfind('/') + 1); }

}  // namespace

// --- one directory ----------------------------------------------------

DirectoryListing::DirectoryListing(std::vector<NamedEntry> entries, const struct stat& status, int handle,
                                   std::vector<unsigned char> types)
    : m_entries(std::move(entries)), m_live(m_entries.size()), m_types(std::move(types)), m_status(status) {
    // The listing takes over the descriptor. It is closed when the last copy of the shared pointer
    // goes, so a holder of such a copy can outlast the listing. A negative handle leaves the
    // pointer empty.
    if (handle >= 0)
        m_handle = std::shared_ptr<const int>(new int(handle), [](const int* fd) {
            ::close(*fd);
            delete fd;
        });
}

// Three answers: true, false, or empty when the host would not say. The outer optional of
// m_default_acl records that the question was asked, so an empty answer is kept too and not asked
// again.
std::optional<bool> DirectoryListing::default_acl(const std::string& host_dir) const {
    if (!m_default_acl) {
        // Asked of the directory the handle holds, where there is one.
        char proc[40];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", handle());
        const std::string path = m_handle ? std::string(proc) : host_dir;
        // A size of 0 asks only for the length of the attribute, so no buffer is needed; any
        // length at all means that it exists.
        if (::getxattr(path.c_str(), "system.posix_acl_default", nullptr, 0) >= 0)
            m_default_acl = std::optional<bool>(true);
        else if (errno == ENODATA || errno == ENOTSUP)
            m_default_acl = std::optional<bool>(false);
        else
            m_default_acl = std::optional<bool>();
    }
    return *m_default_acl;
}

// Built at the first lookup, so a listing that is only enumerated does not pay for it. add and
// remove come through here before they change an entry, which keeps the positions in the indexes
// true.
void DirectoryListing::make_indexes() const {
    if (m_indexed) return;
    m_indexed = true;
    m_by_folded_name.reserve(m_entries.size());
    m_by_dos_name.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].host_name.empty()) index(i);
}

void DirectoryListing::index(std::size_t at) const {
    const NamedEntry& e = m_entries[at];
    // A list of positions, because a host directory can hold both "foo" and "FOO". They stay in
    // host order.
    m_by_folded_name[folded(e.host_name)].push_back(at);
    // emplace keeps the first entry of a DOS name, the one a scan from the front would also meet.
    m_by_dos_name.emplace(e.dos_name, at);
}

// Tries the same three steps in the same order as host::find, so a command gets the same entry
// with or without the cache. With "Foo" read before "foo", typing "FOO" gives "Foo".
std::optional<NamedEntry> DirectoryListing::find(const std::string& component) const {
    make_indexes();
    if (const auto it = m_by_folded_name.find(folded(component)); it != m_by_folded_name.end() && !it->second.empty())
        return m_entries[it->second.front()];
    if (const auto it = m_by_dos_name.find(to_upper(component)); it != m_by_dos_name.end()) return m_entries[it->second];
    const std::string cut = normalize_dos_name(component);
    if (cut.empty()) return std::nullopt;
    if (const auto it = m_by_dos_name.find(cut); it != m_by_dos_name.end()) return m_entries[it->second];
    return std::nullopt;
}

// Here case counts: the folded index only narrows the search. The pointer leads into m_entries, so
// it must not be used after a later add, which may move the vector.
const NamedEntry* DirectoryListing::with_host_name(const std::string& host_name) const {
    make_indexes();
    const auto it = m_by_folded_name.find(folded(host_name));
    if (it == m_by_folded_name.end()) return nullptr;
    for (std::size_t at : it->second)
        if (m_entries[at].host_name == host_name) return &m_entries[at];
    return nullptr;
}

std::vector<NamedEntry> DirectoryListing::entries() const {
    if (m_live == m_entries.size()) return m_entries;
    std::vector<NamedEntry> live;
    live.reserve(m_live);
    for (const NamedEntry& e : m_entries)
        if (!e.host_name.empty()) live.push_back(e);
    return live;
}

// False means that the DOS name cannot be told without the alias store; the listing is then
// unchanged and the caller has to discard it.
bool DirectoryListing::add(const std::string& host_name) {
    if (with_host_name(host_name)) return true;  // it was there: an existing file written
    // Only a plain name is sure: the alias store would give any other one
    // an alias, and a name equal to another but for case may take the
    // other's place.
    if (!is_valid_83_name(host_name) || to_upper(host_name) != host_name || is_device_name(host_name)) return false;
    // The name is already in upper case, so it serves as the key of both indexes. The second test
    // catches a name that is already the alias of another file. The indexes exist because
    // with_host_name built them.
    if (m_by_folded_name.count(host_name) || m_by_dos_name.count(host_name)) return false;
    m_entries.push_back({host_name, host_name});
    index(m_entries.size() - 1);
    ++m_live;
    return true;
}

// The slot is blanked, not taken out, since the indexes hold positions and those behind it would
// shift. Removing the second of three entries leaves three slots and m_live at 2.
void DirectoryListing::remove(const std::string& host_name) {
    make_indexes();
    const auto it = m_by_folded_name.find(folded(host_name));
    if (it == m_by_folded_name.end()) return;
    std::vector<std::size_t>& slots = it->second;
    for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
        NamedEntry& e = m_entries[*slot];
        if (e.host_name != host_name) continue;
        // Must come before the entry is blanked, as the key is read from it.
        m_by_dos_name.erase(e.dos_name);
        e = NamedEntry{};
        slots.erase(slot);
        // This ends the life of the list that slots refers to, so nothing may touch it afterwards.
        if (slots.empty()) m_by_folded_name.erase(it);
        --m_live;
        return;
    }
}

// --- the listings of a command -----------------------------------------

Result<const DirectoryListing*> ListingCache::listing(const std::string& host_dir, const AliasStore& aliases) {
    // The key is the path as given; one directory reached by two paths gets two listings, tied
    // together through m_paths_of.
    if (const auto it = m_listings.find(host_dir); it != m_listings.end()) return &it->second;
    // The directory is read from the handle it keeps, so that its entries
    // and its status are those of the one directory opened.
    make_room();
    const int handle = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return host::errno_error(errno, host_dir);
    struct stat st {};
    if (::fstat(handle, &st) != 0) {
        // Saved first, because close may change errno.
        const int host_errno = errno;
        ::close(handle);
        return host::errno_error(host_errno, host_dir);
    }
    std::vector<unsigned char> types;
    // Until the listing is made below, the descriptor still belongs to this function, so a failed
    // read has to close it here.
    Result<std::vector<NamedEntry>> entries = host::read_directory_at(handle, host_dir, &aliases, &types);
    if (!entries) {
        ::close(handle);
        return entries.error();
    }
    m_with_handles.push_back(host_dir);
    m_paths_of[{st.st_dev, st.st_ino}].push_back(host_dir);
    return &m_listings.try_emplace(host_dir, std::move(*entries), st, handle, std::move(types)).first->second;
}

void ListingCache::made_empty(const std::string& host_dir, int handle, const struct stat& status,
                              std::optional<bool> default_acl) {
    // An old listing must go first: try_emplace would leave it in place, and the new handle would
    // have no owner.
    if (const auto it = m_listings.find(host_dir); it != m_listings.end()) erase(it);
    if (handle >= 0) {
        make_room();
        m_with_handles.push_back(host_dir);
    }
    m_paths_of[{status.st_dev, status.st_ino}].push_back(host_dir);
    DirectoryListing& made = m_listings.try_emplace(host_dir, std::vector<NamedEntry>{}, status, handle).first->second;
    if (default_acl) made.know_default_acl(*default_acl);
}

// Leaves room for one more handle, so callers run it before they add theirs. The handle opened
// longest ago goes first, however recently it was used; its listing stays and still answers
// lookups.
void ListingCache::make_room() {
    while (m_with_handles.size() >= kMostHandles) {
        if (DirectoryListing* oldest = kept(m_with_handles.front())) oldest->drop_handle();
        m_with_handles.pop_front();
    }
}

mode_t ListingCache::umask() {
    if (!m_umask) {
        // The mask can only be read by setting another, so it is put back at once. The value is
        // kept until clear.
        m_umask = ::umask(0);
        ::umask(*m_umask);
    }
    return *m_umask;
}

DirectoryListing* ListingCache::kept(const std::string& host_dir) {
    const auto it = m_listings.find(host_dir);
    return it == m_listings.end() ? nullptr : &it->second;
}

// A change made through one path would leave the listings of the same directory under other paths
// stale. Device and inode tell which these are.
void ListingCache::drop_other_paths(const std::string& host_dir) {
    if (m_listings.empty() || (m_listings.size() == 1 && m_listings.count(host_dir))) return;
    Identity identity;
    if (const DirectoryListing* own = kept(host_dir)) {
        identity = {own->device(), own->inode()};
    } else {
        struct stat st {};
        if (::stat(host_dir.c_str(), &st) != 0) return;
        identity = {st.st_dev, st.st_ino};
    }
    const auto paths = m_paths_of.find(identity);
    if (paths == m_paths_of.end() || (paths->second.size() == 1 && paths->second.front() == host_dir)) return;
    // Copied first, because erase shortens the very list being walked and may remove it from the
    // map.
    std::vector<std::string> others;
    for (const std::string& path : paths->second)
        if (path != host_dir) others.push_back(path);
    for (const std::string& path : others) erase(m_listings.find(path));
}

// Keeps the three containers in step. The listing itself goes last, since its path and identity
// are needed to find the other records.
void ListingCache::erase(Listings::iterator it) {
    if (it->second.handle() >= 0) std::erase(m_with_handles, it->first);
    const auto paths = m_paths_of.find({it->second.device(), it->second.inode()});
    if (paths != m_paths_of.end()) {
        std::erase(paths->second, it->first);
        if (paths->second.empty()) m_paths_of.erase(paths);
    }
    m_listings.erase(it);
}

void ListingCache::clear() {
    m_listings.clear();
    m_paths_of.clear();
    m_with_handles.clear();
    m_umask.reset();
}

// The other paths go first, and only then is the listing looked up. If add cannot name the file,
// the whole listing is dropped and the next lookup reads the directory again.
void ListingCache::created(const std::string& host_dir, const std::string& host_name) {
    drop_other_paths(host_dir);
    const auto it = m_listings.find(host_dir);
    if (it != m_listings.end() && !it->second.add(host_name)) erase(it);
}

void ListingCache::removed(const std::string& host_dir, const std::string& host_name) {
    drop_other_paths(host_dir);
    if (DirectoryListing* listing = kept(host_dir)) listing->remove(host_name);
}

// Starts from an empty cache, so nothing read before the command is believed. A nested scope
// empties it too, and the outer one then reads again.
ListingScope::ListingScope(const FileView& files) : m_files(files) {
    if (!m_files.m_listings) m_files.m_listings = std::make_unique<ListingCache>();
    m_files.m_listings->clear();
    ++m_files.m_listing_depth;
}

ListingScope::~ListingScope() {
    m_files.m_listings->clear();
    --m_files.m_listing_depth;
}

// Depth 0 makes keeps_listings false, so lookups go straight to the host until the destructor
// restores the saved depth, again with an empty cache.
ListingPause::ListingPause(const FileView& files) : m_files(files), m_depth(files.m_listing_depth) {
    m_files.forget_listings();
    m_files.m_listing_depth = 0;
}

ListingPause::~ListingPause() {
    m_files.forget_listings();
    m_files.m_listing_depth = m_depth;
}

// --- the file view's side ------------------------------------------------

FileView::~FileView() = default;

bool FileView::keeps_listings() const { return m_listing_depth > 0; }

Result<std::vector<NamedEntry>> FileView::try_host_entries(const std::string& host_dir) const {
    if (!keeps_listings()) return host::read_directory(host_dir, &m_aliases);
    const Result<const DirectoryListing*> listing = m_listings->listing(host_dir, m_aliases);
    if (!listing) return listing.error();
    return (*listing)->entries();
}

// The pointer leads either into the cache or to the caller's read vector, so read must outlive it,
// and it must not be used across a change to the listings.
Result<const std::vector<NamedEntry>*> FileView::try_host_entries_in_place(const std::string& host_dir,
                                                                           std::vector<NamedEntry>& read) const {
    if (keeps_listings()) {
        const Result<const DirectoryListing*> listing = m_listings->listing(host_dir, m_aliases);
        if (!listing) return listing.error();
        if (const std::vector<NamedEntry>* whole = (*listing)->all_entries()) return whole;
    }
    Result<std::vector<NamedEntry>> entries = try_host_entries(host_dir);
    if (!entries) return entries.error();
    read = std::move(*entries);
    return &read;
}

std::vector<NamedEntry> FileView::host_entries(const std::string& host_dir) const { return raised(try_host_entries(host_dir)); }

Result<std::optional<NamedEntry>> FileView::find_entry(const std::string& host_dir, const std::string& component) const {
    if (!keeps_listings()) {
        const Result<std::vector<NamedEntry>> entries = host::read_directory(host_dir, &m_aliases);
        if (!entries) return entries.error();
        return host::find(*entries, component);
    }
    const Result<const DirectoryListing*> listing = m_listings->listing(host_dir, m_aliases);
    if (!listing) return listing.error();
    return (*listing)->find(component);
}

Result<std::optional<NamedEntry>> FileView::entry_with_host_name(const std::string& host_dir, const std::string& host_name) const {
    if (keeps_listings()) {
        const Result<const DirectoryListing*> listing = m_listings->listing(host_dir, m_aliases);
        if (!listing) return listing.error();
        const NamedEntry* named = (*listing)->with_host_name(host_name);
        return named ? std::optional<NamedEntry>(*named) : std::nullopt;
    }
    const Result<std::vector<NamedEntry>> entries = host::read_directory(host_dir, &m_aliases);
    if (!entries) return entries.error();
    for (const NamedEntry& named : *entries)
        if (named.host_name == host_name) return std::optional<NamedEntry>(named);
    // An empty optional means that the directory was read and has no such name; a failed read is
    // returned as an error instead.
    return std::optional<NamedEntry>();
}

void FileView::note_created(const std::string& host_path) const {
    if (keeps_listings()) m_listings->created(parent_of(host_path), name_of(host_path));
}

void FileView::note_removed(const std::string& host_path) const {
    if (keeps_listings()) m_listings->removed(parent_of(host_path), name_of(host_path));
}

// Looks only at what is already kept and never opens a directory. The descriptor remains the
// cache's: the caller must not close it.
int FileView::kept_handle(const std::string& host_dir) const {
    if (!keeps_listings()) return -1;
    const DirectoryListing* listing = m_listings->kept(host_dir);
    return listing ? listing->handle() : -1;
}

FileView::NewFilePlace FileView::new_file_place(const std::string& host_path) const {
    if (!keeps_listings()) return {};
    const std::string host_dir = parent_of(host_path);
    const DirectoryListing* listing = m_listings->kept(host_dir);
    if (!listing) return {};
    NewFilePlace place;
    // Shares ownership, so the descriptor in place.directory stays open even if the cache drops
    // its handle meanwhile.
    place.held = listing->held_handle();
    place.directory = listing->handle();
    // An empty answer does not equal false, so the mask is given only when there is surely no
    // default ACL. With one, the host would not apply the umask to a new file.
    if (listing->default_acl(host_dir) == false) place.mask = m_listings->umask();
    return place;
}

// The status is the one taken when the listing was made; entries added or removed since do not
// refresh it.
const struct stat* FileView::kept_status(const std::string& host_dir) const {
    if (!keeps_listings()) return nullptr;
    const DirectoryListing* listing = m_listings->kept(host_dir);
    return listing ? &listing->status() : nullptr;
}

void FileView::forget_listings() const {
    if (m_listings) m_listings->clear();
}

}  // namespace dos
