// MD and MKDIR: a new directory under its upper-case DOS name.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {
constexpr std::string_view kUnableToCreate = "Unable to create directory";
}

// DOS keeps a directory's path, from the backslash after the drive, within
// 63 characters; a deeper directory could never be made current.
constexpr std::size_t kLongestPath = 63;

Status cmd_md(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const dos::Result<dos::ResolvedPath> target = files.try_resolve(inv.args[0]);
    if (target && target->dos_path.size() > kLongestPath + 2) {
        ctx.err.line(kUnableToCreate);
        return Status::Failed;
    }
    const dos::Result<void> made = target ? files.try_make_directory(inv.args[0]) : dos::Result<void>(target.error());
    if (made) return Status::Done;
    ctx.err.line(made.error_number() == qt::err::kDeviceUnavailable ? msg::kInvalidDrive : kUnableToCreate);
    return Status::Failed;
}

}  // namespace cmd
