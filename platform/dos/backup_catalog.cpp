// BACKUP's catalogue: "seconds nanoseconds size DOSPATH" per line.
#include "platform/dos/backup_catalog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devices/system_file.h"

namespace dos {

// Loads the drive's saved stamps into a map that changed() checks against a caller's stat and
// mark() updates in memory; marks outlast the object only once save() has run.
BackupCatalogue::BackupCatalogue(const std::string& data_root, char drive)
    : m_path(data_root + "/backup/" + std::string(1, drive) + ".catalogue") {
    std::istringstream in(qt::system_file_text(m_path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Stamp s;
        std::string path;
        // The path comes last and runs to the line's end, so blanks inside it survive; a line
        // short of a field is skipped.
        if (fields >> s.seconds >> s.nanoseconds >> s.size && std::getline(fields >> std::ws, path)) m_files[path] = s;
    }
}

bool BackupCatalogue::changed(const std::string& dos_path, const struct stat& st) const {
    const auto it = m_files.find(dos_path);
    if (it == m_files.end()) return true;
    // Any difference counts, so a file put back with an older date is changed too.
    return it->second.seconds != st.st_mtim.tv_sec || it->second.nanoseconds != st.st_mtim.tv_nsec ||
           it->second.size != st.st_size;
}

void BackupCatalogue::mark(const std::string& dos_path, const struct stat& st) {
    m_files[dos_path] = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}

bool BackupCatalogue::save() const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    std::ostringstream out;
    // Entries loaded but not marked since are written again, keeping their old stamps.
    for (const auto& [path, s] : m_files) out << s.seconds << ' ' << s.nanoseconds << ' ' << s.size << ' ' << path << '\n';
    return qt::replace_system_file(m_path, out.str()) == 0;
}

}  // namespace dos
