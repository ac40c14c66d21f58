// TYPE: a file to standard output up to its first Ctrl-Z; tabs become
// blanks to 8-column stops on the console only.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/dos_names.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

// Tab expansion keeps its column across chunks. A chunk without tabs
// goes out as it is.
class TabExpander {
public:
    std::string_view expand(std::string_view text) {
        if (text.find('\t') == std::string_view::npos) {
            const std::size_t line_end = text.find_last_of("\r\n");
            const std::size_t after = line_end == std::string_view::npos ? m_column + text.size() : text.size() - line_end - 1;
            m_column = static_cast<int>(after % 8);
            return text;
        }
        m_out.clear();
        m_out.reserve(text.size() + 64);
        for (char c : text) {
            if (c == '\t') {
                const int blanks = 8 - m_column % 8;
                m_out.append(static_cast<std::size_t>(blanks), ' ');
                m_column = 0;
                continue;
            }
            m_out.push_back(c);
            m_column = (c == '\r' || c == '\n') ? 0 : (m_column + 1) % 8;
        }
        return m_out;
    }

private:
    int m_column = 0;  // within its tab stop
    std::string m_out;
};

}  // namespace

Status cmd_type(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string& arg = inv.args[0];
    if (device_name(arg) == Device::Nul) return Status::Done;  // an empty input
    const dos::Result<dos::OpenFile> file =
        dos::has_wildcards(arg) ? dos::Error{qt::err::kBadFileName, arg} : files.try_open_read(arg);
    if (!file) {
        ctx.err.line(cmd::message_for(file.error(), files.drive_of(arg), msg::kFileNotFound));
        return Status::Failed;
    }
    // A Ctrl-C at the console ends the command from inside a write; the
    // file closes with it.
    const int fd = file->fd();
    TabExpander tabs;
    const bool expand = ctx.out.is_console();
    std::vector<char> buffer(1 << 18);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
        const auto eof = chunk.find('\x1a');
        if (eof != std::string_view::npos) chunk = chunk.substr(0, eof);
        ctx.out.write(expand ? tabs.expand(chunk) : chunk);
        if (eof != std::string_view::npos) break;
    }
    return Status::Done;
}

}  // namespace cmd
