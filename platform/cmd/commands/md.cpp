// MD and MKDIR: a new directory under its upper-case DOS name.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/error.h"
#include "platform/machine.h"

namespace cmd {

namespace {
constexpr std::string_view kUnableToCreate = "Unable to create directory";
}

// DOS keeps a directory's path, from the backslash after the drive, within
// 63 characters; a deeper directory could never be made current.
constexpr std::size_t kLongestPath = 63;

Status cmd_md(Context& ctx, const Invocation& inv) {
    try {
        const dos::ResolvedPath target = ctx.machine.files.resolve(inv.args[0]);
        if (target.dos_path.size() > kLongestPath + 2) {
            ctx.err.line(kUnableToCreate);
            return Status::Failed;
        }
        ctx.machine.files.make_directory(inv.args[0]);
    } catch (const qt::BasicError& e) {
        ctx.err.line(e.number() == qt::err::kDeviceUnavailable ? msg::kInvalidDrive : kUnableToCreate);
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
