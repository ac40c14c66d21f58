// ECHO: shows or sets the echo of batch lines, or prints its text (what
// follows the one separator after the word, further blanks kept).
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/cmd/processor.h"

namespace cmd {

Status cmd_echo(Context& ctx, const Invocation& inv) {
    const std::string word = upper(trim(inv.tail));
    bool* echo = ctx.session ? &ctx.session->echo : nullptr;
    if (word.empty()) {
        ctx.out.line(echo == nullptr || *echo ? msg::kEchoOn : msg::kEchoOff);
    } else if (word == "ON" || word == "OFF") {
        if (echo) *echo = word == "ON";
    } else {
        ctx.out.line(std::string_view(inv.tail).substr(1));
    }
    return Status::Done;
}

}  // namespace cmd
