// FIND [/V] [/C] [/N] "string" [file ...]: the lines that hold the string
// (case counts), from standard input or from each file with a heading.
// A quote inside the string is written twice.
#include <string.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/io.h"
#include "platform/cmd/messages.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

struct FindOptions {
    bool invert = false;  // /V
    bool count = false;   // /C
    bool number = false;  // /N
    std::string needle;
};

// The string between the quotes, with doubled quotes made single; nothing
// when the argument is not exactly one quoted string.
std::optional<std::string> quoted_string(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '"') return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i < arg.size(); ++i) {
        if (arg[i] != '"') {
            text.push_back(arg[i]);
        } else if (i + 1 < arg.size() && arg[i + 1] == '"') {
            text.push_back('"');
            ++i;
        } else {
            if (i + 1 != arg.size()) return std::nullopt;
            return text;
        }
    }
    return std::nullopt;
}

// The matching lines go out in blocks rather than one write each.
class Matches {
public:
    Matches(Output& out, const FindOptions& options) : m_out(out), m_options(options) {}
    void add(long number, std::string_view line) {
        ++m_count;
        if (m_options.count) return;
        if (m_options.number) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
            m_text.push_back('[');
            m_text.append(digits, end);
            m_text.push_back(']');
        }
        m_text.append(line);
        m_text.append("\r\n");
        if (m_text.size() >= kBlock) send();
    }
    void send() {
        if (m_text.empty()) return;
        m_out.write(m_text);
        m_text.clear();
    }
    // The count for /C once every line has been seen.
    void finish() {
        send();
        if (m_options.count) m_out.line(std::to_string(m_count));
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    Output& m_out;
    const FindOptions& m_options;
    std::string m_text;
    long m_count = 0;
};

void search_lines(Context& ctx, const FindOptions& options, Input& input) {
    Matches matches(ctx.out, options);
    long number = 0;
    std::string line;
    while (input.next_line(line)) {
        ++number;
        const bool found = line.find(options.needle) != std::string::npos;
        if (found != options.invert) matches.add(number, line);
        // Lines typed at the keyboard are answered as they come.
        if (input.is_console()) matches.send();
    }
    matches.finish();
}

// A file is searched a block of lines at a time; only the lines where the
// string turns up are taken apart. The lines are those next_line gives.
void search_blocks(const FindOptions& options, FileInput& input, Matches& matches) {
    const std::string& needle = options.needle;
    long number = 0;  // lines before the current one
    for (std::string_view lines = input.whole_lines(); !lines.empty(); lines = input.whole_lines()) {
        std::size_t pos = 0;  // where the current line begins
        while (const void* hit = ::memmem(lines.data() + pos, lines.size() - pos, needle.data(), needle.size())) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - lines.data());
            std::size_t begin = pos;
            for (const char end : {'\r', '\n'}) {
                if (const void* found = ::memrchr(lines.data() + pos, end, at - pos))
                    begin = std::max(begin, static_cast<std::size_t>(static_cast<const char*>(found) - lines.data()) + 1);
            }
            if (options.number) number += static_cast<long>(FileInput::count_lines(lines.substr(pos, begin - pos)));
            // The line may end before the string does: a long line comes in
            // pieces, and the string is then looked for again from the next.
            const FileInput::LineSpan span = FileInput::first_line(lines.substr(begin));
            ++number;
            if (at + needle.size() <= begin + span.length) matches.add(number, lines.substr(begin, span.length));
            pos = begin + span.next;
        }
        if (options.number) number += static_cast<long>(FileInput::count_lines(lines.substr(pos)));
        input.skip(lines.size());
        matches.send();
    }
    matches.finish();
}

void search_file(Context& ctx, const FindOptions& options, FileInput& input) {
    // An empty string is in every line, and /V wants the lines without it.
    if (options.invert || options.needle.empty()) {
        search_lines(ctx, options, input);
        return;
    }
    Matches matches(ctx.out, options);
    search_blocks(options, input, matches);
}

}  // namespace

Status cmd_find(Context& ctx, const Invocation& inv) {
    // The switches and the count are those of its row in the command table.
    FindOptions options;
    options.invert = inv.has_switch("V");
    options.count = inv.has_switch("C");
    options.number = inv.has_switch("N");
    std::optional<std::string> needle = quoted_string(inv.args[0]);
    if (!needle) {
        ctx.err.line(msg::kFindSyntax);
        return Status::Failed;
    }
    options.needle = std::move(*needle);
    if (inv.args.size() == 1) {
        search_lines(ctx, options, ctx.in);
        return Status::Done;
    }
    Status result = Status::Done;
    for (std::size_t i = 1; i < inv.args.size(); ++i) {
        const std::string& name = inv.args[i];
        dos::Result<dos::OpenFile> opened = ctx.machine.files.try_open_read(name);
        const auto file = opened ? std::make_unique<FileInput>(std::move(*opened)) : nullptr;
        if (!file) {
            ctx.err.line(std::string(msg::kFindFileNotFound) + name);
            result = Status::Failed;
            continue;
        }
        FileInput& input = *file;
        ctx.out.line();
        if (options.count) {
            ctx.out.write(std::string(msg::kFindHeading) + name + ": ");
            search_file(ctx, options, input);
        } else {
            ctx.out.line(std::string(msg::kFindHeading) + name);
            search_file(ctx, options, input);
        }
    }
    return result;
}

}  // namespace cmd
