// ERASE and DEL: remove the files a file pattern names; all files of a
// directory only after "Are you sure (Y/N)? ". Hidden and read-only files
// stay, as in DOS.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/dos_names.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kAreYouSure = "Are you sure (Y/N)? ";

// "*.*", "*xyz.*" (DOS ignores what follows a "*") or a bare directory:
// every file of the directory.
bool names_all_files(const dos::FileSpec& filespec) {
    return filespec.names_directory || dos::pattern_fields(filespec.pattern) == "???????????";
}

}  // namespace

Status cmd_erase(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string& arg = inv.args[0];
    const auto failed = [&](const dos::Error& error) {
        ctx.err.line(error.number == qt::err::kBadFileName ? std::string(msg::kFileNotFound)
                                                           : cmd::message_for(error, files.drive_of(arg), msg::kInvalidDirectory));
        return Status::Failed;
    };
    const dos::Result<dos::FileSpec> filespec = files.try_parse_file_spec(arg);
    if (!filespec) return failed(filespec.error());
    const dos::Result<std::vector<dos::DirEntry>> listed =
        files.try_list(dos::FileView::dos_text(filespec->directory), filespec->pattern);
    if (!listed) return failed(listed.error());
    std::vector<dos::DirEntry> targets;
    for (const dos::DirEntry& e : *listed) {
        if (!(e.attributes & (dos::attr::kDirectory | dos::attr::kHidden))) targets.push_back(e);
    }
    if (names_all_files(*filespec) && cmd::ask_yes_no(ctx, kAreYouSure) == cmd::Answer::No) return Status::Done;
    if (targets.empty()) {
        ctx.err.line(msg::kFileNotFound);
        return Status::Failed;
    }
    bool denied = false;
    for (const dos::DirEntry& e : targets) {
        const dos::Result<void> removed = files.try_remove_entry(e);
        // A read-only file stays and the others go; any other failure ends it.
        if (removed.error_number() == qt::err::kPermissionDenied) denied = true;
        else if (!removed) return failed(removed.error());
    }
    if (denied) {
        ctx.err.line(msg::kAccessDenied);
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
