// The ends of standard input and output: the console (video memory at the
// cursor, or plain UTF-8 on the host's standard streams for a scripted
// qtcmd), files of the DOS view, the devices NUL and PRN, and text in
// memory for the tests.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cmd/command.h"
#include "platform/dos/file_result.h"

namespace cmd {

// When set, console output also goes to the host's standard output (errors
// to standard error) as UTF-8 with LF line ends, and lines typed at the
// console are copied there, so that qtcmd can be scripted. Typed lines are
// copied only when echo_typed is set (standard input is not a terminal).
// The setting lives in the machine (Machine::command, CommandState::console).
void set_plain_console(qt::Machine& machine, bool plain, bool echo_typed);
bool plain_console(const qt::Machine& machine);
// Writes text typed at the console to the plain output (no-op otherwise).
void plain_echo_typed(qt::Machine& machine, std::string_view line);
// Plain console output is held and sent in blocks; this sends what is held
// to standard output (before input is read, a host program runs, or a line
// ends).
void flush_plain_console(const qt::Machine& machine);

// The console: CP437 text at the cursor with CR, LF, TAB, BS and BEL
// understood, wrapping at column 80 and scrolling at row 25.
class ConsoleOutput : public Output {
public:
    // Screen: the video memory only (the echo of typed keys).
    enum class Stream { Out, Err, Screen };
    ConsoleOutput(qt::Machine& machine, Stream stream) : m_machine(machine), m_stream(stream) {}
    void write(std::string_view text) override;
    bool is_console() const override { return true; }

private:
    void put_screen(std::string_view text);
    void put_plain(std::string_view text);

    // Ctrl-C is looked for at each frame shown and at least every so many
    // writes, so a command that writes fast is stopped as promptly.
    static constexpr unsigned kWritesPerBreakCheck = 32;
    static constexpr unsigned kLinesPerBreakCheck = 32;
    static constexpr std::size_t kBytesPerBreakCheck = 64 * 1024;

    qt::Machine& m_machine;
    Stream m_stream;
    bool m_pending_cr = false;
    unsigned m_writes = 0;
};

class NullOutput : public Output {
public:
    void write(std::string_view) override {}
};

// A file the view opened for writing (file_view.h, try_open_write).
class FileOutput : public Output {
public:
    explicit FileOutput(dos::OpenFile file);
    ~FileOutput() override;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    bool ok() const { return m_file != nullptr; }
    void write(std::string_view text) override;
    // True when a write failed (disk full); the rest was dropped.
    bool failed() const { return m_failed; }
    void close();
    // After close: the file written, by the descriptor it was opened with
    // (wherever its name has gone since), cut to length bytes.
    bool cut_back(off_t length) const;
    // That descriptor, for a program that writes to the file itself;
    // flush sends what is held first.
    int fd() const { return m_written.fd(); }
    void flush();

private:
    dos::OpenFile m_written;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

// PRN: whole lines to the machine's printer.
class PrinterOutput : public Output {
public:
    PrinterOutput(qt::Machine& machine, Output& err) : m_machine(machine), m_err(err) {}
    ~PrinterOutput() override;
    void write(std::string_view text) override;

private:
    void send(const std::string& text, bool newline);
    qt::Machine& m_machine;
    Output& m_err;
    std::string m_pending;
    bool m_failed = false;
};

class StringOutput : public Output {
public:
    void write(std::string_view text) override { text_.append(text); }
    std::string text_;
};

// The keyboard: lines typed at the cursor; Ctrl-Z ends the input.
class ConsoleInput : public Input {
public:
    explicit ConsoleInput(qt::Machine& machine) : m_machine(machine) {}
    std::optional<std::string> read_line() override;
    bool is_console() const override { return true; }

private:
    qt::Machine& m_machine;
    bool m_ended = false;
};

// Text read as lines (CR LF, LF or CR end a line); a Ctrl-Z ends it, as
// it ends a DOS text file.
class TextInput : public Input {
public:
    explicit TextInput(std::string text);
    std::optional<std::string> read_line() override;

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

// A host file read line by line as it goes, so a file of any size can be
// filtered; same line ends and Ctrl-Z as TextInput. A line longer than
// kLongestLine comes as several lines of that length (a line of exactly
// that length, then an empty one, when its end follows at once).
class FileInput : public Input {
public:
    static constexpr std::size_t kLongestLine = 64 * 1024;
    // A file the view opened for reading (file_view.h, try_open_read).
    explicit FileInput(dos::OpenFile file);
    ~FileInput() override;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;
    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    std::optional<std::string> read_line() override;
    bool next_line(std::string& line) override;

    // For a filter that searches a block at a time: the lines held in the
    // buffer from the current one on, whole (each with its line end, the
    // last one without at the end of the text); empty at the end. skip()
    // moves past the first bytes of them, a whole number of lines.
    std::string_view whole_lines();
    void skip(std::size_t bytes) { m_pos += bytes; }

    // The first line of whole lines: its length without the line end, and
    // where the line after it begins.
    struct LineSpan {
        std::size_t length, next;
    };
    static LineSpan first_line(std::string_view lines);
    // How many lines whole lines are, counted as next_line hands them out.
    static std::size_t count_lines(std::string_view lines);

private:
    static constexpr std::size_t kBlock = 64 * 1024;  // read at a time
    bool fill();
    int m_fd = -1;
    std::string m_buffer;
    std::size_t m_pos = 0, m_end = 0;
    bool m_ended = false;  // the file has been read to its end or its Ctrl-Z
};

// Reads the rest of an open file; nothing when it cannot be read.
std::optional<std::string> read_whole(const dos::OpenFile& file);

}  // namespace cmd
