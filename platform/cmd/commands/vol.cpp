// VOL [d:]: the volume label of the current or the named drive.
#include "platform/cmd/command_support.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine.h"

namespace cmd {

Status cmd_vol(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    char drive = files.current_drive();
    if (!inv.args.empty()) {
        const std::string arg = upper(inv.args[0]);
        if (arg.size() != 2 || arg[1] != ':' || arg[0] < 'A' || arg[0] > 'Z') {
            ctx.err.line(msg::kInvalidDrive);
            return Status::Failed;
        }
        drive = arg[0];
    }
    try {
        files.drive_host_root(drive);
        const std::string label = files.volume_label(drive);
        ctx.out.line();
        ctx.out.line(volume_line(drive, label));
    } catch (const qt::BasicError& e) {
        ctx.err.line(message_for(e, drive, msg::kInvalidDrive));
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
