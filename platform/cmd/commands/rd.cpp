// RD and RMDIR: removes an empty directory that is not a current one.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/error.h"
#include "platform/machine.h"

namespace cmd {

namespace {
constexpr std::string_view kInvalidPath1 = "Invalid path, not directory,";
constexpr std::string_view kInvalidPath2 = "or directory not empty";
}

int cmd_rd(Context& ctx, const Invocation& inv) {
    if (inv.args.size() != 1 || !inv.switches.empty()) {
        ctx.err.line(inv.args.empty() ? msg::kInvalidNumberOfParameters : msg::kInvalidParameter);
        return 1;
    }
    try {
        ctx.machine.files.remove_directory(inv.args[0]);
    } catch (const qt::BasicError& e) {
        if (e.number() == qt::err::kDeviceUnavailable) {
            ctx.err.line(msg::kInvalidDrive);
        } else {
            ctx.err.line(kInvalidPath1);
            ctx.err.line(kInvalidPath2);
        }
        return 1;
    }
    return 0;
}

}  // namespace cmd
