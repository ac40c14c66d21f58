// The archive bit for BACKUP: a catalogue per drive in the data root of
// every file BACKUP copied, with its size and modification time then. A
// file is "changed" (archive bit set) when it is not in the catalogue or no
// longer matches it.
#pragma once
#include <sys/stat.h>

#include <map>
#include <string>

namespace dos {

class BackupCatalogue {
public:
    BackupCatalogue(const std::string& data_root, char drive);
    bool changed(const std::string& dos_path, const struct stat& st) const;
    void mark(const std::string& dos_path, const struct stat& st);
    // Takes a file out of the catalogue: it counts as changed (ATTRIB +A).
    void forget(const std::string& dos_path) { m_files.erase(dos_path); }
    // Writes the catalogue (to a new file, then moved over the old one).
    bool save() const;

private:
    struct Stamp {
        long long seconds = 0;
        long nanoseconds = 0;
        long long size = 0;
    };
    std::string m_path;
    std::map<std::string, Stamp> m_files;
};

}  // namespace dos
