// TIME: shows the DOS clock and asks for a new time, or sets it from its
// argument. The DOS clock is an offset over the host's; the host clock is
// never touched.
#include <cstdio>

#include "platform/cmd/commands/answer.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine/machine.h"

namespace cmd {

// Splits text into decimal fields with one separator character between each two: with ":." as
// separators, "9:30" gives {9, 30}. Nothing comes back for empty text, a doubled or trailing
// separator, a character that is neither digit nor separator, a field longer than max_digits, or
// one field too many. The ranges of the values are left to the caller.
std::optional<std::vector<int>> numeric_fields(std::string_view text, std::string_view separators,
                                               std::size_t max_fields, std::size_t max_digits) {
    std::vector<int> fields;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
        const std::size_t digits = i - start;
        if (digits == 0 || digits > max_digits) return std::nullopt;
        fields.push_back(value);
        if (fields.size() > max_fields) return std::nullopt;
        if (i == text.size()) return fields;
        if (separators.find(text[i]) == std::string_view::npos) return std::nullopt;
        ++i;
    }
}

namespace {

bool set_time_from(Context& ctx, std::string_view text) {
    auto fields = numeric_fields(trim(text), ":.", 4, 2);
    if (!fields) return false;
    std::vector<int> f = *fields;
    // Fields left out count as zero, so "9:30" becomes 9, 30, 0, 0 and the checks below can index
    // all four.
    f.resize(4, 0);
    if (f[0] > 23 || f[1] > 59 || f[2] > 59 || f[3] > 99) return false;
    ctx.machine.clock.set_time(f[0], f[1], f[2]);
    return true;
}

}  // namespace

// A bad argument gets the error and then the same question as no argument, but without the current
// time being shown. The loop ends at a valid time, or at a blank or missing answer, which leaves
// the clock as it is; each way out is Status::Done.
Status cmd_time(Context& ctx, const Invocation& inv) {
    const std::string argument = trim(inv.tail);
    if (!argument.empty()) {
        if (set_time_from(ctx, argument)) return Status::Done;
        ctx.err.line(msg::kInvalidTime);
    } else {
        const qt::DosDateTime now = ctx.machine.clock.now();
        char text[32];
        std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", now.hour, now.minute, now.second, now.hundredths);
        ctx.out.line(std::string(msg::kCurrentTime) + text);
    }
    while (true) {
        ctx.out.write(msg::kEnterNewTime);
        const std::optional<std::string> answer = read_answer(ctx);
        if (!answer || trim(*answer).empty()) return Status::Done;
        if (set_time_from(ctx, *answer)) return Status::Done;
        ctx.err.line(msg::kInvalidTime);
    }
}

}  // namespace cmd
