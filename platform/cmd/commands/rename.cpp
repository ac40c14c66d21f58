// RENAME and REN: new names for the files of one directory, wildcards
// keeping the characters they stand for. An existing name is never
// replaced.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/dos_names.h"
#include "platform/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kDuplicateOrNotFound = "Duplicate file name or File not found";

// A long new name is cut to 8.3 as COPY cuts its targets: each part to its
// length, and the name ends at a second dot ("my.report.txt" is MY.REP).
std::string new_name_pattern(std::string_view typed) {
    const std::size_t dot = typed.find('.');
    if (dot != std::string_view::npos) typed = typed.substr(0, typed.find('.', dot + 1));
    return dos::normalize_dos_name(typed, dos::Wildcards::Allow);
}

}  // namespace

Status cmd_rename(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string& templ = inv.args[1];
    if (templ.find_first_of("\\:") != std::string::npos) {
        ctx.err.line(msg::kInvalidParameter);
        return Status::Failed;
    }
    const std::string new_pattern = new_name_pattern(templ);
    try {
        if (new_pattern.empty()) qt::raise_error(qt::err::kBadFileName, templ);
        const dos::FileSpec filespec = files.parse_file_spec(inv.args[0]);
        const std::string dir = dos::FileView::dos_text(filespec.directory);
        bool failed = false, renamed = false;
        for (const dos::DirEntry& e : files.list(dir, filespec.pattern)) {
            if (e.attributes & (dos::attr::kDirectory | dos::attr::kHidden)) continue;
            try {
                files.rename_entry(e, dos::apply_template(e.name, new_pattern));
                renamed = true;
            } catch (const qt::BasicError& error) {
                if (error.number() == qt::err::kPermissionDenied) throw;
                failed = true;
            }
        }
        if (failed || !renamed) {
            ctx.err.line(kDuplicateOrNotFound);
            return Status::Failed;
        }
    } catch (const qt::BasicError& e) {
        const int n = e.number();
        ctx.err.line(n == qt::err::kBadFileName || n == qt::err::kFileNotFound || n == qt::err::kPathNotFound
                         ? std::string(kDuplicateOrNotFound)
                         : cmd::message_for(e, files.drive_of(inv.args[0]), kDuplicateOrNotFound));
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
