// The flow of control: CALL, EXIT, FOR, GOTO, IF and SHIFT. They steer the
// command processor and its batch file, so each hands its tail to the
// running processor (processor.h), where the batch interpreter does the
// work; called on their own, without one, they do nothing.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/processor.h"

namespace cmd {

Status cmd_call(Context& ctx, const Invocation& inv) {
    if (ctx.processor && ctx.streams) ctx.processor->run_call(inv.tail, *ctx.streams);
    return Status::Done;
}

Status cmd_exit(Context& ctx, const Invocation&) {
    if (ctx.session) ctx.session->exit_requested = true;
    return Status::Done;
}

Status cmd_for(Context& ctx, const Invocation& inv) {
    if (ctx.processor && ctx.streams) ctx.processor->run_for(inv.tail, *ctx.streams);
    return Status::Done;
}

Status cmd_goto(Context& ctx, const Invocation& inv) {
    if (ctx.processor) ctx.processor->run_goto(inv.tail);
    return Status::Done;
}

Status cmd_if(Context& ctx, const Invocation& inv) {
    if (ctx.processor && ctx.streams) ctx.processor->run_if(inv.tail, *ctx.streams);
    return Status::Done;
}

Status cmd_shift(Context& ctx, const Invocation&) {
    if (ctx.processor) ctx.processor->run_shift();
    return Status::Done;
}

}  // namespace cmd
