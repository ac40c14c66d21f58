// SORT [/R] [/+n]: the lines of standard input in order, to standard
// output. Letters compare without regard to case; /+n compares from
// column n on; /R gives the reverse order. Equal lines keep their order.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"

namespace cmd {

namespace {

struct SortOptions {
    bool reverse = false;
    std::size_t column = 0;  // from 0
};

// The switches are those of its row in the command table (/R, /+n); the
// column must be a number from 1.
bool parse_options(const Invocation& inv, SortOptions& options) {
    options.reverse = inv.has_switch("R");
    const std::optional<std::string> from = inv.switch_value('+');
    if (!from) return true;
    std::size_t column = 0;
    for (const char c : *from) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || column > 65535) return false;
        column = column * 10 + static_cast<std::size_t>(c - '0');
    }
    if (column == 0) return false;
    options.column = column - 1;
    return true;
}

char fold(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Compares the lines from the column on, letters folded to upper case.
bool sorts_before(const std::string& a, const std::string& b, std::size_t column) {
    const std::size_t ia = std::min(column, a.size()), ib = std::min(column, b.size());
    return std::lexicographical_compare(a.begin() + static_cast<long>(ia), a.end(), b.begin() + static_cast<long>(ib),
                                        b.end(), [](char x, char y) {
                                            return static_cast<unsigned char>(fold(x)) <
                                                   static_cast<unsigned char>(fold(y));
                                        });
}

}  // namespace

Status cmd_sort(Context& ctx, const Invocation& inv) {
    SortOptions options;
    if (!parse_options(inv, options)) {
        ctx.err.line(msg::kInvalidParameter);
        return Status::Failed;
    }
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ctx.in.read_line()) lines.push_back(std::move(*line));
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        return options.reverse ? sorts_before(b, a, options.column) : sorts_before(a, b, options.column);
    });
    for (const std::string& line : lines) ctx.out.line(line);
    return Status::Done;
}

}  // namespace cmd
