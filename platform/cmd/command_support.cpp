// Layouts and messages shared by the file and disk commands.
#include "platform/cmd/command_support.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/cmd/messages.h"
#include "platform/cmd/processor.h"
#include "platform/dos/disk_info.h"
#include "platform/dos/dos_names.h"

namespace cmd {

std::string right_aligned(std::uint64_t number, int width) {
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) >= width) return digits;
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string left_padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.append(width - out.size(), ' ');
    return out;
}

std::string with_drive(std::string_view text, char drive) {
    const auto at = text.find("%c");
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    out.push_back(drive);
    out.append(text.substr(at + 2));
    return out;
}

namespace {

std::tm dos_local_time(std::time_t when) {
    std::tm tm {};
    localtime_r(&when, &tm);
    // DOS dates run from 1980 to 2107.
    if (tm.tm_year < 80) tm = std::tm{0, 0, 0, 1, 0, 80, 0, 0, 0, 0, nullptr};
    if (tm.tm_year > 207) tm = std::tm{0, 59, 23, 31, 11, 207, 0, 0, 0, 0, nullptr};
    return tm;
}

std::string two_digits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

std::string dir_date(std::time_t when) {
    const std::tm tm = dos_local_time(when);
    return right_aligned(static_cast<std::uint64_t>(tm.tm_mon + 1), 2) + "-" + two_digits(tm.tm_mday) + "-" +
           two_digits(tm.tm_year % 100);
}

std::string dir_time(std::time_t when) {
    const std::tm tm = dos_local_time(when);
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    return right_aligned(static_cast<std::uint64_t>(hour), 2) + ":" + two_digits(tm.tm_min) + (tm.tm_hour < 12 ? "a" : "p");
}

namespace {

enum class Use { Find, Create };

std::string text_for(const dos::Error& error, char drive, std::string_view path_message, std::string_view other, Use use) {
    switch (error.number) {
    case qt::err::kDeviceUnavailable: return std::string(msg::kInvalidDrive);
    case qt::err::kDiskNotReady: return std::string(msg::kNotReadyPrefix) + drive;
    case qt::err::kPermissionDenied:
    case qt::err::kPathFileAccessError: return std::string(msg::kAccessDenied);
    case qt::err::kDiskFull: return std::string(msg::kInsufficientDiskSpace);
    case qt::err::kPathNotFound: return std::string(path_message);
    // A name DOS refuses names no directory or file that could be found,
    // and none that could be made.
    case qt::err::kBadFileName: return std::string(use == Use::Find ? path_message : other);
    default: return std::string(other);
    }
}

}  // namespace

std::string message_for(const dos::Error& error, char drive, std::string_view path_message, std::string_view other) {
    return text_for(error, drive, path_message, other, Use::Find);
}

std::string creation_message(const dos::Error& error, char drive, std::string_view path_message) {
    return text_for(error, drive, path_message, msg::kFileCreationError, Use::Create);
}

std::string creation_message(int host_errno, char drive) {
    return creation_message(dos::Error{qt::basic_error_from_errno(host_errno), {}}, drive, msg::kFileCreationError);
}

bool ends_the_copy(int error_number) {
    return error_number == qt::err::kDiskFull || error_number == qt::err::kDiskNotReady ||
           error_number == qt::err::kDeviceUnavailable;
}

void Pager::line(std::string_view text) {
    // A screenful: 23 lines, then the prompt on the 24th, but only when
    // another line follows (the last screen ends without a pause).
    if (m_paging && m_lines >= 23) {
        m_ctx.out.write(cmd::msg::kStrikeAKey);
        m_ctx.wait_key();
        m_ctx.out.line();
        m_lines = 0;
    }
    m_ctx.out.line(text);
    ++m_lines;
}

namespace {

// An answer typed at the console, or the next line of redirected input
// ("ECHO Y| DEL *.*"), shown after the question as DOS shows it; nothing
// when the input has ended.
std::optional<std::string> answer_line(cmd::Context& ctx, std::size_t max_length) {
    if (ctx.in.is_console()) {
        if (terminal_closed(ctx.machine)) return std::nullopt;
        return ctx.read_console_line(max_length);
    }
    std::optional<std::string> line = ctx.in.read_line();
    if (!line) return std::nullopt;
    line->resize(std::min(line->size(), max_length));
    ctx.out.line(*line);
    return line;
}

}  // namespace

std::optional<char> ask_letter(cmd::Context& ctx, std::string_view question, std::string_view letters) {
    // An empty answer asks again; the input of a script or a closed
    // terminal gives only empty answers, so a few of them end the asking.
    int empty_answers = 0;
    for (int tries = 0; tries < 100; ++tries) {
        ctx.out.write(question);
        const std::optional<std::string> typed = answer_line(ctx, 127);
        if (!typed) {
            ctx.out.line();  // what follows starts on a line of its own
            return std::nullopt;
        }
        const std::string& answer = *typed;
        std::size_t i = 0;
        while (i < answer.size() && answer[i] == ' ') ++i;
        if (i < answer.size()) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[i])));
            if (letters.find(c) != std::string_view::npos) return c;
        } else if (++empty_answers >= 3) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

Answer ask_yes_no(cmd::Context& ctx, std::string_view question) {
    return ask_letter(ctx, question, "YN") == 'Y' ? Answer::Yes : Answer::No;
}

namespace {
constexpr std::string_view kLabelPrompt = "Volume label (11 characters, ENTER for none)? ";
constexpr std::size_t kLabelLength = 11;
}  // namespace

std::string ask_volume_label(cmd::Context& ctx) {
    for (int tries = 0; tries < 20; ++tries) {
        ctx.out.write(kLabelPrompt);
        const std::optional<std::string> line = answer_line(ctx, kLabelLength);
        if (!line) return {};
        std::string typed = dos::to_upper(*line);
        while (!typed.empty() && typed.back() == ' ') typed.pop_back();
        while (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
        const std::string problem = dos::volume_label_problem(typed);
        if (problem.empty()) return typed.substr(0, kLabelLength);
        ctx.err.line(problem);
    }
    return {};
}

std::string copied_line(std::uint64_t count) { return right_aligned(count, 9) + " File(s) copied"; }

std::string target_taken_line(std::string_view target_dos) {
    // Not a DOS text: DOS had no other program to take a name meanwhile.
    return std::string(msg::kFileCreationError) + " - " + std::string(dos::FileView::last_name(target_dos)) +
           " already exists";
}

}  // namespace cmd
