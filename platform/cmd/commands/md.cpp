// MD and MKDIR: a new directory under its upper-case DOS name.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/error.h"
#include "platform/machine.h"

namespace cmd {

namespace {
constexpr std::string_view kUnableToCreate = "Unable to create directory";
}

Status cmd_md(Context& ctx, const Invocation& inv) {
    try {
        ctx.machine.files.make_directory(inv.args[0]);
    } catch (const qt::BasicError& e) {
        ctx.err.line(e.number() == qt::err::kDeviceUnavailable ? msg::kInvalidDrive : kUnableToCreate);
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
