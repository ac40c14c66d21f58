// Console, file, device and memory ends of the command processor's streams.
#include "platform/cmd/io.h"

#include <cerrno>
#include <chrono>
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
    // Long output goes out a few lines at a time; between them a Ctrl-C
    // typed or a terminal gone away stops the command, so TYPE of an
    // endless file can be stopped and never outlives its terminal.
    while (!text.empty()) {
        std::size_t end = 0;
        for (unsigned lines = 0; end < text.size() && lines < kLinesPerBreakCheck; ++lines) {
            const std::size_t lf = text.find('\n', end);
            end = lf == std::string_view::npos ? text.size() : lf + 1;
        }
        const std::string_view piece = text.substr(0, end);
        put_screen(piece);
        if (plain) put_plain(piece);
        text.remove_prefix(end);
        if (m_stream == Stream::Out && (!text.empty() || ++m_writes % kWritesPerBreakCheck == 0))
            check_break(m_machine);
    }
    // A long command shows its output as it goes, a few frames a second,
    // without drawing once per line.
    auto& last_shown = m_machine.command_console.last_shown;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_shown >= std::chrono::milliseconds(40)) {
        last_shown = now;
        m_machine.host.present();
        if (m_stream == Stream::Out) check_break(m_machine);
    }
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

void ConsoleOutput::put_plain(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (m_pending_cr) {
            m_pending_cr = false;
            if (c == '\n') {
                out.push_back('\n');
                continue;
            }
            // A carriage return alone goes back over the line, as FORMAT's
            // progress line and MORE's prompt do.
            out.push_back('\r');
        }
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
        default: out += qt::cp437_to_utf8(std::string_view(&c, 1)); break;
        }
    }
    std::FILE* stream = m_stream == Stream::Err ? stderr : stdout;
    std::fwrite(out.data(), 1, out.size(), stream);
    std::fflush(stream);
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

FileInput::FileInput(const std::string& host_path) {
    m_file = std::fopen(host_path.c_str(), "rb");
    // A directory opens on Linux but cannot be read.
    if (m_file && std::fgetc(m_file) == EOF && std::ferror(m_file)) {
        std::fclose(m_file);
        m_file = nullptr;
    } else if (m_file) {
        std::rewind(m_file);
    }
}

FileInput::~FileInput() {
    if (m_file) std::fclose(m_file);
}

std::optional<std::string> FileInput::read_line() {
    if (!m_file || m_ended) return std::nullopt;
    std::string line;
    while (true) {
        const int c = std::fgetc(m_file);
        if (c == EOF || c == 0x1a) {
            m_ended = true;
            if (line.empty()) return std::nullopt;
            return line;
        }
        if (c == '\n') return line;
        if (c == '\r') {
            const int next = std::fgetc(m_file);
            if (next != '\n' && next != EOF) std::ungetc(next, m_file);
            return line;
        }
        line.push_back(static_cast<char>(c));
        // A file without line ends (a disk image, a 5 GiB log) is handed
        // out in pieces rather than held in memory whole.
        if (line.size() >= kLongestLine) return line;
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
