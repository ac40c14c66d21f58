// BACKUP: copies the files of a drive (with /S its subdirectories, with /M
// only files changed since their last backup) into BACKUP.nnn on the
// target drive, with the index CONTROL.nnn; /A adds to the set there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/dos/backup_catalog.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/copy_data.h"
#include "platform/dos/dos_names.h"
#include "platform/machine/machine.h"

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
    std::string dos_path;  // from the root, without the drive: "\\DOS\\FORMAT.COM"
    dos::DirEntry entry;   // as the listing gave it
    struct stat st {};
};

struct Collect {
    const dos::FileView& files;
    char drive = 0;
    std::string pattern;
    bool subdirs = false;
    // The target's root, which may lie inside the source tree (A: under the
    // home directory that is D:): it is never backed up into itself.
    std::string target_root;
};

// The files of a directory the walk reached through its listings, its own
// first, then its subdirectories' in DOS name order; links are not taken.
void collect(const Collect& how, const dos::DirEntry& directory, const std::string& dos_dir, int depth,
             std::vector<Candidate>& out) {
    const dos::Result<std::vector<dos::DirEntry>> listed = how.files.try_list_within(how.drive, directory);
    if (!listed) return;
    std::vector<Candidate> directories;
    directories.reserve(listed->size());
    for (const dos::DirEntry& e : *listed) {
        const dos::Result<struct stat> st = how.files.try_entry_status(e);
        if (!st || S_ISLNK(st->st_mode)) continue;
        Candidate c{(dos_dir == "\\" ? "\\" : dos_dir + "\\") + e.name, e, *st};
        if (S_ISDIR(c.st.st_mode)) {
            if (how.subdirs && depth < kMaxDepth && !dos::same_file(e.host_path, how.target_root))
                directories.push_back(std::move(c));
            continue;
        }
        if (S_ISREG(c.st.st_mode) && dos::matches_pattern(e.name, how.pattern)) out.push_back(std::move(c));
    }
    for (const Candidate& d : directories) collect(how, d.entry, d.dos_path, depth + 1, out);
}

// The number of the backup set already on the target, 0 when there is none.
int existing_set(const std::vector<dos::DirEntry>& target_files) {
    int last = 0;
    for (const dos::DirEntry& e : target_files) {
        if (e.name.rfind("CONTROL.", 0) == 0) last = std::max(last, std::atoi(e.name.c_str() + 8));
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
void erase_root_files(dos::FileView& files, const std::vector<dos::DirEntry>& target_files) {
    for (const dos::DirEntry& e : target_files) {
        const dos::Result<struct stat> st = files.try_entry_status(e);
        if (st && !S_ISDIR(st->st_mode)) files.try_erase_entry(e);
    }
}

// A line of the set's index: the file, where its data starts in BACKUP.nnn,
// how many bytes it has there and its modification time.
bool write_index_line(int fd, const Candidate& c, off_t offset, off_t size) {
    const std::string line = c.dos_path + '\t' + std::to_string(offset) + '\t' + std::to_string(size) + '\t' +
                             std::to_string(c.st.st_mtim.tv_sec) + '\n';
    return ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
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
    const dos::FileView::DrivePath target_arg = dos::FileView::split_drive(inv.args[1]);
    if (!target_arg.drive || target_arg.path.find_first_not_of('\\') != std::string_view::npos) {
        ctx.err.line(msg::kInvalidParameter);
        return failed(ctx);
    }
    const char source_drive = files.drive_of(inv.args[0]);
    const char target = target_arg.drive;
    if (source_drive == target) {
        ctx.err.line(kSameDrives);
        return failed(ctx);
    }
    const dos::Result<dos::FileSpec> filespec = files.try_parse_file_spec(inv.args[0]);
    if (!filespec) {
        ctx.err.line(cmd::message_for(filespec.error(), source_drive, msg::kInvalidDirectory));
        return failed(ctx);
    }
    if (!files.drive_mapped(target)) {
        ctx.err.line(cmd::message_for(dos::Error{qt::err::kDeviceUnavailable, inv.args[1]}, source_drive, msg::kInvalidDirectory));
        return failed(ctx);
    }
    // Only a removable drive is written over, and never one that is or
    // holds another drive, the data directory or the programs.
    if (!files.drive_removable(target) || files.drive_overlap(target)) {
        ctx.err.line(kNotBackupSet);
        return failed(ctx);
    }
    if (!wait_for_diskette(ctx, inv, target)) return failed(ctx);
    const std::string target_root_text{target, ':', '\\'};
    const auto target_failed = [&](const dos::Error& error) {
        ctx.err.line(cmd::message_for(error, target, msg::kInvalidDrive));
        return failed(ctx);
    };
    const dos::Result<std::string> target_root = files.try_drive_host_root(target);
    if (!target_root) return target_failed(target_root.error());
    int set = 1;
    if (inv.has_switch("A")) {
        const dos::Result<std::vector<dos::DirEntry>> target_files = files.try_list(target_root_text);
        if (!target_files) return target_failed(target_files.error());
        set = existing_set(*target_files);
        if (set == 0 && !target_files->empty()) {
            ctx.err.line(kNotBackupSet);
            return failed(ctx);
        }
        set = std::max(set, 1);
    }

    std::vector<Candidate> candidates;
    const Collect how{files, filespec->directory.drive, filespec->pattern, inv.has_switch("S"), *target_root};
    if (!dos::same_file(filespec->directory.host_path, *target_root)) {
        dos::DirEntry start;
        start.name = filespec->directory.dos_path;
        start.host_path = filespec->directory.host_path;
        start.attributes = dos::attr::kDirectory;
        collect(how, start, filespec->directory.dos_path, 0, candidates);
    }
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
        const dos::Result<std::vector<dos::DirEntry>> target_files = files.try_list(target_root_text);
        if (!target_files) return target_failed(target_files.error());
        erase_root_files(files, *target_files);
    }
    ctx.out.line();
    ctx.out.line(cmd::with_drive(kBackingUp, target));
    char number[16];
    std::snprintf(number, sizeof number, "%02d", set);
    ctx.out.line(std::string(kDisketteNumber) + number);
    ctx.out.line();

    const dos::Result<dos::OpenFile> data = files.try_open_for_writing(target_root_text + set_name("BACKUP", set));
    const dos::Result<dos::OpenFile> control = files.try_open_for_writing(target_root_text + set_name("CONTROL", set));
    if (!data || !control) {
        ctx.err.line(kNotAbleToBackup);
        return failed(ctx);
    }
    Status result = Status::Done;
    for (const Candidate& c : candidates) {
        ctx.out.line(c.dos_path);
        const off_t offset = ::lseek(data->fd(), 0, SEEK_END);
        const dos::Result<dos::OpenFile> source = files.try_open_entry(c.entry);
        const int rc = source ? dos::append_data(source->fd(), data->fd(), dos::CopyMode::Binary) : EACCES;
        const off_t end = ::lseek(data->fd(), 0, SEEK_END);
        if (rc != 0 || offset < 0 || end < offset || !write_index_line(control->fd(), c, offset, end - offset)) {
            // Whatever part of the file got there is cut off again.
            if (offset >= 0 && ::ftruncate(data->fd(), offset) != 0) {}
            if (rc == ENOSPC || rc == EDQUOT || rc == EFBIG) {
                ctx.err.line(kLastNotBackedUp);
                result = Status::Failed;
                break;
            }
            ctx.err.line(kNotAbleToBackup);
            result = Status::Failed;
            continue;
        }
        catalogue.mark(c.dos_path, c.st);
    }
    catalogue.save();
    if (result == Status::Failed) ctx.errorlevel = kErrorLevel;
    return result;
}

}  // namespace cmd
