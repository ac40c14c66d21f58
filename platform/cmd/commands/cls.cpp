// CLS: clears the screen in the current colours and homes the cursor.
#include <cstdio>

#include "platform/cmd/commands/commands.h"
#include "platform/machine/machine.h"

namespace cmd {

Status cmd_cls(Context& ctx, const Invocation&) {
    ctx.machine.console.cls();
    // On a host terminal's normal screen the terminal itself is cleared
    // (its scrollback keeps what was there).
    if (ctx.machine.command.console.line) {
        std::fputs("\x1b[H\x1b[2J", stdout);
        std::fflush(stdout);
    }
    return Status::Done;
}

}  // namespace cmd
