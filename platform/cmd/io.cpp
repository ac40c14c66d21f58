// Console, file, device and memory ends of the command processor's streams.
#include "platform/cmd/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/cmd/messages.h"
#include "platform/cmd/processor.h"
#include "platform/error.h"
#include "platform/machine.h"
#include "platform/codec/cp437.h"

namespace cmd {

void set_plain_console(qt::Machine& machine, bool plain, bool echo_typed) {
    machine.command_console.plain = plain;
    machine.command_console.echo_typed = plain && echo_typed;
}

bool plain_console(const qt::Machine& machine) { return machine.command_console.plain; }

void plain_echo_typed(qt::Machine& machine, std::string_view line) {
    if (!machine.command_console.echo_typed) return;
    std::string text = qt::cp437_to_utf8(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// --- the console ---------------------------------------------------------

void ConsoleOutput::write(std::string_view text) {
    const auto& console = m_machine.command_console;
    const bool plain = console.plain && (m_stream != Stream::Screen || console.line);
    // Output that is not on a terminal (a pipe, a file) leaves the video
    // memory alone and goes out in blocks.
    const bool screen = !console.plain || console.line || m_stream == Stream::Screen;
    // Long output goes out a few lines at a time; between them a Ctrl-C
    // typed or a terminal gone away stops the command, so TYPE of an
    // endless file can be stopped and never outlives its terminal.
    while (!text.empty()) {
        // Off the screen a piece is a block of bytes rather than of lines.
        std::size_t end = screen ? 0 : std::min(text.size(), kBytesPerBreakCheck);
        for (unsigned lines = 0; end < text.size() && screen && lines < kLinesPerBreakCheck; ++lines) {
            const std::size_t lf = text.find('\n', end);
            end = lf == std::string_view::npos ? text.size() : lf + 1;
        }
        const std::string_view piece = text.substr(0, end);
        if (screen) put_screen(piece);
        if (plain) put_plain(piece);
        text.remove_prefix(end);
        if (m_stream == Stream::Out && (!text.empty() || ++m_writes % kWritesPerBreakCheck == 0))
            check_break(m_machine);
    }
    // A long command shows its output as it goes, a few frames a second,
    // without drawing (or flushing) once per line.
    auto& last_shown = m_machine.command_console.last_shown;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_shown >= std::chrono::milliseconds(40)) {
        last_shown = now;
        if (screen)
            m_machine.host.present();
        else
            std::fflush(stdout);
        if (m_stream == Stream::Out) check_break(m_machine);
    }
}

void flush_plain_console(const qt::Machine& machine) {
    if (machine.command_console.plain) std::fflush(stdout);
}

// The BIOS teletype: a character at the cursor, then the cursor moves on,
// wrapping at once after column 80 and scrolling after row 25.
void ConsoleOutput::put_screen(std::string_view text) {
    qt::Console& console = m_machine.console;
    qt::VideoMemory& video = m_machine.video;
    int row = console.row(), column = console.column();
    if (row < 1 || row > qt::kScreenRows) row = qt::kScreenRows;
    if (column < 1 || column > qt::kScreenColumns) column = 1;
    const std::uint8_t attribute = console.attribute();
    const bool bright = console.bright_background();
    auto line_feed = [&] {
        if (row < qt::kScreenRows)
            ++row;
        else
            console.scroll_up();
    };
    auto put = [&](unsigned char ch) {
        video.put(row, column, ch, attribute, bright);
        if (++column > qt::kScreenColumns) {
            column = 1;
            line_feed();
        }
    };
    for (char c : text) {
        unsigned char ch = static_cast<unsigned char>(c);
        switch (ch) {
        case '\r': column = 1; break;
        case '\n': line_feed(); break;
        case '\b':
            if (column > 1) --column;
            break;
        case '\a':
            console.locate(row, column);
            m_machine.beep();
            break;
        case '\t':
            do put(' ');
            while ((column - 1) % 8 != 0);
            break;
        default: put(ch); break;
        }
    }
    console.locate(row, column);
}

namespace {

// The length of the run of printable ASCII (20h-7Eh) at the front of
// text, eight bytes at a time where it can.
std::size_t printable_run(const char* text, std::size_t size) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        const std::uint64_t below_blank = (word - kOnes * 0x20) & ~word & kHighs;
        const std::uint64_t above_tilde = ((word + kOnes) | word) & kHighs;
        if (below_blank | above_tilde) break;
    }
    while (i < size && static_cast<unsigned char>(text[i]) >= 0x20 && static_cast<unsigned char>(text[i]) < 0x7f) ++i;
    return i;
}

}  // namespace

void ConsoleOutput::put_plain(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        if (m_pending_cr) {
            m_pending_cr = false;
            if (text[i] == '\n') {
                out.push_back('\n');
                ++i;
                continue;
            }
            // A carriage return alone goes back over the line, as FORMAT's
            // progress line and MORE's prompt do.
            out.push_back('\r');
        }
        const std::size_t run = printable_run(text.data() + i, text.size() - i);
        if (run > 0) {
            out.append(text.data() + i, run);
            i += run;
            continue;
        }
        const char c = text[i++];
        switch (c) {
        case '\r': m_pending_cr = true; break;
        case '\n':
        case '\t': out.push_back(c); break;
        case '\b':
            // The line console edits the typed line in place.
            if (m_machine.command_console.line) out.push_back(c);
            break;
        case '\a':
        case '\x1a': break;
        default: qt::cp437::append_utf8(out, qt::cp437::to_unicode(static_cast<std::uint8_t>(c))); break;
        }
    }
    if (m_stream == Stream::Err) {
        // Errors stay in their place among the output when both go to one
        // file or pipe.
        std::fflush(stdout);
        std::fwrite(out.data(), 1, out.size(), stderr);
        std::fflush(stderr);
    } else {
        std::fwrite(out.data(), 1, out.size(), stdout);
        // On a terminal (the line console) text shows at once.
        if (m_machine.command_console.line) std::fflush(stdout);
    }
}

// --- files -----------------------------------------------------------------

FileOutput::FileOutput(const std::string& host_path, Mode mode) {
    m_file = std::fopen(host_path.c_str(), mode == Mode::Append ? "ab" : "wb");
}

FileOutput::~FileOutput() { close(); }

void FileOutput::close() {
    if (!m_file) return;
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
}

void FileOutput::write(std::string_view text) {
    if (!m_file || m_failed || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) m_failed = true;
}

PrinterOutput::~PrinterOutput() {
    if (!m_pending.empty()) send(m_pending, false);
    if (m_failed) return;
    try {
        m_machine.printer().end_job();
    } catch (const qt::BasicError&) {
        m_err.line(msg::kPrinterNotReady);
    }
}

void PrinterOutput::send(const std::string& text, bool newline) {
    if (m_failed) return;
    try {
        m_machine.printer().print(text, newline);
    } catch (const qt::BasicError&) {
        m_failed = true;
        m_err.line(msg::kPrinterNotReady);
    }
}

void PrinterOutput::write(std::string_view text) {
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            send(m_pending, true);
            m_pending.clear();
        } else {
            m_pending.push_back(c);
        }
    }
}

TextInput::TextInput(std::string text) : m_text(std::move(text)) {
    std::size_t eof = m_text.find('\x1a');
    if (eof != std::string::npos) m_text.resize(eof);
}

std::optional<std::string> TextInput::read_line() {
    if (m_pos >= m_text.size()) return std::nullopt;
    std::size_t end = m_text.find_first_of("\r\n", m_pos);
    if (end == std::string::npos) end = m_text.size();
    std::string line = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    if (m_pos < m_text.size() && m_text[m_pos] == '\r') ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
    return line;
}

FileInput::FileInput(const std::string& host_path) : m_buffer(64 * 1024, '\0') {
    m_fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    errno = 0;
    // A directory opens on Linux but cannot be read.
    if (m_fd >= 0 && !fill() && m_end == 0 && errno == EISDIR) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileInput::~FileInput() {
    if (m_fd >= 0) ::close(m_fd);
}

// The next block of the file; false at its end or on an error.
bool FileInput::fill() {
    m_pos = m_end = 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        m_end = static_cast<std::size_t>(n);
        return true;
    }
}

std::optional<std::string> FileInput::read_line() {
    std::string line;
    if (!next_line(line)) return std::nullopt;
    return line;
}

bool FileInput::next_line(std::string& line) {
    line.clear();
    if (m_fd < 0 || m_ended) return false;
    while (true) {
        if (m_pos == m_end && !fill()) {
            m_ended = true;
            return !line.empty();
        }
        // A file without line ends (a disk image, a 5 GiB log) is handed
        // out in pieces rather than held in memory whole.
        const std::size_t limit = std::min(m_end - m_pos, kLongestLine - line.size());
        const char* start = m_buffer.data() + m_pos;
        std::size_t length = 0;
        while (length < limit && start[length] != '\n' && start[length] != '\r' && start[length] != '\x1a') ++length;
        line.append(start, length);
        m_pos += length;
        if (length == limit) {
            if (line.size() >= kLongestLine) return true;
            continue;
        }
        const char end = m_buffer[m_pos++];
        if (end == '\x1a') {
            m_ended = true;
            return !line.empty();
        }
        if (end == '\r') {
            // CR LF is one line end, even when a block ends between them.
            if (m_pos == m_end && !fill()) return true;
            if (m_buffer[m_pos] == '\n') ++m_pos;
        }
        return true;
    }
}

std::optional<std::string> read_host_file(const std::string& host_path) {
    std::ifstream in(host_path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace cmd
