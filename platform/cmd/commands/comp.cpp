// COMP first second: compares two files byte for byte, or sets of them
// (wildcards in the first; the second a directory, a drive or a name
// template). Each pair is named, then "Files compare ok", "Files are
// different sizes", or up to ten "Compare error at OFFSET" reports. With a
// name missing it asks for it, and after every comparison (both names given
// or not) whether to compare more files; an ended input answers N.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/cmd/command_support.h"
#include "platform/cmd/commands/answer.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/dos/dos_names.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr int kMostMismatches = 10;
constexpr std::string_view kEnterPrimary = "Enter primary file name";
constexpr std::string_view kEnterSecond = "Enter 2nd file name or drive id";
constexpr std::string_view kCompareMore = "Compare more files (Y/N)? ";

struct FilePair {
    std::string first_name, second_name;  // as DOS names them
    dos::DirEntry first;                  // as the listing found it
};

// An open file read a block at a time.
class ByteReader {
public:
    explicit ByteReader(int fd) : m_fd(fd) {}
    bool next(char& c) {
        if (m_pos == m_end) {
            ssize_t n = 0;
            do n = ::read(m_fd, m_buffer, sizeof m_buffer);
            while (n < 0 && errno == EINTR);
            if (n <= 0) return false;
            m_pos = 0;
            m_end = static_cast<std::size_t>(n);
        }
        c = m_buffer[m_pos++];
        return true;
    }

private:
    int m_fd;
    char m_buffer[1 << 16];
    std::size_t m_pos = 0, m_end = 0;
};

// The width is a minimum, filled with zeros: hex(10, 2) gives "0A" and hex(256, 1) gives "100".
std::string hex(unsigned long value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*lX", width, value);
    return text;
}

// The second file of a pair: the same name in a directory, or a template
// applied to the first name.
std::string second_name_for(dos::FileView& files, const std::string& second, const std::string& first_name) {
    // The order of the cases matters. "B:" and "B:\" take the name directly, and an existing
    // directory typed without its backslash gets one. A plain file name comes last and serves as
    // partner for every first file.
    if (second.empty()) return first_name;
    if (second.back() == '\\' || dos::FileView::split_drive(second).drive_only()) return second + first_name;
    if (const auto path = files.try_resolve(second); path && path->is_directory) return second + "\\" + first_name;
    const dos::FileSpec spec = files.parse_file_spec(second);
    if (dos::has_wildcards(spec.pattern)) return spec.typed_prefix + dos::apply_template(first_name, spec.pattern);
    return second;
}

// Both files are opened by the view, which refuses a link out of the
// drives whichever side of the pair it is.
bool compare_pair(Context& ctx, const dos::FileView& files, char drive, const FilePair& pair) {
    ctx.out.line(pair.first_name + " and " + pair.second_name);
    ctx.out.line();
    const dos::Result<dos::OpenFile> first = files.try_open_read(drive, pair.first);
    const dos::Result<dos::OpenFile> second = first ? files.try_open_read(pair.second_name) : first.error();
    if (!second) {
        ctx.err.line(message_for(second.error(), drive, msg::kAccessDenied, msg::kAccessDenied));
        return false;
    }
    struct stat sa {}, sb {};
    if (::fstat(first->fd(), &sa) != 0 || ::fstat(second->fd(), &sb) != 0 || sa.st_size != sb.st_size) {
        ctx.out.line("Files are different sizes");
        ctx.out.line();
        return true;
    }
    ByteReader a(first->fd()), b(second->fd());
    int mismatches = 0;
    unsigned long offset = 0;
    char x = 0, y = 0;
    while (a.next(x) && b.next(y)) {
        if (x != y) {
            ctx.out.line("Compare error at OFFSET " + hex(offset, 1));
            ctx.out.line("file1 = " + hex(static_cast<unsigned char>(x), 2));
            ctx.out.line("file2 = " + hex(static_cast<unsigned char>(y), 2));
            ctx.out.line();
            if (++mismatches == kMostMismatches) {
                ctx.out.line("10 Mismatches - ending compare");
                ctx.out.line();
                return true;
            }
        }
        ++offset;
    }
    if (mismatches == 0) {
        ctx.out.line("Files compare ok");
        ctx.out.line();
    }
    return true;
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
        pairs.push_back({spec->typed_prefix + e.name, {}, e});
    }
    if (pairs.empty()) {
        ctx.err.line(first + " - " + std::string(msg::kFileNotFound));
        return Status::Failed;
    }
    Status status = Status::Done;
    for (FilePair& pair : pairs) {
        const std::string plain(dos::FileView::last_name(pair.first_name));
        pair.second_name = second_name_for(files, second, plain);
        if (const int found = files.try_existing_file(pair.second_name).error_number();
            found != 0 && found != qt::err::kPermissionDenied) {
            ctx.out.line(pair.first_name + " and " + pair.second_name);
            ctx.out.line();
            ctx.err.line(pair.second_name + " - " + std::string(msg::kFileNotFound));
            ctx.out.line();
            status = Status::Failed;
            continue;
        }
        if (!compare_pair(ctx, files, spec->directory.drive, pair)) status = Status::Failed;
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
    std::string first = inv.args.empty() ? std::string{} : inv.args[0];
    std::optional<std::string> second;
    if (inv.args.size() == 2) second = inv.args[1];
    Status status = Status::Done;
    while (true) {
        if (first.empty()) {
            const std::optional<std::string> typed = ask_name(ctx, kEnterPrimary);
            if (!typed || typed->empty()) return status;
            first = *typed;
        }
        if (!second) {
            second = ask_name(ctx, kEnterSecond);
            if (!second) return status;
            ctx.out.line();
        }
        if (compare_sets(ctx, first, *second) == Status::Failed) status = Status::Failed;
        if (ask_yes_no(ctx, kCompareMore) == Answer::No) return status;
        first.clear();
        second.reset();
    }
}

}  // namespace cmd
