// RD and RMDIR: removes an empty directory that is not a current one.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {
constexpr std::string_view kInvalidPath1 = "Invalid path, not directory,";
constexpr std::string_view kInvalidPath2 = "or directory not empty";
}

Status cmd_rd(Context& ctx, const Invocation& inv) {
    const dos::Result<void> removed = ctx.machine.files.try_remove_directory(inv.args[0]);
    if (removed) return Status::Done;
    if (removed.error_number() == qt::err::kDeviceUnavailable) {
        ctx.err.line(msg::kInvalidDrive);
    } else {
        ctx.err.line(kInvalidPath1);
        ctx.err.line(kInvalidPath2);
    }
    return Status::Failed;
}

}  // namespace cmd
