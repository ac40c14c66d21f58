// FIND [/V] [/C] [/N] "string" [file ...]: the lines that hold the string
// (case counts), from standard input or from each file with a heading.
// A quote inside the string is written twice.
#include <memory>
#include <optional>
#include <string>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/io.h"
#include "platform/cmd/messages.h"
#include "platform/error.h"
#include "platform/machine.h"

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

void search(Context& ctx, const FindOptions& options, Input& input) {
    long matches = 0, number = 0;
    std::string line;
    while (input.next_line(line)) {
        ++number;
        const bool found = line.find(options.needle) != std::string::npos;
        if (found == options.invert) continue;
        ++matches;
        if (options.count) continue;
        if (options.number) ctx.out.write("[" + std::to_string(number) + "]");
        ctx.out.line(line);
    }
    if (options.count) ctx.out.line(std::to_string(matches));
}

}  // namespace

Status cmd_find(Context& ctx, const Invocation& inv) {
    FindOptions options;
    for (const std::string& sw : inv.switches) {
        if (sw == "V")
            options.invert = true;
        else if (sw == "C")
            options.count = true;
        else if (sw == "N")
            options.number = true;
        else {
            ctx.err.line(msg::kFindBadSwitch);
            return Status::Failed;
        }
    }
    if (inv.args.empty()) {
        ctx.err.line(msg::kFindBadCount);
        return Status::Failed;
    }
    std::optional<std::string> needle = quoted_string(inv.args[0]);
    if (!needle) {
        ctx.err.line(msg::kFindSyntax);
        return Status::Failed;
    }
    options.needle = std::move(*needle);
    if (inv.args.size() == 1) {
        search(ctx, options, ctx.in);
        return Status::Done;
    }
    Status result = Status::Done;
    for (std::size_t i = 1; i < inv.args.size(); ++i) {
        const std::string& name = inv.args[i];
        std::unique_ptr<FileInput> file;
        try {
            file = std::make_unique<FileInput>(ctx.machine.files.existing_file(name));
        } catch (const qt::BasicError&) {
        }
        if (!file || !file->ok()) {
            ctx.err.line(std::string(msg::kFindFileNotFound) + name);
            result = Status::Failed;
            continue;
        }
        FileInput& input = *file;
        ctx.out.line();
        if (options.count) {
            ctx.out.write(std::string(msg::kFindHeading) + name + ": ");
            search(ctx, options, input);
        } else {
            ctx.out.line(std::string(msg::kFindHeading) + name);
            search(ctx, options, input);
        }
    }
    return result;
}

}  // namespace cmd
