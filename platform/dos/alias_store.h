// The short names of long host names, kept so that an alias stays with its
// file for as long as the file exists, as a short name does on a DOS disk.
// One small file per host directory in <data root>/names holds the
// assignments (alias and host name) and the aliases freed in this session,
// which no other file gets until the session ends. A host name seen for the
// first time gets the lowest free number; a file renamed on the host is a
// new file. Two programs of a session naming one directory at once agree:
// the file is read and written under a lock.
#pragma once
#include <string>
#include <vector>

namespace dos {

struct NamedEntry;

class AliasStore {
public:
    // An empty data root keeps nothing: aliases are numbered afresh in the
    // byte order of the host names at every listing.
    explicit AliasStore(std::string data_root);

    // The DOS names of the entries of a host directory, in the order of
    // host_names: the plain upper-case name for a valid 8.3 host name (the
    // first of names equal but for case, in byte order), NAME~N.EXT for
    // every other, unique in the directory.
    std::vector<std::string> names_for(const std::string& host_dir, const std::vector<std::string>& host_names) const;
    // The same for a directory's entries in place: each one's dos_name
    // (empty before) from its host_name.
    void assign_names(const std::string& host_dir, std::vector<NamedEntry>& entries) const;

private:
    std::string m_dir;  // <data root>/names, or empty
};

// The session that freed aliases belong to: the shared screen file of the
// run (QUINTREL_SESSION), else this process.
std::string alias_session_id();

}  // namespace dos
