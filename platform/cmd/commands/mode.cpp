// MODE: the one video mode of the machine, 80x25 colour text (CO80, also
// written BW80 or 80), set again: the screen is cleared in light grey on
// black and the cursor shown. The caller's colours are left as they were.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine.h"

namespace cmd {

Status cmd_mode(Context& ctx, const Invocation& inv) {
    const std::string mode = upper(inv.args[0]);
    if (mode != "CO80" && mode != "BW80" && mode != "80") {
        ctx.err.line(msg::kInvalidParameter);
        return Status::Failed;
    }
    qt::Console& console = ctx.machine.console;
    const int foreground = console.foreground(), background = console.background();
    console.color(7, 0);
    console.cls();
    console.cursor(true);
    console.color(foreground, background);
    return Status::Done;
}

}  // namespace cmd
