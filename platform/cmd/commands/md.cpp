// MD and MKDIR: a new directory under its upper-case DOS name.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/error.h"
#include "platform/machine.h"

namespace cmd {

namespace {
constexpr std::string_view kUnableToCreate = "Unable to create directory";
}

int cmd_md(Context& ctx, const Invocation& inv) {
    if (inv.args.size() != 1 || !inv.switches.empty()) {
        ctx.err.line(inv.args.empty() ? msg::kInvalidNumberOfParameters : msg::kInvalidParameter);
        return 1;
    }
    try {
        ctx.machine.files.make_directory(inv.args[0]);
    } catch (const qt::BasicError& e) {
        ctx.err.line(e.number() == qt::err::kDeviceUnavailable ? msg::kInvalidDrive : kUnableToCreate);
        return 1;
    }
    return 0;
}

}  // namespace cmd
