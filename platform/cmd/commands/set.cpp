// SET: lists the environment, sets a variable (SET NAME=value) or removes
// one (SET NAME=). The name is kept in upper case, the value as typed.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/environment.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine/machine.h"

namespace cmd {

Status cmd_set(Context& ctx, const Invocation& inv) {
    const std::string_view tail = inv.tail;
    const std::size_t start = std::min(tail.find_first_not_of(" \t"), tail.size());
    const std::string_view assignment = tail.substr(start);
    if (trim(assignment).empty()) {
        for (const std::string& entry : ctx.machine.command.environment) ctx.out.line(entry);
        return Status::Done;
    }
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        ctx.err.line(msg::kSyntaxError);
        return Status::Failed;
    }
    set_environment(ctx.machine, assignment.substr(0, equals), assignment.substr(equals + 1));
    return Status::Done;
}

}  // namespace cmd
