// XCOPY source [target] [/S] [/E] [/P] [/V]: the files a specification
// matches, and with /S those of every directory below it, copied into the
// same tree under the target (the current directory when none is given).
// Target directories are made as they are needed (/E: empty ones too),
// and they and the files get their sources' host names.
// Every copy is staged beside its target and moved into place complete.
// Links out of the drive, and directories met a second time through a
// link, are not walked.
#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cmd/command_support.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/dos/copy_data.h"
#include "platform/dos/dos_names.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kReading = "Reading source file(s)...";
constexpr std::string_view kCyclic = "Cannot perform a cyclic copy";
constexpr std::string_view kUnableToCreate = "Unable to create directory";
constexpr std::string_view kFileOrDirectory =
    " specify a file name\r\nor directory name on the target\r\n(F = file, D = directory)? ";
constexpr int kMostLevels = 32;

struct XcopyJob {
    Context& ctx;
    dos::FileView& files;
    bool subdirs = false;   // /S
    bool empty = false;     // /E
    bool prompt = false;    // /P
    bool verify = false;    // /V or VERIFY ON
    char drive = 'C';       // of the source
    int copied = 0;
    bool stop = false;
    std::set<std::string> walked{};        // source directories, canonical
    // The target directory of each level of the walk: the top one, then
    // one per source directory entered, made only when a file goes into it
    // (or at once with /E).
    struct Level {
        std::string host_name;  // the source directory's; empty for the top
        std::optional<dos::ResolvedPath> made{};  // once it exists
    };
    std::vector<Level> levels{};
};

std::string joined(const std::string& dir, const std::string& name) {
    return dir.back() == '\\' ? dir + name : dir + "\\" + name;
}


void report_errno(XcopyJob& job, int host_errno, char drive) {
    job.ctx.err.line(creation_message(host_errno, drive));
    if (ends_the_copy(qt::basic_error_from_errno(host_errno))) job.stop = true;
}

// Makes the target directories down to the deepest level now; false after
// saying why one could not be made. One that is there under its source's
// host name is taken as it is.
bool make_levels(XcopyJob& job) {
    for (std::size_t i = 1; i < job.levels.size(); ++i) {
        XcopyJob::Level& level = job.levels[i];
        if (level.made) continue;
        const dos::Result<dos::ResolvedPath> made = job.files.try_make_directory_in(*job.levels[i - 1].made, level.host_name);
        if (!made) {
            job.ctx.err.line(kUnableToCreate);
            job.stop = true;
            return false;
        }
        level.made = *made;
    }
    return true;
}

// The name a file gets in its target directory: its source's host name,
// or the DOS name typed for a target that names one file.
struct TargetName {
    std::string text;
    bool host_name = false;
};

// The name a target takes from its source: the host name whole, or the
// DOS name (PRN~1) where the host name is a device's, which is never made.
TargetName name_from_source(const dos::DirEntry& source) {
    if (dos::is_device_name(source.host_name)) return {source.name, true};
    return {source.host_name, true};
}

void copy_file(XcopyJob& job, const dos::DirEntry& source, const std::string& shown, const TargetName& name) {
    if (job.prompt && ask_yes_no(job.ctx, shown + " (Y/N)? ") == Answer::No) return;
    if (!job.prompt) job.ctx.out.line(shown);
    // The view opens the source and refuses one that leads out of the drives.
    struct stat source_status {};
    const dos::Result<dos::OpenFile> data = job.files.try_open_read(job.drive, source, &source_status);
    if (!data) {
        job.ctx.err.line(message_for(data.error(), job.drive, msg::kFileNotFound));
        return;
    }
    if (!make_levels(job)) return;
    // The directory as it was made or found: the view's calls below look in
    // its listing again, so a directory gone meanwhile is still noticed.
    const dos::ResolvedPath& dir = *job.levels.back().made;
    const std::string target_dir = dos::FileView::dos_text(dir);
    const dos::Result<dos::ResolvedPath> t = name.host_name ? job.files.try_resolve_host_name_in(dir, name.text)
                                                            : job.files.try_resolve_in(dir, name.text);
    const std::string target_dos = t && name.host_name ? dos::FileView::dos_text(*t) : joined(target_dir, name.text);
    if (t && t->exists && dos::same_file(t->host_path, source.host_path)) {
        job.ctx.err.line(msg::kOntoItself);
        return;
    }
    const dos::Result<std::string> writable = t ? job.files.try_writable_file(*t, target_dos) : t.error();
    if (!writable) {
        job.ctx.err.line(creation_message(writable.error(), dir.drive, msg::kFileCreationError));
        return;
    }
    const std::string& target = *writable;
    const bool existed = t->exists;
    // A file that has appeared on the host under a new target's name since
    // it was resolved is not replaced.
    const dos::FileView::NewFilePlace place = job.files.new_file_place(target);
    dos::StagedFile staged(target, existed ? dos::StagedFile::Target::Replace : dos::StagedFile::Target::New,
                           place.directory, dos::StagedFile::target_mode(source_status.st_mode), place.mask);
    const char target_drive = t->drive;
    if (staged.error()) return report_errno(job, staged.error(), target_drive);
    if (const int rc = dos::append_data(data->fd(), staged.fd(), dos::CopyMode::Binary,
                                        static_cast<std::uint64_t>(source_status.st_size)))
        return report_errno(job, rc, target_drive);
    if (const int rc = staged.commit_with(&source_status)) {
        job.files.forget_listings();
        if (rc != EEXIST) return report_errno(job, rc, target_drive);
        job.ctx.err.line(target_taken_line(target_dos));
        return;
    }
    job.files.note_created(target);
    if (job.verify) {
        const dos::Result<dos::OpenFile> written = job.files.try_open_read(target_dos);
        if (!written || !dos::same_contents(data->fd(), written->fd())) {
            job.ctx.err.line(msg::kVerifyError);
            return;
        }
    }
    ++job.copied;
}

// The real path of a source directory the first time the walk meets it
// inside the drive; nothing when it lies outside or was walked already.
// A directory that is no link lies where its parent's real path says.
std::optional<std::string> first_visit(XcopyJob& job, const std::string& host_path,
                                       const std::optional<std::string>& parent_real = {}) {
    std::optional<std::string> real;
    struct stat st {};
    if (parent_real && ::lstat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        real = *parent_real + host_path.substr(host_path.rfind('/'));
    else
        real = job.files.real_path_within(job.drive, host_path);
    if (!real || !job.walked.insert(*real).second) return std::nullopt;
    return real;
}

// One source directory: its matching files, then (with /S) the directories
// below it into the same names under the target. real: its real path.
void copy_directory(XcopyJob& job, const dos::ResolvedPath& source_dir, const std::optional<std::string>& real,
                    const std::string& pattern, const std::string& shown_prefix, int level) {
    // One listing for both: the files are matched here.
    const dos::Result<std::vector<dos::DirEntry>> entries = job.files.try_list_in(source_dir, {}, dos::FileView::ListDetail::Kinds);
    if (!entries) return;  // gone meanwhile, or refused
    const std::string upper_pattern = dos::to_upper(pattern);
    for (const dos::DirEntry& e : *entries) {
        if (job.stop) return;
        if (e.attributes & (dos::attr::kDirectory | dos::attr::kHidden | dos::attr::kVolume)) continue;
        if (!dos::matches_pattern(e.name, upper_pattern)) continue;
        copy_file(job, e, shown_prefix + e.name, name_from_source(e));
    }
    if (!job.subdirs || level >= kMostLevels) return;
    for (const dos::DirEntry& e : *entries) {
        if (job.stop) return;
        if (!(e.attributes & dos::attr::kDirectory) || e.name == "." || e.name == ".." ||
            (e.attributes & dos::attr::kHidden))
            continue;
        const std::optional<std::string> below = first_visit(job, e.host_path, real);
        if (!below) continue;
        // Found by its name in the directory resolved, not from the root again.
        const dos::Result<dos::ResolvedPath> below_dir = job.files.try_resolve_in(source_dir, e.name);
        if (!below_dir) continue;  // gone meanwhile
        // A directory with nothing copied into it is not made (without /E).
        job.levels.push_back({name_from_source(e).text, {}});
        if (!job.empty || make_levels(job))
            copy_directory(job, *below_dir, below, pattern, shown_prefix + e.name + "\\", level + 1);
        job.levels.pop_back();
    }
}

// True when the target directory is the source directory or below it.
bool within(const dos::ResolvedPath& target, const dos::ResolvedPath& source) {
    if (target.drive != source.drive) return false;
    if (source.dos_path == "\\" || target.dos_path == source.dos_path) return true;
    return target.dos_path.rfind(source.dos_path + "\\", 0) == 0;
}

bool matches_a_file(dos::FileView& files, const dos::FileSpec& source) {
    const dos::Result<std::vector<dos::DirEntry>> listed =
        files.try_list(dos::FileView::dos_text(source.directory), source.pattern, dos::FileView::ListDetail::Kinds);
    if (!listed) return false;
    for (const dos::DirEntry& e : *listed)
        if (!(e.attributes & (dos::attr::kDirectory | dos::attr::kHidden))) return true;
    return false;
}

}  // namespace

Status cmd_xcopy(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    XcopyJob job{ctx, files};
    job.subdirs = inv.has_switch("S") || inv.has_switch("E");
    job.empty = inv.has_switch("E");
    job.prompt = inv.has_switch("P");
    job.verify = inv.has_switch("V") || ctx.machine.command.verify;
    const std::string target_text = inv.args.size() > 1 ? inv.args[1] : std::string(".");
    const auto failed = [&](const dos::Error& error) {
        ctx.err.line(message_for(error, files.drive_of(inv.args[0]), msg::kInvalidDirectory));
        return Status::Failed;
    };
    const dos::Result<dos::FileSpec> parsed = files.try_parse_file_spec(inv.args[0]);
    if (!parsed) return failed(parsed.error());
    const dos::FileSpec& source = *parsed;
    job.drive = source.directory.drive;
    if (!job.subdirs && !matches_a_file(files, source)) {
        // Nothing to copy: no target directory is made for it.
        ctx.err.line(std::string(msg::kFileNotFound) + " - " + inv.args[0]);
        ctx.out.line(copied_line(0));
        return Status::Failed;
    }
    const dos::Result<dos::ResolvedPath> t = files.try_resolve(target_text);
    if (!t) return failed(t.error());
    const bool names_a_directory = target_text.back() == '\\' || dos::FileView::split_drive(target_text).drive_only();
    // A new target that does not say what it is (no "\" at its end) is
    // asked about.
    bool file_target = t->exists && !t->is_directory;
    if (!t->exists && !names_a_directory) {
        const std::optional<char> kind = ask_letter(ctx, "Does " + target_text + std::string(kFileOrDirectory), "FD");
        if (!kind) {
            ctx.out.line(copied_line(0));
            return Status::Failed;
        }
        file_target = *kind == 'F';
    }
    dos::ResolvedPath target;
    std::string target_name;  // set when the target names one file
    if (file_target) {
        const dos::Result<dos::FileSpec> file_target = files.try_parse_file_spec(target_text);
        if (!file_target) return failed(file_target.error());
        target = file_target->directory;
        target_name = file_target->pattern;
    } else {
        if (job.subdirs && within(*t, source.directory)) {
            ctx.err.line(kCyclic);
            return Status::Failed;
        }
        if (!t->exists) {
            // A name that is taken, or a device's, is no directory to make.
            if (const dos::Result<void> made = files.try_make_directory(target_text); !made) {
                if (made.error_number() != qt::err::kPathFileAccessError) return failed(made.error());
                ctx.err.line(kUnableToCreate);
                return Status::Failed;
            }
        }
        const dos::Result<dos::ResolvedPath> directory = files.try_resolve_directory(target_text);
        if (!directory) return failed(directory.error());
        target = *directory;
    }
    ctx.out.line(kReading);
    const std::optional<std::string> real = first_visit(job, source.directory.host_path);
    const std::string source_dir = dos::FileView::dos_text(source.directory);
    job.levels.push_back({{}, target});
    if (!target_name.empty()) {
        if (const dos::Result<std::vector<dos::DirEntry>> listed =
                files.try_list(source_dir, source.pattern, dos::FileView::ListDetail::Kinds)) {
            for (const dos::DirEntry& e : *listed)
                if (!(e.attributes & (dos::attr::kDirectory | dos::attr::kHidden)))
                    copy_file(job, e, source.typed_prefix + e.name, {target_name});
        }
    } else {
        copy_directory(job, source.directory, real, source.pattern, source.typed_prefix, 0);
    }
    ctx.out.line(copied_line(static_cast<std::uint64_t>(job.copied)));
    return job.copied > 0 ? Status::Done : Status::Failed;
}

}  // namespace cmd
