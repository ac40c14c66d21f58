// The assisted add's search: the drive question, a probe that the drive is
// ready and writable, the disk check's listing of every file (CHKDSK *.*/V
// into Boss.oo1), and the programs it names outside C:\DOS with the file
// name and directory of each. The probe and Boss.oo1 never touch a file of
// the user's: the probe takes a name that no file in the root has, and the
// listing goes to qttools' own directory.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/devices/error.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "platform/devices/system_file.h"
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

constexpr std::string_view kListingName = "Boss.oo1";
constexpr std::string_view kProbeName = "XC4";
constexpr std::string_view kFileLineIndent = "      ";

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

bool is_drive_text(std::string_view text) {
    return text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

// Creates an empty file in the root of the drive and deletes it again:
// the drive must be there, ready and writable. The name is XC4, or XC4.1
// and on when the user has a file of that name; a file that appears
// meanwhile is never opened, since the probe only ever creates.
void probe_drive(qt::Machine& m, const std::string& root) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string dos_path =
            root + std::string(kProbeName) + (attempt == 0 ? std::string{} : "." + std::to_string(attempt));
        if (m.files.resolve(dos_path).exists) continue;
        const std::string host_path = m.files.writable_file(dos_path);
        const int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            qt::raise_error(qt::basic_error_from_errno(errno), dos_path);
        }
        ::close(fd);
        ::unlink(host_path.c_str());
        return;
    }
    qt::raise_error(qt::err::kPathFileAccessError, root + std::string(kProbeName));
}

std::vector<std::string> read_lines(const std::string& host_path) {
    std::string bytes;
    if (qt::read_system_file(host_path, bytes) != 0) qt::raise_error(qt::err::kPathFileAccessError, std::string(kListingName));
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Boss.oo1 in qttools' own directory, deleted however the search ends.
class Listing {
public:
    Listing(qt::Machine& m, const std::string& start_path)
        : m_machine(m), m_dos_path(start_path + "\\" + std::string(kListingName)) {}
    ~Listing() {
        try {
            if (m_machine.files.exists(m_dos_path)) m_machine.files.remove_file(m_dos_path);
        } catch (const qt::BasicError&) {
        }
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    const std::string& dos_path() const { return m_dos_path; }

private:
    qt::Machine& m_machine;
    std::string m_dos_path;
};

}  // namespace

bool asks_drive_again(int error_number) {
    switch (error_number) {
    case qt::err::kDiskFull:
    case qt::err::kPathFileAccessError:
    case qt::err::kPathNotFound:
    case qt::err::kDiskNotReady:
    case qt::err::kPermissionDenied:
    case qt::err::kDeviceUnavailable: return true;
    default: return false;
    }
}

Next drive_question(qt::Machine& m, QtTools& s) {
    back_to_start_drive(m, s);
    text_at(m, s, 22, 6, s.colours.text, "Enter Drive program is on (A,B,C,D,E,F,G,H,I)     ");
    while (true) {
        const std::string key = wait_key(m);
        if (key == "\x1b") return Next::MemoExit;
        if (key.size() != 1) continue;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        if (letter < 'A' || letter > 'I') continue;
        s.chosen_root = std::string(1, letter) + ":\\";
        break;
    }
    m.console.print_at(22, 6, "Please wait.. searching complete drive for files.");
    m.console.locate(23, 6);
    const std::string home = qt::rtrim(qt::files::read_home_drive(m.files));
    // Without a home drive on record, the drive qttools started on is it.
    s.home_drive = is_drive_text(home) ? home : s.start_path.substr(0, 2);
    return Next::Search;
}

std::optional<std::string> listed_program(std::string_view line) {
    // Only the file lines of the listing name files: the headings name
    // directories, and a directory called GAMES.EXE is not a program.
    if (line.substr(0, kFileLineIndent.size()) != kFileLineIndent) return std::nullopt;
    const std::string path = qt::trim_blanks(line);
    if (path.size() < 4 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\')
        return std::nullopt;
    const std::string upper_path = upper(path);
    if (upper_path.rfind("C:\\DOS\\", 0) == 0) return std::nullopt;
    const std::size_t name_start = upper_path.rfind('\\') + 1;
    const std::size_t dot = upper_path.rfind('.');
    if (dot == std::string::npos || dot < name_start) return std::nullopt;
    const std::string extension = upper_path.substr(dot);
    if (extension != ".EXE" && extension != ".COM" && extension != ".BAT") return std::nullopt;
    return path;
}

AssistEntry derive_entry(const std::string& full_path) {
    AssistEntry entry;
    entry.full_path = full_path;
    std::string last12 = qt::trim_blanks(full_path.size() > 12 ? full_path.substr(full_path.size() - 12) : full_path);
    if (last12.size() >= 5 && last12.size() <= 11) last12 = "t" + std::string(11 - last12.size(), ' ') + last12;
    entry.file_name = last12;
    for (std::size_t p = 7; p >= 1; --p) {
        if (p <= last12.size() && last12[p - 1] == '\\') {
            entry.file_name = last12.substr(p);
            break;
        }
    }
    const std::string rest = full_path.size() > 2 ? full_path.substr(2) : std::string{};
    const long directory_length =
        static_cast<long>(rest.size()) - static_cast<long>(entry.file_name.size()) - 1;
    entry.cd_command = "CD" + rest.substr(0, static_cast<std::size_t>(std::max(0L, directory_length)));
    if (entry.cd_command == "CD") entry.cd_command = "CD\\";
    return entry;
}

std::string files_count_text(std::size_t count) {
    // Three digits right-aligned; a longer count runs on towards the list
    // title at column 21, and one that cannot fit there shows as 999.
    constexpr std::size_t kRoom = 21 - 10;
    std::string digits = std::to_string(count);
    if (digits.size() > kRoom) digits = "999";
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
    return "Files = " + digits;
}

Next search_drive(qt::Machine& m, QtTools& s) {
    s.entries.clear();
    probe_drive(m, s.chosen_root);
    m.run_command(s.chosen_root);
    m.run_command(s.chosen_root);
    {
        Listing listing(m, s.start_path);
        m.run_command("CHKDSK *.*/V > " + listing.dos_path());
        for (const std::string& line : read_lines(m.files.existing_file(listing.dos_path()))) {
            if (auto path = listed_program(line)) s.entries.push_back(derive_entry(*path));
        }
    }
    m.run_command(s.home_drive);
    back_to_start_drive(m, s);
    if (s.entries.empty()) return Next::MemoExit;
    return Next::ListScreen;
}

}  // namespace qttools
