// An answer to a command's question (TIME, DATE): typed at the console, or
// the next line of redirected input, shown after the question with its
// line end as the console shows a typed one (an ended input ends the
// question's line too); nothing when the input has ended.
#pragma once
#include <optional>
#include <string>

#include "platform/cmd/command.h"
#include "platform/cmd/processor.h"

namespace cmd {

inline std::optional<std::string> read_answer(Context& ctx) {
    if (!ctx.in.is_console()) {
        std::optional<std::string> line = ctx.in.read_line();
        ctx.out.line(line ? *line : std::string{});
        return line;
    }
    if (terminal_closed(ctx.machine)) return std::nullopt;
    std::string line = ctx.read_console_line(127);
    if (line.empty() && terminal_closed(ctx.machine)) return std::nullopt;
    return line;
}

// Splits "12:30:05.10" or "1-2-90" into its numeric fields at any of the
// separators; nothing when a field is empty, too long or not a number.
std::optional<std::vector<int>> numeric_fields(std::string_view text, std::string_view separators,
                                               std::size_t max_fields, std::size_t max_digits);

}  // namespace cmd
