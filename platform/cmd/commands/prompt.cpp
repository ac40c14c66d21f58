// PROMPT: sets the prompt text with its $ codes (see expand_prompt);
// PROMPT alone goes back to the default, the current directory and ">".
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/environment.h"
#include "platform/machine/machine.h"

namespace cmd {

Status cmd_prompt(Context& ctx, const Invocation& inv) {
    std::string_view text = inv.tail;
    text.remove_prefix(std::min(text.find_first_not_of(" \t="), text.size()));
    set_environment(ctx.machine, "PROMPT", text);
    return Status::Done;
}

}  // namespace cmd
