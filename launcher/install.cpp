// The launcher's setup of an installation: the tree it runs from, the
// program links in \QUINTREL and the manual file. The installed tree is
// only read; everything written goes to the data root.
#include "launcher/install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "launcher/programs.h"
#include "platform/dos/file_view.h"
#include "platform/devices/error.h"
#include "platform/devices/system_file.h"
#include "platform/devices/video_memory.h"

namespace fs = std::filesystem;

namespace launcher {

namespace {

// Where the programs and the data sit below an installed prefix, as the
// build's install rules put them (bin/ to libexec/quintrel/ and to
// share/quintrel/).
#ifndef QUINTREL_PROGRAMS_FROM_BIN
#define QUINTREL_PROGRAMS_FROM_BIN "../libexec/quintrel"
#endif
#ifndef QUINTREL_DATA_FROM_BIN
#define QUINTREL_DATA_FROM_BIN "../share/quintrel"
#endif

constexpr const char* kShippedManual = "qthelp.manual";

// The binary of a program of the system, by the build's naming: "qt" and
// the lower-case name (QTMENU.EXE is qtmenu, ROSTAVO.EXE qtrostavo).
std::string binary_of(const std::string& dos_name) {
    std::string stem = dos_name.substr(0, dos_name.find('.'));
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return stem.rfind("qt", 0) == 0 ? stem : "qt" + stem;
}

std::string read_bytes(const fs::path& path) { return qt::system_file_text(path.string()); }

// A fingerprint of a manual's bytes (FNV-1a), to tell whether the
// installed copy is still the one the launcher wrote.
std::uint64_t fingerprint(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// What the launcher remembers of the manual in the data root: the
// fingerprint of the copy it last installed, and of the shipped copy it
// last told the user it kept the user's own manual in place of.
struct ManualRecord {
    std::uint64_t installed = 0;
    std::uint64_t kept_against = 0;
    bool known = false;
};

fs::path record_path(const qt::Config& config) { return fs::path(config.data_root) / "manual.installed"; }

ManualRecord load_record(const qt::Config& config) {
    ManualRecord record;
    std::istringstream in(qt::system_file_text(record_path(config).string()));
    std::string word;
    while (in >> word) {
        std::uint64_t value = 0;
        if (!(in >> std::hex >> value >> std::dec)) break;
        if (word == "installed") {
            record.installed = value;
            record.known = true;
        } else if (word == "kept") {
            record.kept_against = value;
        }
    }
    return record;
}

void save_record(const qt::Config& config, const ManualRecord& record) {
    std::ostringstream out;
    out << "installed " << std::hex << record.installed << "\nkept " << record.kept_against << "\n";
    qt::replace_system_file(record_path(config).string(), out.str());
}

// Writes the shipped bytes over the installed manual: a new file beside it,
// renamed over it, so that a cut-off write leaves the old one and a link of
// that name is replaced rather than followed. The copy takes the shipped
// file's time, so that a later release compares newer even when it was
// built before this copy was made.
bool write_manual(const fs::path& where, const std::string& bytes, fs::file_time_type shipped_time,
                  std::string& problem) {
    fs::path fresh = where.parent_path() / (".qthelp.new." + std::to_string(::getpid()));
    if (qt::write_system_file(fresh.string(), bytes, O_TRUNC) != 0) {
        std::error_code ec;
        fs::remove(fresh, ec);
        problem = "cannot write " + where.parent_path().string();
        return false;
    }
    std::error_code ec;
    fs::last_write_time(fresh, shipped_time, ec);
    fs::rename(fresh, where, ec);
    if (ec) {
        fs::remove(fresh, ec);
        problem = "cannot write " + where.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The manual as the viewer finds it: "qthelp" in \QUINTREL on the home
// drive through the DOS view, whatever its case on the host.
dos::ResolvedPath find_manual(const qt::Config& config) {
    dos::DosStateStore scratch;
    dos::FileView view(config, scratch.record());
    view.set_current_drive(config.home_drive);
    view.change_directory("\\QUINTREL");
    return view.resolve("qthelp");
}

}  // namespace

fs::path own_directory() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return self.parent_path();
}

Tree find_tree(const fs::path& launcher_dir) {
    std::error_code ec;
    fs::path programs = (launcher_dir / QUINTREL_PROGRAMS_FROM_BIN).lexically_normal();
    if (fs::exists(programs / "qtmenu", ec))
        return {programs, (launcher_dir / QUINTREL_DATA_FROM_BIN / kShippedManual).lexically_normal()};
    return {launcher_dir, launcher_dir / kShippedManual};
}

void install_program_links(const fs::path& quintrel_dir, const fs::path& programs_dir) {
    for (const std::string& dos_name : qt::system_program_names()) {
        std::error_code ec;
        fs::path target = programs_dir / binary_of(dos_name);
        fs::path where = quintrel_dir / dos_name;
        if (!fs::exists(target, ec)) continue;
        fs::file_status status = fs::symlink_status(where, ec);
        if (fs::is_symlink(status)) {
            if (fs::read_symlink(where, ec) == target) continue;
            fs::remove(where, ec);
        } else if (fs::exists(status)) {
            continue;
        }
        fs::create_symlink(target, where, ec);
        if (ec) std::fprintf(stderr, "quintrel: cannot link %s: %s\n", where.c_str(), ec.message().c_str());
    }
}

std::vector<std::string> install_manual(const qt::Config& config, const fs::path& shipped) {
    std::vector<std::string> said;
    std::error_code ec;
    if (!fs::is_regular_file(shipped, ec)) return said;
    const auto shipped_time = fs::last_write_time(shipped, ec);
    if (ec) return said;
    const std::string shipped_bytes = read_bytes(shipped);

    dos::ResolvedPath manual;
    try {
        manual = find_manual(config);
    } catch (const qt::BasicError& e) {
        said.push_back(std::string("cannot install the manual: ") + e.what());
        return said;
    }
    // A new manual takes the name the programs give it.
    const fs::path where = manual.exists ? fs::path(manual.host_path)
                                         : fs::path(manual.host_path).parent_path() / "qthelp";
    struct stat st {};
    const bool present = manual.exists && ::lstat(where.c_str(), &st) == 0;
    // A link or a directory of that name is the user's own arrangement.
    if (present && !S_ISREG(st.st_mode)) return said;

    ManualRecord record = load_record(config);
    const std::string installed_bytes = present ? read_bytes(where) : std::string();
    const std::uint64_t shipped_print = fingerprint(shipped_bytes);
    bool renew = installed_bytes.empty();
    if (!renew && installed_bytes != shipped_bytes) {
        const bool shipped_newer = fs::last_write_time(where, ec) < shipped_time && !ec;
        // Before the launcher kept its record, the installed copy is taken
        // for the one it wrote.
        const bool as_installed = !record.known || record.installed == fingerprint(installed_bytes);
        if (shipped_newer && as_installed) {
            renew = true;
        } else if (shipped_newer && record.kept_against != shipped_print) {
            said.push_back("the manual " + dos::FileView::dos_text(manual) +
                           " was changed after it was installed and is kept; the new one is " +
                           shipped.string());
            record.kept_against = shipped_print;
            save_record(config, record);
        }
    } else if (!renew && (!record.known || record.installed != shipped_print)) {
        record.installed = shipped_print;
        record.known = true;
        save_record(config, record);
    }
    if (!renew) return said;

    std::string problem;
    if (!write_manual(where, shipped_bytes, shipped_time, problem)) {
        said.push_back("cannot install the manual: " + problem);
        return said;
    }
    record.installed = shipped_print;
    record.kept_against = 0;
    record.known = true;
    save_record(config, record);
    return said;
}

}  // namespace launcher
