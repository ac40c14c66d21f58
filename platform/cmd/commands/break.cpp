// BREAK: shows or sets whether Ctrl-C is looked for during every DOS call.
// The console checks Ctrl-C at every read and write whichever it is; the
// state is kept for BREAK to show.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine/machine.h"

namespace cmd {

Status cmd_break(Context& ctx, const Invocation& inv) {
    const std::string word = upper(trim(inv.tail));
    if (word.empty()) {
        ctx.out.line(ctx.machine.command.break_checking ? msg::kBreakOn : msg::kBreakOff);
    } else if (word == "ON" || word == "OFF") {
        ctx.machine.command.break_checking = word == "ON";
    } else {
        ctx.err.line(msg::kMustSpecifyOnOff);
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
