// PAUSE: the prompt, one key, a line end. Any text after PAUSE is seen only
// through the echo of a batch file.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"

namespace cmd {

Status cmd_pause(Context& ctx, const Invocation&) {
    ctx.out.write(msg::kStrikeAKey);
    ctx.wait_key();
    ctx.out.line();
    return Status::Done;
}

}  // namespace cmd
