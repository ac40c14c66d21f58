// ATTRIB [+R|-R] [+A|-A] [+H|-H] [file] [/S]: shows or changes the
// attributes of the files a specification matches (every file of the
// current directory when none is named), with /S in every directory below
// it too. On the host: read-only is the lack of write permission, hidden a
// dot-file or a file marked +H, archive a file BACKUP's catalogue does not
// hold as it is now. /S never walks a link out of the drive, a directory
// a second time (a loop of links) or a hidden directory.
#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cmd/command_support.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/dos/backup_catalog.h"
#include "platform/dos/hidden_marks.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

// One attribute to set (+) or clear (-); unset when not typed.
struct Change {
    // False means the letter was not typed, so that attribute stays as it is; on has a meaning
    // only when this is true.
    bool given = false;
    bool on = false;
};

struct AttribRequest {
    Change read_only, archive, hidden;
    std::string filespec;
    bool subdirectories = false;  // /S
    bool changes() const { return read_only.given || archive.given || hidden.given; }
};

constexpr int kMostLevels = 32;

bool parse_request(const Invocation& inv, AttribRequest& request) {
    request.subdirectories = inv.has_switch("S");
    for (const std::string& arg : inv.args) {
        if (arg.size() == 2 && (arg[0] == '+' || arg[0] == '-')) {
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
            Change* change = letter == 'R' ? &request.read_only : letter == 'A' ? &request.archive
                             : letter == 'H'                    ? &request.hidden
                                                                : nullptr;
            if (!change) return false;
            *change = {true, arg[0] == '+'};
        } else if (request.filespec.empty()) {
            request.filespec = arg;
        } else {
            return false;
        }
    }
    return true;
}

// "  A  HR     C:\PATH\NAME.EXT", the letters in their columns.
std::string attribute_line(int attributes, bool archive, const std::string& dos_path) {
    // The archive letter comes from the caller, since it is worked out from the backup catalogue
    // and not from the attribute bits.
    std::string line = "  ";
    line += archive ? 'A' : ' ';
    line += "   ";
    line += (attributes & dos::attr::kHidden) ? 'H' : ' ';
    line += (attributes & dos::attr::kReadOnly) ? 'R' : ' ';
    return line + "     " + dos_path;
}

// A file found, with the DOS directory it was found in ("\" or "\SUB\").
struct Target {
    dos::DirEntry entry;
    std::string dos_dir;
};

struct Walk {
    dos::FileView& files;
    char drive;
    std::string pattern;
    std::set<std::string> walked{};  // host directories, canonical
    std::vector<Target> targets{};
};

// True for a directory inside the drive not walked before.
bool first_visit(Walk& walk, const std::string& host_path) {
    const std::optional<std::string> real = walk.files.real_path_within(walk.drive, host_path);
    return real && walk.walked.insert(*real).second;
}

// The matching files of one directory, then (with /S) of those below it.
void collect(Walk& walk, const std::string& dos_dir, bool subdirectories, int level) {
    const std::string dir_text = std::string(1, walk.drive) + ":" + dos_dir;
    if (const auto listed = walk.files.try_list(dir_text, walk.pattern)) {
        for (const dos::DirEntry& e : *listed)
            if (!(e.attributes & (dos::attr::kDirectory | dos::attr::kVolume))) walk.targets.push_back({e, dos_dir});
    }
    if (!subdirectories || level >= kMostLevels) return;
    const auto entries = walk.files.try_list(dir_text);
    if (!entries) return;
    for (const dos::DirEntry& e : *entries) {
        if (!(e.attributes & dos::attr::kDirectory) || e.name == "." || e.name == ".." ||
            (e.attributes & dos::attr::kHidden) || e.outside_link || !first_visit(walk, e.host_path))
            continue;
        collect(walk, dos_dir + e.name + "\\", true, level + 1);
    }
}

}  // namespace

Status cmd_attrib(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    AttribRequest request;
    if (!parse_request(inv, request)) {
        ctx.err.line(msg::kInvalidParameter);
        return Status::Failed;
    }
    const dos::Result<dos::FileSpec> found = files.try_parse_file_spec(request.filespec.empty() ? std::string("*.*") : request.filespec);
    const dos::Result<std::vector<dos::DirEntry>> listed =
        found ? files.try_list(dos::FileView::dos_text(found->directory), found->pattern) : found.error();
    if (!listed) {
        ctx.err.line(message_for(listed.error(), files.drive_of(request.filespec), msg::kFileNotFound));
        return Status::Failed;
    }
    const dos::FileSpec& spec = *found;
    const char drive = spec.directory.drive;
    Walk walk{files, drive, spec.pattern};
    if (request.subdirectories) first_visit(walk, spec.directory.host_path);
    collect(walk, spec.directory.dos_path == "\\" ? "\\" : spec.directory.dos_path + "\\", request.subdirectories, 0);
    if (walk.targets.empty()) {
        ctx.err.line(msg::kFileNotFound);
        return Status::Failed;
    }
    dos::BackupCatalogue catalogue(files.config().data_root, drive);
    dos::HiddenMarks hidden(files.config().data_root);
    Status status = Status::Done;
    bool catalogue_changed = false;
    for (const Target& target : walk.targets) {
        const dos::DirEntry& e = target.entry;
        const std::string dos_path = target.dos_dir + e.name;
        // A link out of the drives is listed; nothing of what it leads to
        // is read or changed.
        const dos::Result<struct stat> found_status = files.try_file_status(drive, e);
        if (!request.changes()) {
            const struct stat st = found_status.value_or({});
            ctx.out.line(attribute_line(e.attributes, catalogue.changed(dos_path, st), std::string(1, drive) + ":" + dos_path));
            continue;
        }
        if (!found_status) {
            ctx.err.line(msg::kAccessDenied);
            status = Status::Failed;
            continue;
        }
        bool ok = true;
        if (request.read_only.given) ok = files.try_set_read_only(drive, e, request.read_only.on).ok() && ok;
        if (request.hidden.given) ok = hidden.set(e.host_path, request.hidden.on, !e.host_name.empty() && e.host_name[0] == '.') && ok;
        if (request.archive.given) {
            const struct stat st = files.try_file_status(drive, e).value_or({});
            if (request.archive.on)
                catalogue.forget(dos_path);
            else
                catalogue.mark(dos_path, st);
            catalogue_changed = true;
        }
        if (!ok) {
            ctx.err.line(msg::kAccessDenied);
            status = Status::Failed;
        }
    }
    if (catalogue_changed && !catalogue.save()) {
        ctx.err.line(msg::kAccessDenied);
        status = Status::Failed;
    }
    return status;
}

}  // namespace cmd
