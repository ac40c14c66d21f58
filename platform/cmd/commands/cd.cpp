// CD and CHDIR: shows or changes the current directory of a drive; never
// the current drive.
#include <unistd.h>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/machine.h"

namespace cmd {

namespace {
// DOS keeps at most 63 characters of a current directory.
constexpr std::size_t kLongestPath = 63;
}

Status cmd_cd(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string arg = inv.args.empty() ? std::string{} : inv.args[0];
    const char drive = files.drive_of(arg);
    try {
        if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
            ctx.out.line(std::string(1, drive) + ":" + files.current_directory(drive));
            return Status::Done;
        }
        const dos::ResolvedPath target = files.resolve_directory(arg);
        if (target.dos_path.size() > kLongestPath) qt::raise_error(qt::err::kPathNotFound, arg);
        // A directory the user may not enter is no current directory.
        if (::access(target.host_path.c_str(), X_OK) != 0) qt::raise_error(qt::err::kPermissionDenied, arg);
        files.change_directory(arg);
    } catch (const qt::BasicError& e) {
        ctx.err.line(cmd::message_for(e, drive, msg::kInvalidDirectory));
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
