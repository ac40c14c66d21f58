// Find file's second half: CHKDSK /V through FIND sees only DOS names, so
// the files of the drive whose host names hold the text (a word of a long
// name, ignoring case) are added to its report, under their DOS names as
// every line of it shows them, in the order the disk check lists them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <unordered_set>

#include "files/qtfiles_flow.h"
#include "platform/dos/host_dir.h"

namespace qtfiles {

namespace {

constexpr int kDeepest = 64;  // levels walked below the root

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    const auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// One line of the disk check's walk, and whether a host name put it here.
struct WalkLine {
    std::string text;
    bool host_match = false;
};

struct Walk {
    const dos::FileView& files;
    std::string name;
    std::vector<WalkLine> lines;
    std::set<std::pair<dev_t, ino_t>> seen;
    bool any_host_match = false;
};

// The disk check's order: a directory's heading, then its entries by DOS
// name, a subdirectory entered where it is met; links to directories are
// not entered.
void walk(Walk& w, const std::string& host_dir, const std::string& dos_dir, int depth) {
    w.lines.push_back({"Directory " + dos_dir});
    dos::Result<std::vector<dos::NamedEntry>> listed = w.files.try_host_entries(host_dir);
    if (!listed) return;
    std::vector<dos::NamedEntry>& names = *listed;
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.dos_name < b.dos_name; });
    const int dir_fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (depth > 0 ? O_NOFOLLOW : 0));
    if (dir_fd < 0) return;
    const std::string prefix = dos_dir.back() == '\\' ? dos_dir : dos_dir + "\\";
    for (const dos::NamedEntry& n : names) {
        struct stat st {};
        if (::fstatat(dir_fd, n.host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const bool link = S_ISLNK(st.st_mode);
        if (link) {
            struct stat target {};
            if (::fstatat(dir_fd, n.host_name.c_str(), &target, 0) == 0) st = target;
        }
        const std::string path = prefix + n.dos_name;
        if (S_ISDIR(st.st_mode)) {
            if (link || depth >= kDeepest || !w.seen.insert({st.st_dev, st.st_ino}).second) continue;
            walk(w, dos::host::join(host_dir, n.host_name), path, depth + 1);
            continue;
        }
        std::string line = "      " + path;
        // FIND has the lines whose DOS name holds the text as typed.
        const bool by_host_name = line.find(w.name) == std::string::npos && n.host_name != n.dos_name &&
                                  contains_ignoring_case(n.host_name, w.name);
        w.any_host_match = w.any_host_match || by_host_name;
        w.lines.push_back({std::move(line), by_host_name});
    }
    ::close(dir_fd);
}

}  // namespace

void add_host_name_matches(qt::Machine& m, const FilesState& s, const std::string& name) {
    const char drive = m.files.current_drive();
    const dos::Result<std::string> root = m.files.try_drive_host_root(drive);
    const dos::Result<std::string> report = m.files.try_existing_file(temp_file(s, "TMO"));
    if (!root || !report) return;
    Walk w{m.files, name, {}, {}, false};
    struct stat root_st {};
    if (::stat(root->c_str(), &root_st) == 0) w.seen.insert({root_st.st_dev, root_st.st_ino});
    walk(w, *root, std::string(1, drive) + ":\\", 0);
    if (!w.any_host_match) return;
    std::vector<std::string> found;
    {
        std::ifstream in(*report, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            found.push_back(line);
        }
    }
    // FIND's lines and the host names' in the walk's order; any line of
    // FIND's that the walk did not meet (the disk changed meanwhile) after.
    std::unordered_set<std::string> from_find(found.begin(), found.end());
    std::unordered_set<std::string> written;
    std::string text;
    for (const WalkLine& line : w.lines) {
        if (!line.host_match && !from_find.count(line.text)) continue;
        text += line.text + "\r\n";
        written.insert(line.text);
    }
    for (const std::string& line : found)
        if (!written.count(line)) text += line + "\r\n";
    std::ofstream(*report, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace qtfiles
