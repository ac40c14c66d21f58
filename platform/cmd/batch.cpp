// The batch interpreter: lines read one at a time, echo, labels, %0-%9 and
// %NAME%, GOTO, SHIFT, IF, CALL and the hand-over to another batch file.
#include "platform/cmd/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>

#include "platform/cmd/command_processor.h"
#include "platform/cmd/environment.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/cmd/processor.h"
#include "platform/dos/dos_names.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {


// Opens the file by its name for every line and reads it at the byte
// offset where the last line ended.
class HostBatchFile : public BatchSource {
public:
    // The view is held by reference and used again for each line, so it has to outlive this
    // object. The path is moved in and owned here.
    HostBatchFile(const dos::FileView& files, char drive, std::string host_path)
        : m_files(files), m_drive(drive), m_path(std::move(host_path)) {}
    Status line_from(std::size_t offset, std::string& line, std::size_t& next) override {
        // Opened by the view each time: a link out of the drives put in
        // its place meanwhile is not read.
        const dos::Result<dos::OpenFile> file = m_files.try_open_host_file(m_drive, m_path);
        if (!file) return Status::Missing;
        // The check is made on the opened descriptor, not on the path, so it concerns the very
        // file that is read next. A directory or a device counts as missing.
        struct stat st {};
        if (::fstat(file->fd(), &st) != 0 || !S_ISREG(st.st_mode)) return Status::Missing;
        return read_line_at(file->fd(), offset, line, next);
    }

private:
    // Collects characters from offset up to a line end and reports where the next line begins.
    // With "AB\r\nCD", offset 0 gives "AB" and next 4, offset 4 gives "CD" and next 6, and offset
    // 6 gives End. pread takes its position as an argument, so no file position is carried between
    // calls.
    static Status read_line_at(int fd, std::size_t offset, std::string& line, std::size_t& next) {
        line.clear();
        char buf[4096];
        std::size_t at = offset;
        for (;;) {
            const ssize_t got = ::pread(fd, buf, sizeof buf, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            // A read error other than an interrupted call is treated like the end of the file:
            // what was collected so far is still returned as a line.
            if (got <= 0) break;
            for (ssize_t i = 0; i < got; ++i) {
                const char c = buf[i];
                const std::size_t here = at + static_cast<std::size_t>(i);
                if (c == '\x1a') {
                    // The largest offset turns into a negative file position, at which pread
                    // fails, so the following call finds no text and returns End. Text before the
                    // Ctrl-Z is still delivered as a last line.
                    next = static_cast<std::size_t>(-1);  // nothing is read after a Ctrl-Z
                    return line.empty() ? Status::End : Status::Line;
                }
                if (c == '\n') {
                    next = here + 1;
                    return Status::Line;
                }
                if (c == '\r') {
                    char after = 0;
                    next = here + 1;
                    // The character after the CR is read separately because it may lie beyond the
                    // end of buf. A CR without an LF ends the line too, and next then points just
                    // behind it.
                    if (::pread(fd, &after, 1, static_cast<off_t>(here + 1)) == 1 && after == '\n') ++next;
                    return Status::Line;
                }
                // The scan goes on past the limit without storing, so next still lands behind the
                // whole line and the dropped tail is not run as a line of its own.
                if (line.size() < kMaxLineLength) line.push_back(c);  // the rest of a longer line is dropped
            }
            at += static_cast<std::size_t>(got);
        }
        // Reached when the last line has no line end. It is returned once, and the call from the
        // new position then gives End.
        next = at;
        return line.empty() ? Status::End : Status::Line;
    }

    const dos::FileView& m_files;
    char m_drive;
    std::string m_path;
};

// Positions here are indexes into the vector, not byte offsets. That works because callers start
// at 0 and otherwise pass back only a position they got from next.
class MemoryBatch : public BatchSource {
public:
    explicit MemoryBatch(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    Status line_from(std::size_t n, std::string& line, std::size_t& next) override {
        if (n >= m_lines.size()) return Status::End;
        line = m_lines[n];
        next = n + 1;
        std::size_t eof = line.find('\x1a');
        if (eof != std::string::npos) {
            line.resize(eof);
            if (eof == 0) return Status::End;
        }
        return Status::Line;
    }

private:
    std::vector<std::string> m_lines;
};

// Moves the caller's index in place and stops at anything but a space or tab, so run_if still
// finds its "==" afterwards.
void skip_blanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// A word up to the next separator; double quotes keep separators inside.
std::string take_word(std::string_view s, std::size_t& i) {
    // Quotes stay part of the word, and an unclosed quote takes in the rest of the text. The
    // result is empty when the index already stands on a separator or at the end.
    std::string word;
    bool quoted = false;
    while (i < s.size()) {
        char c = s[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && is_separator(c)) break;
        word.push_back(c);
        ++i;
    }
    return word;
}

bool is_label_line(std::string_view line) {
    std::size_t i = 0;
    skip_blanks(line, i);
    return i < line.size() && line[i] == ':';
}

// The name of a label line or of GOTO's argument, compared on its first
// eight characters without regard to case.
std::string label_key(std::string_view text) {
    // Leading colons and separators are skipped, so the line ":START" and the argument "start"
    // both give "START". ":LONGLABEL1" and ":LONGLABEL2" both become "LONGLABE" and count as the
    // same label.
    std::size_t i = 0;
    while (i < text.size() && (is_separator(text[i]) || text[i] == ':')) ++i;
    std::string word = take_word(text, i);
    return upper(word.substr(0, 8));
}

}  // namespace

std::unique_ptr<BatchSource> host_batch_file(const dos::FileView& files, char drive, std::string host_path) {
    return std::make_unique<HostBatchFile>(files, drive, std::move(host_path));
}

std::unique_ptr<BatchSource> batch_lines(std::vector<std::string> lines) {
    return std::make_unique<MemoryBatch>(std::move(lines));
}

// One pass from left to right; inserted text is not scanned again, so a % inside a parameter's
// value stays as it is. With the parameters T and A, "%1 %%X %9" becomes "A %X " because %9 has no
// value.
std::string substitute_parameters(std::string_view line, const std::vector<std::string>& params,
                                  const qt::Machine* machine) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '%' || i + 1 >= line.size()) {
            out.push_back(c);
            continue;
        }
        const char next = line[i + 1];
        if (std::isdigit(static_cast<unsigned char>(next))) {
            // Only one digit is taken: %10 is parameter 1 followed by "0".
            const std::size_t n = static_cast<std::size_t>(next - '0');
            if (n < params.size()) out += params[n];
            ++i;
        } else if (next == '%') {
            out.push_back('%');
            ++i;
        } else {
            const std::size_t close = line.find('%', i + 1);
            const std::string_view name =
                close == std::string_view::npos ? std::string_view{} : line.substr(i + 1, close - i - 1);
            // A % that opens no usable name stays as text, and the scan resumes right behind it.
            // In "50% of %1" the text between the two signs contains blanks, so the first % is
            // kept and %1 is still replaced.
            if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
                out.push_back(c);
                continue;
            }
            // Only the DOS environment is read: the host's variables are
            // not the session's, and SET cannot change them.
            const std::optional<std::string> value =
                machine ? environment_value(*machine, name) : std::optional<std::string>{};
            if (value) out += *value;
            // Stops on the closing %, which the loop's own increment then steps over.
            i = close;
        }
    }
    return out;
}

std::vector<std::string> batch_arguments(std::string_view tail) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < tail.size()) {
        if (is_separator(tail[i])) {
            ++i;
            continue;
        }
        // The word starts on a character that is not a separator, so take_word moves the index on
        // at least once and the loop ends. Runs of separators leave no empty arguments.
        args.push_back(take_word(tail, i));
    }
    return args;
}

void Processor::run_batch(std::unique_ptr<BatchSource> source, std::vector<std::string> params) {
    if (session.depth >= kMaxBatchDepth) {
        err.line(msg::kBatchTooDeep);
        // Each running batch loop tests this flag, so the whole chain of nested batches ends. The
        // outermost run_batch clears it on its way out.
        session.stop_batches = true;
        return;
    }
    // The frame lives on this call's stack while session.batch points to it, so the pointer must
    // be put back on both the normal and the exception path.
    BatchFrame frame;
    frame.source = std::move(source);
    frame.params = std::move(params);
    BatchFrame* outer = session.batch;
    const bool echo_before = session.echo;
    // A batch file started from the prompt begins with ECHO on; a CALLed
    // one inherits its caller's, which comes back on return.
    if (!outer) session.echo = true;
    session.batch = &frame;
    ++session.depth;
    auto restore = [&] {
        session.batch = outer;
        --session.depth;
        session.echo = echo_before;
        if (!outer) session.stop_batches = false;
    };
    try {
        run_batch_loop(frame);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Gets the line after its parameters are put in and its @ is handled, so the screen shows what is
// about to run.
void Processor::echo_batch_line(std::string_view line) {
    out.write("\r\n");
    out.write(prompt());
    out.line(line);
}

void Processor::run_batch_loop(BatchFrame& frame) {
    while (!frame.ended && !stopping() && !session.stop_batches) {
        std::string raw;
        std::size_t after = 0;
        const BatchSource::Status status = frame.source->line_from(frame.next_line, raw, after);
        if (status == BatchSource::Status::End) break;
        if (status == BatchSource::Status::Missing) {
            err.line(msg::kBatchMissing);
            break;
        }
        // The position moves on before the line runs, because run_goto overwrites it during
        // execute_line. Setting it afterwards would undo the jump.
        frame.next_line = after;
        if (batch_interrupted()) {
            session.stop_batches = true;
            break;
        }
        // DOS keeps the first 127 characters of a batch line, before and
        // after its parameters are put in, and runs what it kept.
        if (raw.size() > kMaxLineLength) raw.resize(kMaxLineLength);
        // Labels are recognised on the raw text, before substitution, so they are neither echoed
        // nor run.
        if (is_label_line(raw)) continue;
        std::string line = substitute_parameters(raw, frame.params, &machine);
        if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
        std::size_t i = 0;
        skip_blanks(line, i);
        bool hidden = i < line.size() && line[i] == '@';
        // Just one @ is removed, and since this follows substitution, an @ that came from a
        // parameter hides the line as well.
        if (hidden) line.erase(i, 1);
        if (trim(line).empty()) continue;
        try {
            if (session.echo && !hidden) echo_batch_line(line);
            execute_line(line);
        } catch (const CtrlBreak&) {
            // On the answer N the loop carries on with the following line, as next_line has
            // already moved; the interrupted line is not repeated.
            if (ask_terminate_batch()) {
                session.stop_batches = true;
                break;
            }
        }
        // A hand-over takes effect only after the current line has finished. It reuses this frame,
        // so the nesting depth does not grow and the earlier batch file is not resumed.
        if (frame.transfer_source) {
            frame.source = std::move(frame.transfer_source);
            frame.params = std::move(frame.transfer_params);
            frame.transfer_params.clear();
            frame.next_line = 0;
        }
    }
}

bool Processor::batch_interrupted() {
    try {
        check_break(machine);
    } catch (const CtrlBreak&) {
        return ask_terminate_batch();
    } catch (const qt::TerminalClosed&) {
        // With the terminal closed nobody can answer, so this counts as a yes without asking.
        return true;
    }
    return false;
}

bool Processor::ask_terminate_batch() {
    err.line(msg::kCtrlC);
    while (true) {
        err.write(msg::kTerminateBatch);
        std::string key;
        try {
            while (!terminal_closed(machine) && (key = poll_key_raw(machine)).empty()) machine.pass();
        } catch (const qt::ScriptEnded&) {
        } catch (const qt::TerminalClosed&) {
            note_terminal_closed(machine);
        }
        // A key of more than one character gives 0 and the question is put again. An empty key
        // means that no input will come, and it ends the batch just like Y.
        const char answer = key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
        if (key.empty() || answer == 'Y' || answer == 'N') {
            err.line(answer ? std::string(1, answer) : std::string{});
            return answer != 'N';
        }
        err.line();
    }
}

void Processor::run_goto(std::string_view tail) {
    BatchFrame* frame = session.batch;
    if (!frame) return;
    const std::string wanted = label_key(tail);
    if (!wanted.empty()) {
        std::string line;
        // The search starts at the top of the file, so jumps backwards work and the first of
        // several matching labels wins. It reads the file as it stands now, using a position of
        // its own.
        for (std::size_t n = 0, after = 0;; n = after) {
            const BatchSource::Status status = frame->source->line_from(n, line, after);
            if (status == BatchSource::Status::Missing) {
                err.line(msg::kBatchMissing);
                frame->ended = true;
                return;
            }
            if (status == BatchSource::Status::End) break;
            if (is_label_line(line) && label_key(line) == wanted) {
                frame->next_line = after;
                return;
            }
        }
    }
    err.line(msg::kLabelNotFound);
    // Also reached by a GOTO without a name. Only this frame ends: a batch file that called this
    // one has its own flag and goes on.
    frame->ended = true;
}

void Processor::run_shift() {
    // Dropping the first entry renumbers the others: after T, A, B the name %0 gives A and %1
    // gives B. Dropped values are gone for good.
    if (session.batch && !session.batch->params.empty()) session.batch->params.erase(session.batch->params.begin());
}

namespace {

// IF EXIST: a file (wildcards allowed) and not a directory; "dir\NUL"
// asks whether the directory exists.
bool spec_exists(qt::Machine& machine, const std::string& filespec) {
    dos::FileView& files = machine.files;
    const dos::FileView::DrivePath typed = dos::FileView::split_drive(filespec);
    const std::string rest = upper(typed.path);
    if (rest == "NUL" || rest.ends_with("\\NUL")) {
        // Cuts off "NUL" and then the backslash, so "C:\DOS\NUL" asks for "C:\DOS". A lone
        // backslash is kept, as it stands for the root directory.
        std::string dir(typed.path.substr(0, typed.path.size() - 3));
        if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
        // Plain NUL without a drive exists everywhere. With a drive, "C:NUL" asks for "C:.", the
        // current directory there.
        if (dir.empty() && !typed.drive) return true;
        if (dir.empty()) dir = ".";
        if (typed.drive) dir = std::string{typed.drive, ':'} + dir;
        return files.try_resolve_directory(dir).ok();
    }
    if (dos::has_wildcards(filespec)) {
        const dos::Result<dos::FileSpec> fs = files.try_parse_file_spec(filespec);
        if (!fs || fs->names_directory) return false;
        const dos::Result<std::vector<dos::DirEntry>> entries = files.try_list(dos::FileView::dos_text(fs->directory), fs->pattern);
        if (!entries) return false;
        for (const dos::DirEntry& e : *entries)
            if (!(e.attributes & dos::attr::kDirectory)) return true;
        return false;
    }
    const dos::Result<dos::ResolvedPath> path = files.try_resolve(filespec);
    return path && path->exists && !path->is_directory;
}

}  // namespace

void Processor::run_if(std::string_view tail, Streams& io) {
    std::size_t i = 0;
    skip_blanks(tail, i);
    bool negate = false;
    std::size_t mark = i;
    if (upper(take_word(tail, i)) == "NOT") {
        negate = true;
        skip_blanks(tail, i);
    } else {
        // The word was not NOT, so the index goes back and the same word is read again as a
        // keyword or as the left side of a comparison.
        i = mark;
    }
    mark = i;
    const std::string keyword = upper(take_word(tail, i));
    bool condition = false;
    if (keyword == "EXIST" || keyword == "ERRORLEVEL") {
        skip_blanks(tail, i);
        const std::string operand = take_word(tail, i);
        if (operand.empty()) {
            err.line(msg::kSyntaxError);
            return;
        }
        if (keyword == "EXIST") {
            condition = spec_exists(machine, operand);
        } else {
            // At most three digits are let through, which keeps std::stoi from throwing on text or
            // on a number out of range.
            if (operand.size() > 3 || operand.find_first_not_of("0123456789") != std::string::npos) {
                err.line(msg::kSyntaxError);
                return;
            }
            // True from the given number upwards: with an errorlevel of 3, IF ERRORLEVEL 1 holds
            // and IF ERRORLEVEL 4 does not. Batch files therefore test the highest value first.
            condition = errorlevel >= std::stoi(operand);
        }
    } else {
        // Neither keyword matched, so the word is taken again in its original case as the left
        // side.
        i = mark;
        const std::string left = take_word(tail, i);
        skip_blanks(tail, i);
        if (left.empty() || tail.substr(i, 2) != "==") {
            err.line(msg::kSyntaxError);
            return;
        }
        i += 2;
        skip_blanks(tail, i);
        const std::string right = take_word(tail, i);
        if (right.empty()) {
            err.line(msg::kSyntaxError);
            return;
        }
        // The comparison is exact: case matters, and quotes belong to the words, so "A"==A is
        // false.
        condition = left == right;
    }
    skip_blanks(tail, i);
    const std::string command(tail.substr(i));
    // A missing command is a syntax error even when the condition is false, since this test comes
    // before the condition is used.
    if (trim(command).empty()) {
        err.line(msg::kSyntaxError);
        return;
    }
    // Runs the command when exactly one of the two is true: a condition that holds without NOT, or
    // one that fails with it.
    if (condition != negate) run_segment(command, io);
}

int run_batch(qt::Machine& machine, std::unique_ptr<BatchSource> source, std::string_view name,
              std::vector<std::string> arguments) {
    // The name goes in front, so that index 0 is %0 and the first argument is %1.
    std::vector<std::string> params{std::string(name)};
    params.insert(params.end(), arguments.begin(), arguments.end());
    // The lambda moves the source and the parameters out of this function, so it can be run only
    // once.
    return run_guarded(machine, [&](Processor& processor) {
        processor.run_batch(std::move(source), std::move(params));
    });
}

}  // namespace cmd
