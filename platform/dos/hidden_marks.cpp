// The hidden marks of ATTRIB: one line per file, "+" or "-" and its host path.
#include "platform/dos/hidden_marks.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devices/system_file.h"

namespace dos {

HiddenMarks::HiddenMarks(const std::string& data_root) : m_path(data_root + "/attrib/hidden.marks") {
    std::istringstream in(qt::system_file_text(m_path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 3 || (line[0] != '+' && line[0] != '-') || line[1] != ' ') continue;
        m_marks[line.substr(2)] = line[0] == '+';
    }
}

void HiddenMarks::apply(DirEntry& entry) const {
    if (m_marks.empty() || entry.name == "." || entry.name == "..") return;
    const auto it = m_marks.find(entry.host_path);
    if (it == m_marks.end()) return;
    if (it->second)
        entry.attributes |= attr::kHidden;
    else
        entry.attributes &= ~attr::kHidden;
}

bool HiddenMarks::set(const std::string& host_path, bool hidden, bool dot_file) {
    // A mark that says what the host name says anyway is not kept.
    if (hidden == dot_file)
        m_marks.erase(host_path);
    else
        m_marks[host_path] = hidden;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    std::ostringstream out;
    for (const auto& [path, mark] : m_marks) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;  // the file is gone
        out << (mark ? '+' : '-') << ' ' << path << '\n';
    }
    return qt::replace_system_file(m_path, out.str()) == 0;
}

}  // namespace dos
