// CLS: clears the screen in the current colours and homes the cursor.
#include "platform/cmd/commands/commands.h"
#include "platform/machine.h"

namespace cmd {

Status cmd_cls(Context& ctx, const Invocation&) {
    ctx.machine.console.cls();
    return Status::Done;
}

}  // namespace cmd
