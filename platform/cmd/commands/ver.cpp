// VER: an empty line, then the version line whose last four characters
// the menu's first run reads as the DOS version.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"

namespace cmd {

Status cmd_ver(Context& ctx, const Invocation&) {
    ctx.out.line();
    ctx.out.line(msg::kVersionLine);
    return Status::Done;
}

}  // namespace cmd
