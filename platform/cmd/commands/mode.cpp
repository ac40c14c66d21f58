// MODE: a video mode set again. The machine has one screen, 80x25 colour
// text, so every mode DOS knows (CO80, BW80, 80, CO40, BW40, 40, MONO) sets
// that one: the screen is cleared in light grey on black and the cursor
// shown. The caller's colours are left as they were.
#include <algorithm>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine/machine.h"

namespace cmd {

Status cmd_mode(Context& ctx, const Invocation& inv) {
    const std::string mode = upper(inv.args[0]);
    static constexpr std::string_view kModes[] = {"CO80", "BW80", "80", "CO40", "BW40", "40", "MONO"};
    if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes)) {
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
