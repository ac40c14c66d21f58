// Console, file, device and memory ends of the command processor's streams.
#include "platform/cmd/io.h"

#include <fcntl.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/cmd/messages.h"
#include "platform/cmd/processor.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "platform/codec/cp437.h"

namespace cmd {

namespace {

// All of text to a host descriptor, as far as it takes it.
void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Bytes held for output. Room is made ahead of a conversion without being
// filled first (as std::string's resize would fill it).
class ByteBuffer {
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view view() const { return {m_data.get(), m_size}; }
    // At least more bytes of room after those held; commit() keeps what
    // was written there.
    char* room(std::size_t more) {
        if (m_size + more > m_capacity) {
            const std::size_t capacity = std::max(2 * m_capacity, m_size + more);
            std::unique_ptr<char[]> data(new char[capacity]);
            if (m_size > 0) std::memcpy(data.get(), m_data.get(), m_size);
            m_data = std::move(data);
            m_capacity = capacity;
        }
        return m_data.get() + m_size;
    }
    void commit(std::size_t written) { m_size += written; }
    void append(std::string_view text) {
        if (text.empty()) return;
        std::memcpy(room(text.size()), text.data(), text.size());
        commit(text.size());
    }
    void drop_front(std::size_t count) {
        std::memmove(m_data.get(), m_data.get() + count, m_size - count);
        m_size -= count;
    }
    void clear() { m_size = 0; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0, m_capacity = 0;
};

// Plain standard output is held here and written in large blocks that end
// on a page boundary of the file it goes to: a write that ends inside a
// page costs the kernel that page again with the next write. Whatever
// else writes to stdout (stdio) is flushed first, so the order holds.
class PlainStdout {
public:
    PlainStdout() = default;
    PlainStdout(const PlainStdout&) = delete;
    PlainStdout& operator=(const PlainStdout&) = delete;
    ~PlainStdout() { flush(); }
    ByteBuffer& held() { return m_held; }
    // Writes the whole pages held once there are enough of them.
    void drain() {
        if (m_held.size() < kDrainAt) return;
        std::fflush(stdout);
        const int fd = ::fileno(stdout);
        std::size_t size = m_held.size();
        const off_t at = ::lseek(fd, 0, SEEK_CUR);  // fails on a pipe, where pages do not matter
        if (at >= 0) size = (static_cast<std::size_t>(at) + size) / kPage * kPage - static_cast<std::size_t>(at);
        write_all(fd, m_held.view().substr(0, size));
        m_held.drop_front(size);
    }
    void flush() {
        std::fflush(stdout);
        if (m_held.empty()) return;
        write_all(::fileno(stdout), m_held.view());
        m_held.clear();
    }

private:
    static constexpr std::size_t kPage = 4096, kDrainAt = 256 * 1024;
    ByteBuffer m_held;
};

PlainStdout& plain_stdout() {
    static PlainStdout out;
    return out;
}

}  // namespace

void set_plain_console(qt::Machine& machine, bool plain, bool echo_typed) {
    machine.command.console.plain = plain;
    machine.command.console.echo_typed = plain && echo_typed;
}

bool plain_console(const qt::Machine& machine) { return machine.command.console.plain; }

void plain_echo_typed(qt::Machine& machine, std::string_view line) {
    if (!machine.command.console.echo_typed) return;
    ByteBuffer& held = plain_stdout().held();
    held.append(qt::cp437_to_utf8(line));
    held.append("\n");
    plain_stdout().flush();
}

// --- the console ---------------------------------------------------------

void ConsoleOutput::write(std::string_view text) {
    const auto& console = m_machine.command.console;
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
    auto& last_shown = m_machine.command.console.last_shown;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_shown >= std::chrono::milliseconds(40)) {
        last_shown = now;
        if (screen)
            m_machine.host.present();
        else
            plain_stdout().flush();
        if (m_stream == Stream::Out) check_break(m_machine);
    }
}

void flush_plain_console(const qt::Machine& machine) {
    if (machine.command.console.plain) plain_stdout().flush();
}

// The BIOS teletype: a character at the cursor, then the cursor moves on,
// wrapping at once after the window's right edge (column 80) and scrolling
// the window after its bottom row (row 25).
void ConsoleOutput::put_screen(std::string_view text) {
    qt::Console& console = m_machine.console;
    qt::VideoMemory& video = m_machine.video;
    const auto& window = m_machine.command.console.window;
    const int top = std::clamp(window.top, 1, qt::kScreenRows);
    const int bottom = std::clamp(window.bottom, top, qt::kScreenRows);
    const int left = std::clamp(window.left, 1, qt::kScreenColumns);
    const int right = std::clamp(window.right, left, qt::kScreenColumns);
    int row = console.row(), column = console.column();
    row = std::clamp(row, top, bottom);
    if (column < left || column > right) column = left;
    const std::uint8_t attribute = console.attribute();
    const bool bright = console.bright_background();
    auto line_feed = [&] {
        if (row < bottom)
            ++row;
        else
            console.scroll_up(top, bottom, left, right);
    };
    auto put = [&](unsigned char ch) {
        video.put(row, column, ch, attribute, bright);
        if (++column > right) {
            column = left;
            line_feed();
        }
    };
    for (char c : text) {
        unsigned char ch = static_cast<unsigned char>(c);
        switch (ch) {
        case '\r': column = left; break;
        case '\n': line_feed(); break;
        case '\b':
            if (column > left) --column;
            break;
        case '\a':
            console.locate(row, column);
            m_machine.beep();
            break;
        case '\t':
            do put(' ');
            while ((column - left) % 8 != 0);
            break;
        default: put(ch); break;
        }
    }
    console.locate(row, column);
}

namespace {

// Text is looked through sixteen bytes at a time for the few bytes that
// need work; the runs between them are copied whole.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 load16(const char* text) {
    Bytes16 bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

// Where the first set lane of a comparison's result is; 16 when none is.
template <typename Mask>
std::size_t first_set(Mask mask) {
    static_assert(sizeof mask == 16);
#if defined(__SSE2__)
    // One instruction gathers the lanes on x86-64.
    __m128i lanes;
    std::memcpy(&lanes, &mask, sizeof lanes);
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(lanes));
    return bits == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(bits));
#elif __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    if (halves[0]) return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 8;
    if (halves[1]) return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 8;
    return 16;
#else
    unsigned char lanes[16];
    std::memcpy(lanes, &mask, sizeof lanes);
    std::size_t i = 0;
    while (i < 16 && !lanes[i]) ++i;
    return i;
#endif
}

// Printable ASCII, LF and tab go to plain output as they are.
bool passes_plain(unsigned char c) { return (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\t'; }

// The UTF-8 form of each CP437 byte.
constexpr std::size_t kLongestGlyph = 4;
struct Glyph {
    char bytes[kLongestGlyph];
    std::size_t size;
};
const std::array<Glyph, 256>& glyphs() {
    static const std::array<Glyph, 256> table = [] {
        std::array<Glyph, 256> made{};
        for (std::size_t code = 0; code < made.size(); ++code) {
            std::string utf8;
            qt::cp437::append_utf8(utf8, qt::cp437::to_unicode(static_cast<std::uint8_t>(code)));
            std::memcpy(made[code].bytes, utf8.data(), utf8.size());
            made[code].size = utf8.size();
        }
        return made;
    }();
    return table;
}

// Appends the plain form of CP437 text to out: UTF-8, CR LF as LF, BEL and
// Ctrl-Z left out, BS kept only for the line console. A CR at the end
// waits in pending_cr for what follows it. Sixteen bytes are stored at
// once and kept as far as they pass unchanged, so a line of text is a few
// stores and one byte of work.
void append_plain(ByteBuffer& out, std::string_view text, bool& pending_cr, bool keep_backspace) {
    if (text.empty()) return;
    const auto& glyph = glyphs();
    char* const begin = out.room(kLongestGlyph * text.size() + 17);
    char* to = begin;
    if (pending_cr) {
        pending_cr = false;
        // A carriage return alone goes back over the line, as FORMAT's
        // progress line and MORE's prompt do; CR LF is a line end.
        if (text[0] != '\n') *to++ = '\r';
    }
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from < end) {
        std::size_t run = 0;
        if (end - from >= 16) {
            const Bytes16 bytes = load16(from);
            std::memcpy(to, &bytes, sizeof bytes);
            run = first_set(((bytes < 0x20) & (bytes != '\n') & (bytes != '\t')) | (bytes > 0x7e));
        } else {
            for (; from + run < end && passes_plain(static_cast<unsigned char>(from[run])); ++run) to[run] = from[run];
        }
        from += run;
        to += run;
        if (run == 16 || from == end) continue;
        const char c = *from++;
        switch (c) {
        case '\r':
            if (from == end)
                pending_cr = true;
            else if (*from != '\n')
                *to++ = '\r';
            break;
        case '\b':
            if (keep_backspace) *to++ = c;
            break;
        case '\a':
        case '\x1a': break;
        default: {
            const Glyph& g = glyph[static_cast<unsigned char>(c)];
            std::memcpy(to, g.bytes, kLongestGlyph);
            to += g.size;
            break;
        }
        }
    }
    out.commit(static_cast<std::size_t>(to - begin));
}

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Where the first CR or LF of text is; size when there is none.
std::size_t line_end_in(const char* text, std::size_t size) {
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const Bytes16 bytes = load16(text + i);
        const std::size_t stop = first_set((bytes == '\r') | (bytes == '\n'));
        if (stop < 16) return i + stop;
    }
    while (i < size && !is_line_end(text[i])) ++i;
    return i;
}

}  // namespace

void ConsoleOutput::put_plain(std::string_view text) {
    const bool line_console = m_machine.command.console.line;
    if (m_stream == Stream::Err) {
        ByteBuffer converted;
        append_plain(converted, text, m_pending_cr, line_console);
        // Errors stay in their place among the output when both go to one
        // file or pipe.
        plain_stdout().flush();
        if (!converted.empty()) std::fwrite(converted.view().data(), 1, converted.size(), stderr);
        std::fflush(stderr);
        return;
    }
    append_plain(plain_stdout().held(), text, m_pending_cr, line_console);
    if (line_console)
        plain_stdout().flush();  // on a terminal text shows at once
    else
        plain_stdout().drain();
}

// --- files -----------------------------------------------------------------

FileOutput::FileOutput(dos::OpenFile file) : m_written(std::move(file)) {
    // The stream writes through a descriptor of its own; the one opened
    // stays for cut_back.
    const int fd = ::dup(m_written.fd());
    if (fd >= 0) m_file = ::fdopen(fd, "ab");
    if (fd >= 0 && !m_file) ::close(fd);
}

FileOutput::~FileOutput() { close(); }

void FileOutput::close() {
    if (!m_file) return;
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
}

void FileOutput::flush() {
    if (m_file && std::fflush(m_file) != 0) m_failed = true;
}

bool FileOutput::cut_back(off_t length) const { return ::ftruncate(m_written.fd(), length) == 0; }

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

FileInput::FileInput(dos::OpenFile file) : m_fd(file.release()), m_buffer(kBlock + kLongestLine, '\0') {}

FileInput::~FileInput() {
    if (m_fd >= 0) ::close(m_fd);
}

// Reads a block on after what the buffer holds (moved to its front); false
// at the end of the file, at a Ctrl-Z or on an error. At most a line's
// longest length is held when it is called, so there is room for a block.
bool FileInput::fill() {
    if (m_ended) return false;
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data() + m_end, std::min(kBlock, m_buffer.size() - m_end));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_ended = true;
            return false;
        }
        // A Ctrl-Z ends the text as it ends a DOS text file.
        const char* read = m_buffer.data() + m_end;
        const void* eof = std::memchr(read, '\x1a', static_cast<std::size_t>(n));
        m_end += eof ? static_cast<std::size_t>(static_cast<const char*>(eof) - read) : static_cast<std::size_t>(n);
        if (eof) m_ended = true;
        return true;
    }
}

std::string_view FileInput::whole_lines() {
    if (m_fd < 0) return {};
    for (;;) {
        const std::string_view held(m_buffer.data() + m_pos, m_end - m_pos);
        if (m_ended) return held;
        // Up to the last line end, unless that is a CR whose LF may be in
        // the next block.
        std::size_t last = held.find_last_of("\r\n");
        if (last != std::string_view::npos && last + 1 == held.size() && held[last] == '\r')
            last = last == 0 ? std::string_view::npos : held.find_last_of("\r\n", last - 1);
        if (last != std::string_view::npos) return held.substr(0, last + 1);
        // No line end within the longest line: the line is cut there.
        if (held.size() >= kLongestLine && line_end_in(held.data(), kLongestLine) == kLongestLine)
            return held.substr(0, kLongestLine);
        fill();
    }
}

FileInput::LineSpan FileInput::first_line(std::string_view lines) {
    const std::size_t limit = std::min(lines.size(), kLongestLine);
    const std::size_t end = line_end_in(lines.data(), limit);
    if (end == limit) return {limit, limit};  // the end of the text, or a cut
    const bool cr_lf = lines[end] == '\r' && end + 1 < lines.size() && lines[end + 1] == '\n';
    return {end, end + (cr_lf ? 2 : 1)};
}

std::size_t FileInput::count_lines(std::string_view lines) {
    std::size_t count = 0;
    while (!lines.empty()) {
        const std::size_t end = line_end_in(lines.data(), lines.size());
        if (end == lines.size()) return count + (end + kLongestLine - 1) / kLongestLine;
        // A long line is its pieces; one of exactly a piece's length
        // ends in an empty line as next_line hands it out.
        count += end / kLongestLine + 1;
        const bool cr_lf = lines[end] == '\r' && end + 1 < lines.size() && lines[end + 1] == '\n';
        lines.remove_prefix(end + (cr_lf ? 2 : 1));
    }
    return count;
}

std::optional<std::string> FileInput::read_line() {
    std::string line;
    if (!next_line(line)) return std::nullopt;
    return line;
}

bool FileInput::next_line(std::string& line) {
    line.clear();
    const std::string_view lines = whole_lines();
    if (lines.empty()) return false;
    const LineSpan span = first_line(lines);
    line.assign(lines.data(), span.length);
    skip(span.next);
    return true;
}

std::optional<std::string> read_whole(const dos::OpenFile& file) {
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace cmd
