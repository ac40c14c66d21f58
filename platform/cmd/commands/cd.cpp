// CD and CHDIR: shows or changes the current directory of a drive; never
// the current drive.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {
// DOS keeps at most 63 characters of a current directory.
constexpr std::size_t kLongestPath = 63;
}

Status cmd_cd(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string arg = inv.args.empty() ? std::string{} : inv.args[0];
    const char drive = files.drive_of(arg);
    const auto failed = [&](const dos::Error& error) {
        ctx.err.line(cmd::message_for(error, drive, msg::kInvalidDirectory));
        return Status::Failed;
    };
    if (arg.empty() || dos::FileView::split_drive(arg).drive_only()) {
        const dos::Result<std::string> current = files.try_current_directory(drive);
        if (!current) return failed(current.error());
        ctx.out.line(std::string(1, drive) + ":" + *current);
        return Status::Done;
    }
    const dos::Result<dos::ResolvedPath> target = files.try_resolve_directory(arg);
    if (!target) return failed(target.error());
    if (target->dos_path.size() > kLongestPath) return failed({qt::err::kPathNotFound, arg});
    if (const dos::Result<void> changed = files.try_change_directory(arg); !changed) return failed(changed.error());
    return Status::Done;
}

}  // namespace cmd
