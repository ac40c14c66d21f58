// VOL [d:]: the volume label of the current or the named drive.
#include "platform/cmd/command_support.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/machine/machine.h"

namespace cmd {

// Without an argument the current drive is used; an argument must be a drive alone, so "B:" passes
// but "B:\X" gets the invalid drive message.
Status cmd_vol(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    char drive = files.current_drive();
    if (!inv.args.empty()) {
        const dos::FileView::DrivePath typed = dos::FileView::split_drive(inv.args[0]);
        if (!typed.drive_only() || typed.drive < 'A' || typed.drive > 'Z') {
            ctx.err.line(msg::kInvalidDrive);
            return Status::Failed;
        }
        drive = typed.drive;
    }
    // The host root is wanted only for its error: the label replaces it in the same variable once
    // the root is found, so a failure of either step reaches the one check below.
    dos::Result<std::string> label = files.try_drive_host_root(drive);
    if (label) label = files.try_volume_label(drive);
    if (!label) {
        ctx.err.line(message_for(label.error(), drive, msg::kInvalidDrive));
        return Status::Failed;
    }
    ctx.out.line();
    ctx.out.line(volume_line(drive, *label));
    return Status::Done;
}

}  // namespace cmd
