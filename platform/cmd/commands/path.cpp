// PATH: shows the DOS search path ("PATH=..." or "No Path"), sets it
// (PATH C:\UTIL;C:\BIN) or clears it (PATH ;). Programs are looked for in
// its directories after the current one and before the host PATH.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/environment.h"
#include "platform/cmd/parser.h"
#include "platform/machine/machine.h"

namespace cmd {

Status cmd_path(Context& ctx, const Invocation& inv) {
    std::string value = trim(inv.tail);
    if (!value.empty() && value[0] == '=') value = trim(value.substr(1));
    if (value.empty()) {
        const std::optional<std::string> path = environment_value(ctx.machine, "PATH");
        ctx.out.line(path ? "PATH=" + *path : std::string("No Path"));
        return Status::Done;
    }
    set_environment(ctx.machine, "PATH", value == ";" ? std::string{} : upper(value));
    return Status::Done;
}

}  // namespace cmd
