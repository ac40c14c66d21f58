// VERIFY: switches the check of written data on or off, or shows it.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine/machine.h"

namespace cmd {

Status cmd_verify(Context& ctx, const Invocation& inv) {
    const std::string word = upper(trim(inv.tail));
    if (word.empty()) {
        ctx.out.line(ctx.machine.command.verify ? msg::kVerifyOn : msg::kVerifyOff);
    } else if (word == "ON" || word == "OFF") {
        ctx.machine.command.verify = word == "ON";
    } else {
        ctx.err.line(msg::kMustSpecifyOnOff);
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
