// COMP first second: compares two files byte for byte, or sets of them
// (wildcards in the first; the second a directory, a drive or a name
// template). Each pair is named, then "Files compare ok", "Files are
// different sizes", or up to ten "Compare error at OFFSET" reports. With a
// name missing it asks for it, and after the comparison whether to compare
// more files.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/cmd/command_support.h"
#include "platform/cmd/commands/answer.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/dos/dos_names.h"
#include "platform/error.h"
#include "platform/machine.h"

namespace cmd {

namespace {

constexpr int kMostMismatches = 10;
constexpr std::string_view kEnterPrimary = "Enter primary file name";
constexpr std::string_view kEnterSecond = "Enter 2nd file name or drive id";
constexpr std::string_view kCompareMore = "Compare more files (Y/N)? ";

struct FilePair {
    std::string first_name, second_name;  // as DOS names them
    std::string first_host, second_host;
};

std::string hex(unsigned long value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*lX", width, value);
    return text;
}

// The second file of a pair: the same name in a directory, or a template
// applied to the first name.
std::string second_name_for(dos::FileView& files, const std::string& second, const std::string& first_name) {
    if (second.empty()) return first_name;
    if (second.back() == '\\' || dos::FileView::split_drive(second).drive_only()) return second + first_name;
    if (const auto path = files.try_resolve(second); path && path->is_directory) return second + "\\" + first_name;
    const dos::FileSpec spec = files.parse_file_spec(second);
    if (dos::has_wildcards(spec.pattern)) return spec.typed_prefix + dos::apply_template(first_name, spec.pattern);
    return second;
}

void compare_pair(Context& ctx, const FilePair& pair) {
    ctx.out.line(pair.first_name + " and " + pair.second_name);
    ctx.out.line();
    std::ifstream a(pair.first_host, std::ios::binary), b(pair.second_host, std::ios::binary);
    if (!a || !b) {
        ctx.err.line(msg::kAccessDenied);
        return;
    }
    a.seekg(0, std::ios::end);
    b.seekg(0, std::ios::end);
    if (a.tellg() != b.tellg()) {
        ctx.out.line("Files are different sizes");
        ctx.out.line();
        return;
    }
    a.seekg(0);
    b.seekg(0);
    int mismatches = 0;
    unsigned long offset = 0;
    char x = 0, y = 0;
    while (a.get(x) && b.get(y)) {
        if (x != y) {
            ctx.out.line("Compare error at OFFSET " + hex(offset, 1));
            ctx.out.line("file1 = " + hex(static_cast<unsigned char>(x), 2));
            ctx.out.line("file2 = " + hex(static_cast<unsigned char>(y), 2));
            ctx.out.line();
            if (++mismatches == kMostMismatches) {
                ctx.out.line("10 Mismatches - ending compare");
                ctx.out.line();
                return;
            }
        }
        ++offset;
    }
    if (mismatches == 0) {
        ctx.out.line("Files compare ok");
        ctx.out.line();
    }
}

// The files the first name matches, each compared with its second file.
Status compare_sets(Context& ctx, const std::string& first, const std::string& second) {
    dos::FileView& files = ctx.machine.files;
    const dos::Result<dos::FileSpec> spec = files.try_parse_file_spec(first);
    const dos::Result<std::vector<dos::DirEntry>> listed =
        spec ? files.try_list(dos::FileView::dos_text(spec->directory), spec->pattern) : spec.error();
    if (!listed) {
        ctx.err.line(message_for(listed.error(), files.drive_of(first), msg::kFileNotFound));
        return Status::Failed;
    }
    std::vector<FilePair> pairs;
    for (const dos::DirEntry& e : *listed) {
        if (e.attributes & (dos::attr::kDirectory | dos::attr::kHidden | dos::attr::kVolume)) continue;
        pairs.push_back({spec->typed_prefix + e.name, {}, e.host_path, {}});
    }
    if (pairs.empty()) {
        ctx.err.line(first + " - " + std::string(msg::kFileNotFound));
        return Status::Failed;
    }
    Status status = Status::Done;
    for (FilePair& pair : pairs) {
        const std::string plain(dos::FileView::last_name(pair.first_name));
        pair.second_name = second_name_for(files, second, plain);
        const dos::Result<std::string> second_host = files.try_existing_file(pair.second_name);
        if (!second_host) {
            ctx.out.line(pair.first_name + " and " + pair.second_name);
            ctx.out.line();
            ctx.err.line(pair.second_name + " - " + std::string(msg::kFileNotFound));
            ctx.out.line();
            status = Status::Failed;
            continue;
        }
        pair.second_host = *second_host;
        compare_pair(ctx, pair);
    }
    return status;
}

// A name asked for; nothing when the input has ended.
std::optional<std::string> ask_name(Context& ctx, std::string_view question) {
    ctx.out.line();
    ctx.out.line(question);
    const std::optional<std::string> answer = read_answer(ctx);
    if (!answer) return std::nullopt;
    return trim(*answer);
}

}  // namespace

Status cmd_comp(Context& ctx, const Invocation& inv) {
    if (inv.args.size() == 2) return compare_sets(ctx, inv.args[0], inv.args[1]);
    std::string first = inv.args.empty() ? std::string{} : inv.args[0];
    Status status = Status::Done;
    while (true) {
        if (first.empty()) {
            const std::optional<std::string> typed = ask_name(ctx, kEnterPrimary);
            if (!typed || typed->empty()) return status;
            first = *typed;
        }
        const std::optional<std::string> second = ask_name(ctx, kEnterSecond);
        if (!second) return status;
        ctx.out.line();
        if (compare_sets(ctx, first, *second) == Status::Failed) status = Status::Failed;
        if (ask_yes_no(ctx, kCompareMore) == Answer::No) return status;
        first.clear();
    }
}

}  // namespace cmd
