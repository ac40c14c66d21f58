// BACKUP: copies the files of a drive (with /S its subdirectories, with /M
// only files changed since their last backup) into BACKUP.nnn on the
// target drive, with the index CONTROL.nnn; /A adds to the set there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/dos/backup_catalog.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/copy_data.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/host_dir.h"
#include "platform/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kInsertDiskette = "Insert backup diskette 01 in drive %c:";
constexpr std::string_view kInsertLast = "Insert last backup diskette in drive %c:";
constexpr std::string_view kWarning1 = "WARNING! Files in the target drive";
constexpr std::string_view kWarning2 = "%c:\\ root directory will be erased";
constexpr std::string_view kStrikeAnyKey = "Strike any key when ready";
constexpr std::string_view kBackingUp = "*** Backing up files to drive %c: ***";
constexpr std::string_view kDisketteNumber = "Diskette Number: ";
constexpr std::string_view kNoFiles = "WARNING! No files were found to back up";
constexpr std::string_view kNotAbleToBackup = "*** Not able to backup file ***";
constexpr std::string_view kLastNotBackedUp = "*** Last file not backed up ***";
constexpr std::string_view kSameDrives = "Source and target drives are the same";
constexpr std::string_view kNotBackupSet = "Target can not be used for backup";
constexpr int kMaxDepth = 64;

std::string set_name(const char* kind, int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s.%03d", kind, number);
    return buffer;
}

struct Candidate {
    std::string dos_path;  // from the root, without the drive: "\DOS\FORMAT.COM"
    std::string host_path;
    struct stat st {};
};

struct Collect {
    std::string pattern;
    bool subdirs = false;
    // The target's root, which may lie inside the source tree (A: under the
    // home directory that is D:): it is never backed up into itself.
    dev_t target_dev = 0;
    ino_t target_ino = 0;
    const dos::FileView* files = nullptr;  // the DOS names of the source
};

void collect(const Collect& how, const std::string& host_dir, const std::string& dos_dir, int depth,
             std::vector<Candidate>& out) {
    std::vector<dos::host::NamedEntry> names;
    try {
        names = how.files->host_entries(host_dir);
    } catch (const qt::BasicError&) {
        return;
    }
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.dos_name < b.dos_name; });
    std::vector<std::pair<std::string, std::string>> subdirectories;
    for (const auto& n : names) {
        Candidate c;
        c.dos_path = (dos_dir == "\\" ? "\\" : dos_dir + "\\") + n.dos_name;
        c.host_path = dos::host::join(host_dir, n.host_name);
        if (::lstat(c.host_path.c_str(), &c.st) != 0 || S_ISLNK(c.st.st_mode)) continue;
        if (S_ISDIR(c.st.st_mode)) {
            const bool target = c.st.st_dev == how.target_dev && c.st.st_ino == how.target_ino;
            if (how.subdirs && depth < kMaxDepth && !target) subdirectories.emplace_back(c.host_path, c.dos_path);
            continue;
        }
        if (S_ISREG(c.st.st_mode) && dos::matches_pattern(n.dos_name, how.pattern)) out.push_back(std::move(c));
    }
    for (const auto& [host, dos] : subdirectories) collect(how, host, dos, depth + 1, out);
}

// The number of the backup set already on the target, 0 when there is none.
int existing_set(const std::string& target_root) {
    int last = 0;
    for (const auto& n : dos::host::read_directory(target_root)) {
        if (n.dos_name.rfind("CONTROL.", 0) == 0) last = std::max(last, std::atoi(n.dos_name.c_str() + 8));
    }
    return last;
}

bool wait_for_diskette(Context& ctx, const Invocation& inv, char target) {
    ctx.out.line();
    ctx.out.line(cmd::with_drive(inv.has_switch("A") ? kInsertLast : kInsertDiskette, target));
    ctx.out.line();
    if (!inv.has_switch("A")) {
        ctx.out.line(kWarning1);
        ctx.out.line(cmd::with_drive(kWarning2, target));
    }
    ctx.out.line(kStrikeAnyKey);
    return !ctx.wait_key().empty();
}

// Empties the target's root directory of files (its subdirectories stay).
void erase_root_files(const std::string& target_root) {
    for (const auto& n : dos::host::read_directory(target_root)) {
        const std::string path = dos::host::join(target_root, n.host_name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
    }
}

// BACKUP's exit codes, which batch files and the menu test with IF
// ERRORLEVEL: 0 done, 1 nothing to back up, 4 ended by an error.
constexpr int kNoFilesLevel = 1;
constexpr int kErrorLevel = 4;

Status failed(Context& ctx) {
    ctx.errorlevel = kErrorLevel;
    return Status::Failed;
}

}  // namespace

Status cmd_backup(Context& ctx, const Invocation& inv) {
    ctx.errorlevel = 0;
    dos::FileView& files = ctx.machine.files;
    const std::string& target_arg = inv.args[1];
    if (target_arg.size() < 2 || target_arg[1] != ':' || target_arg.find_first_not_of("\\", 2) != std::string::npos) {
        ctx.err.line(msg::kInvalidParameter);
        return failed(ctx);
    }
    const char source_drive = files.drive_of(inv.args[0]);
    const char target = static_cast<char>(std::toupper(static_cast<unsigned char>(target_arg[0])));
    if (source_drive == target) {
        ctx.err.line(kSameDrives);
        return failed(ctx);
    }
    dos::FileSpec filespec;
    try {
        filespec = files.parse_file_spec(inv.args[0]);
        if (!files.drive_mapped(target)) qt::raise_error(qt::err::kDeviceUnavailable, target_arg);
    } catch (const qt::BasicError& e) {
        ctx.err.line(cmd::message_for(e, source_drive, msg::kInvalidDirectory));
        return failed(ctx);
    }
    if (!wait_for_diskette(ctx, inv, target)) return failed(ctx);
    std::string target_root;
    int set = 1;
    try {
        target_root = files.drive_host_root(target);
        if (inv.has_switch("A")) {
            set = existing_set(target_root);
            if (set == 0 && !dos::host::read_directory(target_root).empty()) {
                ctx.err.line(kNotBackupSet);
                return failed(ctx);
            }
            set = std::max(set, 1);
        }
    } catch (const qt::BasicError& e) {
        ctx.err.line(cmd::message_for(e, target, msg::kInvalidDrive));
        return failed(ctx);
    }

    std::vector<Candidate> candidates;
    Collect how{filespec.pattern, inv.has_switch("S"), 0, 0, &files};
    struct stat target_st {};
    if (::stat(target_root.c_str(), &target_st) == 0) {
        how.target_dev = target_st.st_dev;
        how.target_ino = target_st.st_ino;
    }
    if (filespec.directory.host_path != target_root) collect(how, filespec.directory.host_path, filespec.directory.dos_path, 0, candidates);
    dos::BackupCatalogue catalogue(files.config().data_root, source_drive);
    if (inv.has_switch("M")) {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](const Candidate& c) { return !catalogue.changed(c.dos_path, c.st); }),
                         candidates.end());
    }
    // With nothing to back up the diskette keeps the backup it holds.
    if (candidates.empty()) {
        ctx.out.line();
        ctx.out.line(kNoFiles);
        ctx.errorlevel = kNoFilesLevel;
        return Status::Failed;
    }
    if (!inv.has_switch("A")) {
        try {
            erase_root_files(target_root);
        } catch (const qt::BasicError& e) {
            ctx.err.line(cmd::message_for(e, target, msg::kInvalidDrive));
            return failed(ctx);
        }
    }
    ctx.out.line();
    ctx.out.line(cmd::with_drive(kBackingUp, target));
    char number[16];
    std::snprintf(number, sizeof number, "%02d", set);
    ctx.out.line(std::string(kDisketteNumber) + number);
    ctx.out.line();

    const std::string data_path = dos::host::join(target_root, set_name("BACKUP", set));
    const int data = ::open(data_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    std::ofstream control(dos::host::join(target_root, set_name("CONTROL", set)), std::ios::app);
    if (data < 0 || !control) {
        if (data >= 0) ::close(data);
        ctx.err.line(kNotAbleToBackup);
        return failed(ctx);
    }
    Status result = Status::Done;
    for (const Candidate& c : candidates) {
        ctx.out.line(c.dos_path);
        const off_t offset = ::lseek(data, 0, SEEK_END);
        const int rc = dos::append_file(c.host_path, data, dos::CopyMode::Binary);
        if (rc != 0) {
            // Whatever part of the file got there is cut off again.
            if (::ftruncate(data, offset) != 0) {}
            if (rc == ENOSPC || rc == EDQUOT || rc == EFBIG) {
                ctx.err.line(kLastNotBackedUp);
                result = Status::Failed;
                break;
            }
            ctx.err.line(kNotAbleToBackup);
            result = Status::Failed;
            continue;
        }
        control << c.dos_path << '\t' << offset << '\t' << c.st.st_size << '\t' << c.st.st_mtim.tv_sec << '\n';
        catalogue.mark(c.dos_path, c.st);
    }
    ::close(data);
    control.close();
    catalogue.save();
    if (result == Status::Failed) ctx.errorlevel = kErrorLevel;
    return result;
}

}  // namespace cmd
