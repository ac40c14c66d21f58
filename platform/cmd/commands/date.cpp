// DATE: shows the DOS date with its weekday and asks for a new one, or sets
// it from its argument (mm-dd-yy; "-", "/" or "." between the parts; years
// 80-99 are 19xx, 00-79 20xx). The host clock is never touched.
#include <cstdio>

#include "platform/cmd/commands/answer.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

// Turns typed text into month, day and year, checks them against the calendar and hands them to
// the machine's clock. The argument and each answer at the prompt pass the same check. A refused
// argument does not end the command: it leads into the prompt loop, which runs until a date is
// accepted or no answer is given.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The month must already be 1 to 12, since it indexes the table directly.
int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool set_date_from(Context& ctx, std::string_view text) {
    auto fields = numeric_fields(trim(text), "-/.", 3, 4);
    if (!fields || fields->size() != 3) return false;
    int month = (*fields)[0], day = (*fields)[1], year = (*fields)[2];
    // Digits are counted in the text because the number drops leading zeros: 05 becomes 2005,
    // while 0005 stays 5 and fails the range check.
    const std::string year_text = trim(text).substr(trim(text).find_last_of("-/.") + 1);
    if (year_text.size() == 2)
        year += year >= 80 ? 1900 : 2000;
    else if (year_text.size() != 4)
        return false;
    // The month is tested before days_in_month runs, which keeps its table index in range.
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return false;
    ctx.machine.clock.set_date(year, month, day);
    return true;
}

}  // namespace

Status cmd_date(Context& ctx, const Invocation& inv) {
    const std::string argument = trim(inv.tail);
    if (!argument.empty()) {
        if (set_date_from(ctx, argument)) return Status::Done;
        ctx.err.line(msg::kInvalidDate);
    } else {
        const qt::DosDateTime now = ctx.machine.clock.now();
        char text[32];
        std::snprintf(text, sizeof text, "%s %2d-%02d-%04d", kWeekdays[now.weekday % 7], now.month, now.day,
                      now.year);
        ctx.out.line(std::string(msg::kCurrentDate) + text);
    }
    while (true) {
        ctx.out.write(msg::kEnterNewDate);
        const std::optional<std::string> answer = read_answer(ctx);
        // End of input or a blank answer keeps the current date and still counts as success.
        if (!answer || trim(*answer).empty()) return Status::Done;
        if (set_date_from(ctx, *answer)) return Status::Done;
        ctx.err.line(msg::kInvalidDate);
    }
}

}  // namespace cmd
