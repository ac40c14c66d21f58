// Running command lines: the length check, the pipeline with its temporary
// files in the root of the current drive, redirection through the DOS file
// view, built-ins, drive changes, the interactive prompt.
#include "platform/cmd/processor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/cmd/builtins.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/copy_data.h"
#include "platform/cmd/command_processor.h"
#include "platform/cmd/commands/for.h"
#include "platform/cmd/dos_program.h"
#include "platform/cmd/environment.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "platform/devices/system_file.h"

namespace cmd {

// Runs command lines for a DOS-style shell. run_line and interactive enter through run_guarded,
// which makes a Processor, reports failures and hands back the errorlevel. execute_line checks a
// line as a whole, then runs its stages one after another, with a temporary file carrying the
// output of one to the next. For each stage the streams are settled first; run_segment then picks
// a drive change, a built-in, a flow command or a program. EXIT and the batch commands steer the
// loops through state kept in session.
Processor::Processor(qt::Machine& m)
    : machine(m), out(m, ConsoleOutput::Stream::Out), err(m, ConsoleOutput::Stream::Err), in(m) {}

bool Processor::stopping() const { return session.exit_requested || terminal_gone(machine); }

std::string Processor::prompt() const {
    const std::optional<std::string> codes = environment_value(machine, "PROMPT");
    return expand_prompt(machine, codes ? *codes : kDefaultPrompt);
}

void Processor::report_error(const std::exception& error) {
    const auto* basic = dynamic_cast<const qt::BasicError*>(&error);
    if (!basic) {
        err.line(msg::kGeneralFailure);
        return;
    }
    err.line(message_for(dos::Error{basic->number(), basic->detail()}, machine.files.current_drive(), msg::kPathNotFound,
                         qt::basic_error_text(basic->number())));
}

namespace {

// The temporary files of one pipeline, made in the root of the current
// drive as DOS makes them, and deleted when the line is done: each is the
// line's own, removed whatever a stage did to its attributes, and nothing
// a stage put at its name instead is touched.
class PipeFiles {
public:
    explicit PipeFiles(qt::Machine& machine) : m_machine(machine) {}
    ~PipeFiles() {
        for (const Made& made : m_made) static_cast<void>(m_machine.files.try_remove_made_file(made.dos_path, made.status));
    }
    PipeFiles(const PipeFiles&) = delete;
    PipeFiles& operator=(const PipeFiles&) = delete;

    // A new empty file with a unique name of eight hex digits, open for
    // writing; its DOS path is kept for the stage that reads it.
    std::optional<dos::OpenFile> create() {
        const char drive = m_machine.files.current_drive();
        auto seed = static_cast<unsigned>(
            std::chrono::duration_cast<std::chrono::milliseconds>(m_machine.host.wall_now().time_since_epoch())
                .count());
        for (unsigned attempt = 0; attempt < 64; ++attempt) {
            char name[16];
            std::snprintf(name, sizeof name, "%08X", (seed + attempt * 7919u + m_counter++) & 0xFFFFFFFFu);
            const std::string dos_path = std::string(1, drive) + ":\\" + name;
            dos::Result<dos::OpenFile> file = m_machine.files.try_open_write(dos_path, dos::FileView::WriteMode::New);
            if (file.error_number() == qt::err::kFileAlreadyExists) continue;
            if (!file) return std::nullopt;
            Made made{dos_path, {}};
            if (::fstat(file->fd(), &made.status) != 0) return std::nullopt;  // closed and left: not known as made
            m_made.push_back(std::move(made));
            return std::move(*file);
        }
        return std::nullopt;
    }
    // The DOS path of the file made last.
    const std::string& last_dos_path() const { return m_made.back().dos_path; }

private:
    struct Made {
        std::string dos_path;
        struct stat status;
    };
    qt::Machine& m_machine;
    std::vector<Made> m_made;
    unsigned m_counter = 0;
};

// The streams one stage of a pipeline owns; empty ones are the console's.
struct StageStreams {
    std::unique_ptr<Output> out;
    std::unique_ptr<Input> in;
    // What a host program of the stage gets (Streams).
    std::string in_host_path;
    std::string out_host_path;
    int in_fd = -1;
    int out_fd = -1;
    // The redirected output file as it was before the line: made by it
    // (its full DOS path and its status as opened), or its length then
    // (what a failed write is cut back to).
    std::string out_dos_path;
    bool out_made = false;
    struct stat out_status {};
    off_t out_length_before = 0;
};

// "< target": a device, or a file that must exist ("File not found").
bool open_input(qt::Machine& machine, const std::string& target, StageStreams& stage, Output& err) {
    if (auto device = device_name(target)) {
        stage.in_fd = -1;
        if (*device == Device::Con) {
            stage.in.reset();
            stage.in_host_path.clear();
        } else {
            stage.in = std::make_unique<TextInput>(std::string{});
            stage.in_host_path = "/dev/null";
        }
        return true;
    }
    dos::Result<dos::OpenFile> file = machine.files.try_open_read(target);
    if (!file) {
        err.line(message_for(file.error(), machine.files.drive_of(target), msg::kFileNotFound));
        machine.command.redirect_error = file.error_number();
        return false;
    }
    auto input = std::make_unique<FileInput>(std::move(*file));
    stage.in_host_path.clear();
    stage.in_fd = input->fd();
    stage.in = std::move(input);
    return true;
}

// "> target" or ">> target": a device, or a file of the DOS view created
// under its DOS name (an existing one keeps its host name).
bool open_output(qt::Machine& machine, const OutputRedirect& target, StageStreams& stage, Output& err) {
    stage.out_host_path.clear();
    stage.out_fd = -1;
    if (auto device = device_name(target.target)) {
        if (*device == Device::Nul || *device == Device::Aux) {
            stage.out = std::make_unique<NullOutput>();
            stage.out_host_path = "/dev/null";
        } else if (*device == Device::Prn) {
            stage.out = std::make_unique<PrinterOutput>(machine, err);
        } else {
            stage.out.reset();
        }
        return true;
    }
    const dos::Result<dos::ResolvedPath> before = machine.files.try_resolve(target.target);
    // Its full path: a line may change the current drive and directory
    // before it is done with it.
    stage.out_dos_path = before ? dos::FileView::dos_text(*before) : target.target;
    stage.out_made = before && !before->exists;
    // A listing made in \QUINTREL is the system's own; a FIFO or device
    // there is never waited on.
    const std::string host = machine.files.try_writable_file(target.target).value_or({});
    if (!host.empty() && machine.files.in_install_directory(host) &&
        (qt::stands_as_other_kind(host) || qt::create_system_file(host) != 0)) {
        err.line(msg::kFileCreationError);
        return false;
    }
    // The view opens the file: a link out of the drives is refused, and a
    // name DOS keeps for a device that is not here (CLOCK$, COM3) is no
    // file either.
    const auto mode = target.append ? dos::FileView::WriteMode::Append : dos::FileView::WriteMode::Truncate;
    dos::Result<dos::OpenFile> file = machine.files.try_open_write(target.target, mode);
    if (file && ::fstat(file->fd(), &stage.out_status) == 0 && target.append && !stage.out_made)
        stage.out_length_before = stage.out_status.st_size;
    auto output = file ? std::make_unique<FileOutput>(std::move(*file)) : nullptr;
    if (!output || !output->ok()) {
        err.line(msg::kFileCreationError);
        return false;
    }
    stage.out_fd = output->fd();
    stage.out = std::move(output);
    return true;
}

// A redirected output whose write failed (a full disk) keeps none of what
// the line wrote: the file written is cut back, by the descriptor it was
// written through, to its length before the line (nothing when the line
// made it), and a file the line made is removed while its name still
// holds it. Whatever a program of the line renamed or put in its place
// meanwhile is not touched.
void take_back_output(qt::Machine& machine, const StageStreams& stage, const FileOutput& written) {
    written.cut_back(stage.out_made ? 0 : stage.out_length_before);
    if (stage.out_made) static_cast<void>(machine.files.try_remove_made_file(stage.out_dos_path, stage.out_status));
}

// The host file a redirection names, when it names one that exists.
std::string existing_host_file(qt::Machine& machine, const std::string& target) {
    if (device_name(target)) return {};
    const dos::Result<dos::ResolvedPath> path = machine.files.try_resolve(target);
    return path && path->exists && !path->is_directory ? path->host_path : std::string{};
}

// True when an output redirection of the line names a file that an input
// redirection reads: the line would empty it before reading it.
bool output_is_an_input(qt::Machine& machine, const ParsedLine& parsed) {
    // The inputs of the whole line are collected before any output is compared, so a clash is
    // found across stages too, as in "SORT < A | MORE > A". An appending output counts as well.
    std::vector<std::string> inputs;
    for (const Segment& segment : parsed.segments)
        if (segment.input) {
            std::string host = existing_host_file(machine, *segment.input);
            if (!host.empty()) inputs.push_back(std::move(host));
        }
    for (const Segment& segment : parsed.segments) {
        if (!segment.output) continue;
        const std::string host = existing_host_file(machine, segment.output->target);
        if (host.empty()) continue;
        for (const std::string& input : inputs)
            if (dos::same_file(input, host)) return true;
    }
    return false;
}

}  // namespace

void Processor::execute_line(std::string_view line) {
    if (line.size() > kMaxLineLength) {
        err.line(msg::kLineTooLong);
        return;
    }
    ParsedLine parsed = parse_line(line);
    if (parsed.syntax_error) {
        err.line(msg::kSyntaxError);
        return;
    }
    if (output_is_an_input(machine, parsed)) {
        err.line(msg::kSameFileInAndOut);
        return;
    }
    PipeFiles pipes(machine);
    std::string previous_pipe;  // DOS path of the file the last stage wrote
    for (std::size_t i = 0; i < parsed.segments.size() && !stopping(); ++i) {
        const Segment& segment = parsed.segments[i];
        StageStreams stage;
        if (!previous_pipe.empty()) {
            dos::Result<dos::OpenFile> piped = machine.files.try_open_read(previous_pipe);
            if (!piped) {
                err.line(msg::kPipeError);
                return;
            }
            auto input = std::make_unique<FileInput>(std::move(*piped));
            stage.in_fd = input->fd();
            stage.in = std::move(input);
        }
        if (segment.input && !open_input(machine, *segment.input, stage, err)) {
            // As an output that cannot be made: the line fails, ERRORLEVEL stays.
            redirection_failed = true;
            return;
        }
        if (i + 1 < parsed.segments.size()) {
            std::optional<dos::OpenFile> piped = pipes.create();
            if (!piped) {
                err.line(msg::kPipeError);
                return;
            }
            previous_pipe = pipes.last_dos_path();
            auto output = std::make_unique<FileOutput>(std::move(*piped));
            stage.out_fd = output->fd();
            stage.out = std::move(output);
        }
        if (segment.output && !open_output(machine, *segment.output, stage, err)) {
            // The line fails as one whose write fails does; ERRORLEVEL stays.
            machine.command.redirect_error = qt::err::kPathFileAccessError;
            redirection_failed = true;
            return;
        }
        Streams io{stage.out ? *stage.out : static_cast<Output&>(out), stage.in ? *stage.in : static_cast<Input&>(in),
                   stage.in_host_path, stage.out_host_path, stage.in_fd, stage.out_fd};
        run_segment(segment.text, io);
        if (auto* file = dynamic_cast<FileOutput*>(stage.out.get())) {
            file->close();
            if (file->failed()) {
                // The line ends here, failed, as a COPY to a full disk does.
                err.line(msg::kInsufficientDiskSpace);
                if (segment.output) take_back_output(machine, stage, *file);
                machine.command.redirect_error = qt::err::kDiskFull;
                redirection_failed = true;
                return;
            }
        }
    }
}

void Processor::change_drive(char letter) {
    const dos::Result<void> changed = machine.files.try_set_current_drive(letter);
    if (changed.error_number() == qt::err::kDiskNotReady)
        err.line(std::string(msg::kNotReadyPrefix) + letter);
    else if (!changed)
        err.line(msg::kInvalidDrive);
}

void Processor::run_segment(std::string_view text, Streams& io) {
    // Trailing blanks stay: "ECHO x > F" writes "x " as DOS does.
    std::string command(text.substr(std::min(text.find_first_not_of(" \t"), text.size())));
    // "@" hides the echo of a batch line; at the prompt it is ignored.
    if (!command.empty() && command[0] == '@') command.erase(0, command.find_first_not_of(" \t", 1));
    CommandWord cw = split_command_word(command);
    if (cw.word.empty()) {
        if (!trim(cw.tail).empty()) err.line(msg::kBadCommand);
        return;
    }
    if (auto letter = drive_change_letter(cw.word)) {
        change_drive(*letter);
        return;
    }
    try {
        if (auto match = match_builtin(cw.word, cw.tail)) {
            const std::string name(match->builtin->name);
            Context ctx{machine, io.out, err, io.in, errorlevel, &session, this, &io};
            run_builtin(*match->builtin, ctx, parse_invocation(name, match->tail));
            return;
        }
        run_program(cw.word, cw.tail, io, false);
    } catch (const std::exception& e) {
        report_error(e);
    }
}

void Processor::run_call(std::string_view tail, Streams& io) {
    // CALL runs any command; only a batch file it names comes back.
    CommandWord cw = split_command_word(tail);
    if (cw.word.empty()) return;
    if (match_builtin(cw.word, cw.tail) || drive_change_letter(cw.word))
        run_segment(tail, io);
    else
        run_program(cw.word, cw.tail, io, true);
}

void Processor::run_for(std::string_view tail, Streams& io) {
    const ForCommands loop = for_commands(machine, tail);
    if (!loop.error.empty()) {
        err.line(loop.error);
        return;
    }
    BatchFrame* const frame = session.batch;
    // The position is remembered because a GOTO shows only as a changed next_line. Outside a batch
    // file there is no frame and that check is skipped.
    const std::size_t line = frame ? frame->next_line : 0;
    for (const std::string& command : loop.commands) {
        if (stopping() || session.stop_batches) break;
        // A GOTO or a hand-over to another batch file ends the loop.
        if (frame && (frame->ended || frame->next_line != line || frame->transfer_source)) break;
        // The commands share the streams opened for the FOR line, so with "> F" the output of all
        // of them gathers in one file. Pipes and redirections are not parsed again.
        run_segment(command, io);
    }
}

void Processor::interactive() {
    out.write("\r\n");
    out.line(msg::kBanner);
    out.write("\r\n");
    while (!stopping()) {
        try {
            if (session.echo) out.write(prompt());
            std::string line = read_typed_line(machine, kMaxLineLength, last_typed);
            plain_echo_typed(machine, line);
            if (trim(line).empty()) continue;
            last_typed = line;
            execute_line(line);
        } catch (const CtrlBreak&) {
            // The line typed so far, or the command running, is dropped.
            err.line(msg::kCtrlC);
        }
        if (!stopping()) out.write("\r\n");
    }
}

int run_guarded(qt::Machine& machine, const std::function<void(Processor&)>& work) {
    // What a plain console holds goes out however the line ends.
    struct FlushAtEnd {
        qt::Machine& machine;
        ~FlushAtEnd() { flush_plain_console(machine); }
    } flush_at_end{machine};
    Processor processor(machine);
    try {
        work(processor);
    } catch (const std::exception& e) {
        processor.report_error(e);
    } catch (const CtrlBreak&) {
        processor.err.line(msg::kCtrlC);
    } catch (const qt::TerminalClosed&) {
        clear_terminal_closed(machine);
        throw;
    }
    if (terminal_gone(machine)) {
        clear_terminal_closed(machine);
        throw qt::TerminalClosed{};
    }
    return processor.errorlevel;
}

int run_line(qt::Machine& machine, std::string_view line) {
    if (trim(line).empty()) return interactive(machine);
    return run_guarded(machine, [line](Processor& processor) { processor.execute_line(line); });
}

int run_line_status(qt::Machine& machine, std::string_view line) {
    bool redirection_failed = false;
    const int errorlevel = run_guarded(machine, [line, &redirection_failed](Processor& processor) {
        processor.execute_line(line);
        redirection_failed = processor.redirection_failed;
    });
    return errorlevel == 0 && redirection_failed ? 1 : errorlevel;
}

int interactive(qt::Machine& machine) {
    return run_guarded(machine, [](Processor& processor) { processor.interactive(); });
}

void install_command_processor(qt::Machine& machine) {
    qt::Machine::CommandProcessor processor;
    processor.run_line = [](qt::Machine& m, std::string_view line) { return run_line(m, line); };
    processor.find_program = [](qt::Machine& m, std::string_view name) -> std::optional<qt::Machine::InPlace> {
        auto found = find_program(m, name);
        if (!found) return std::nullopt;
        return qt::Machine::InPlace{found->dos_name, found->host_path};
    };
    processor.launch_problem = [](qt::Machine& m, const std::string& location, const std::string& command) {
        return dos_program_launch_problem(m, location, command);
    };
    machine.install_command_processor(std::move(processor));
}

}  // namespace cmd
