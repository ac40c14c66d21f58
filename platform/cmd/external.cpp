// Programs: the lookup in the current DOS directory (as given, then .COM,
// .EXE, .BAT) and on the host PATH, and starting what was found: a batch
// file, a program of the system, or a host executable with an argument
// vector (never a host shell) in the host directory of the DOS directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/cmd/builtins.h"
#include "platform/cmd/command_processor.h"
#include "platform/cmd/dos_program.h"
#include "platform/cmd/environment.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/cmd/processor.h"
#include "platform/dos/listing_cache.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "platform/codec/cp437.h"

namespace cmd {

namespace {

// A program of the host's own PATH (not a drive's: the host's programs).
bool is_host_executable(const std::string& host_path) {
    struct stat st {};
    return ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(host_path.c_str(), X_OK) == 0;
}

std::string last_component(std::string_view path) { return std::string(dos::FileView::last_name(path)); }

std::string extension_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string{} : upper(name.substr(dot + 1));
}

enum class Executable { Required, Optional };

// One candidate in the DOS view: a batch file, a program of the system, or
// a host file that may be executed.
std::optional<FoundProgram> try_dos_candidate(qt::Machine& machine, const std::string& candidate) {
    const dos::Result<dos::ResolvedPath> path = machine.files.try_resolve(candidate);
    if (!path || !path->exists || path->is_directory) return std::nullopt;
    FoundProgram found;
    found.drive = path->drive;
    found.dos_name = upper(last_component(path->dos_path));
    found.host_path = path->host_path;
    found.dos_path = std::string(1, path->drive) + ":" + path->dos_path;
    // A program may be a link out of the drives (the programs of the system
    // in \QUINTREL are links to the installed ones); a batch file there is
    // not read (host_batch_file reads through the view).
    if (extension_of(found.dos_name) == "BAT") {
        found.kind = FoundProgram::Kind::Batch;
    } else if (machine.system_program(found.dos_name)) {
        found.kind = FoundProgram::Kind::SystemProgram;
    } else {
        // The view looks at the file; a FIFO or device at the name is
        // nobody's program and is never opened.
        const dos::Result<dos::FileView::ProgramFile> file = machine.files.try_program_file(*path);
        if (!file) return std::nullopt;
        if (is_dos_executable(*file, found.dos_name))
            found.kind = FoundProgram::Kind::DosProgram;
        else if (file->executable)
            found.kind = FoundProgram::Kind::HostProgram;
        else
            return std::nullopt;
    }
    return found;
}

// A plain command name on the host PATH, as typed and in lower case.
std::optional<FoundProgram> find_on_host_path(std::string_view name) {
    const char* path_env = std::getenv("PATH");
    if (!path_env) return std::nullopt;
    const std::string typed = qt::cp437_to_utf8(name);
    std::string lower = typed;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view dirs(path_env);
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        // An empty entry would mean the host's working directory; DOS
        // names there are found through the DOS view instead.
        if (dir.empty() || dir[0] != '/') continue;
        for (const std::string& candidate : {typed, lower}) {
            const std::string host_path = std::string(dir) + "/" + candidate;
            if (is_host_executable(host_path))
                return FoundProgram{std::string(name), host_path, FoundProgram::Kind::HostProgram, std::string{}};
        }
    }
    return std::nullopt;
}

bool plain_host_name(std::string_view name) {
    if (name.empty() || name[0] == '.' || name[0] == '-') return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '.' || c == '_' || c == '-' || c == '+')) return false;
    }
    return true;
}

// The name in one directory: as given, or with .COM, .EXE, .BAT.
std::optional<FoundProgram> find_in_dos_directory(qt::Machine& machine, const std::string& prefix,
                                                  const std::string& name, bool has_extension) {
    if (has_extension) return try_dos_candidate(machine, prefix + name);
    for (const char* ext : {"", ".COM", ".EXE", ".BAT"}) {
        if (auto found = try_dos_candidate(machine, prefix + name + ext)) return found;
    }
    return std::nullopt;
}

// The directories of the DOS PATH, in order ("C:\UTIL;D:\BIN").
std::optional<FoundProgram> find_on_dos_path(qt::Machine& machine, const std::string& name, bool has_extension) {
    const std::optional<std::string> path = environment_value(machine, "PATH");
    if (!path) return std::nullopt;
    std::string_view dirs(*path);
    while (!dirs.empty()) {
        const std::size_t semicolon = dirs.find(';');
        std::string dir(trim(dirs.substr(0, semicolon)));
        dirs = semicolon == std::string_view::npos ? std::string_view{} : dirs.substr(semicolon + 1);
        if (dir.empty()) continue;
        if (dir.back() != '\\' && !dos::FileView::split_drive(dir).drive_only()) dir.push_back('\\');
        if (auto found = find_in_dos_directory(machine, dir, name, has_extension)) return found;
    }
    return std::nullopt;
}

// The session's variables for a host program; PATH stays the host's, as
// the DOS one names drive directories.
std::vector<std::string> host_environment(const qt::Machine& machine) {
    std::vector<std::string> variables;
    for (const std::string& entry : machine.command.environment)
        if (entry.compare(0, 5, "PATH=") != 0) variables.push_back(qt::cp437_to_utf8(entry));
    return variables;
}

std::optional<FoundProgram> find_any_program(qt::Machine& machine, std::string_view name_in) {
    const std::string name = trim(name_in);
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    const std::string base = last_component(name);
    if (base.empty() || base == "." || base == "..") return std::nullopt;
    const bool has_extension = base.find('.') != std::string::npos;
    if (auto found = find_in_dos_directory(machine, "", name, has_extension)) return found;
    const bool has_path = dos::FileView::split_drive(name).drive || name.find('\\') != std::string::npos;
    if (has_path) return std::nullopt;
    if (auto found = find_on_dos_path(machine, name, has_extension)) return found;
    // On the headless machine the programs of the system run in-process
    // even where no link to their binary was installed.
    if (machine.host.headless()) {
        const std::string dos_name = upper(has_extension ? name : name + ".EXE");
        if (machine.program(dos_name))
            return FoundProgram{dos_name, std::string{}, FoundProgram::Kind::SystemProgram, std::string{}};
    }
    if (!plain_host_name(name)) return std::nullopt;
    return find_on_host_path(name);
}

// The name of a program without its directory and extension, upper case.
std::string program_stem(std::string_view dos_name) {
    std::string base = last_component(dos_name);
    const std::size_t dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
    return upper(base);
}

}  // namespace

std::optional<FoundProgram> find_program(qt::Machine& machine, std::string_view name_in) {
    auto found = find_any_program(machine, name_in);
    if (found && found->kind == FoundProgram::Kind::HostProgram && is_reserved_dos_command(program_stem(found->dos_name)))
        return std::nullopt;
    return found;
}

std::vector<std::string> tail_words(std::string_view tail, Quotes quotes) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < tail.size()) {
        if (tail[i] == ' ' || tail[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        bool quoted = false;
        while (i < tail.size() && (quoted || (tail[i] != ' ' && tail[i] != '\t'))) {
            if (tail[i] == '"') quoted = !quoted;
            if (tail[i] != '"' || quotes == Quotes::Keep) word.push_back(tail[i]);
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> host_arguments(std::string_view tail) {
    std::vector<std::string> args;
    for (const std::string& word : tail_words(tail, Quotes::Drop)) args.push_back(qt::cp437_to_utf8(word));
    return args;
}

void Processor::run_program(std::string_view word, std::string_view tail, Streams& io, bool call) {
    const std::optional<FoundProgram> found = find_program(machine, word);
    if (!found) {
        err.line(msg::kBadCommand);
        return;
    }
    // A program may change the disk: nothing a command read stays kept
    // while it runs, nor after it.
    const dos::ListingPause listings(machine.files);
    if (found->kind == FoundProgram::Kind::Batch) {
        std::vector<std::string> params{std::string(word)};
        for (std::string& a : batch_arguments(tail)) params.push_back(std::move(a));
        if (call || !session.batch) {
            run_batch(host_batch_file(machine.files, found->drive, found->host_path), std::move(params));
        } else {
            session.batch->transfer_source = host_batch_file(machine.files, found->drive, found->host_path);
            session.batch->transfer_params = std::move(params);
        }
        return;
    }
    if (found->kind == FoundProgram::Kind::DosProgram) {
        flush_plain_console(machine);
        std::string problem;
        const std::optional<int> code = run_dos_program(machine, found->dos_path, tail, problem, &io);
        if (!code) {
            err.line(problem);
            return;
        }
        errorlevel = *code;
        return;
    }
    if (found->kind == FoundProgram::Kind::SystemProgram) {
        const qt::ProgramEntry* entry = machine.program(found->dos_name);
        if (entry && machine.host.headless()) {
            errorlevel = (*entry)(machine) & 0xFF;
            return;
        }
    }
    if (found->host_path.empty()) {
        err.line(msg::kBadCommand);
        return;
    }
    qt::HostCommand command;
    command.argv.push_back(found->host_path);
    for (std::string& a : host_arguments(tail)) command.argv.push_back(std::move(a));
    command.working_directory = machine.files.current_host_directory();
    command.extra_environment = host_environment(machine);
    int rc;
    if (found->kind == FoundProgram::Kind::SystemProgram && machine.shares_session(found->dos_name)) {
        rc = machine.run_session_child(command);
    } else {
        command.stdin_path = io.in_host_path;
        command.stdout_path = io.out_host_path;
        // A redirected file or pipe file goes to the program as the view
        // opened it: its input read afresh from its start, its output
        // written after what the line wrote to it before.
        std::optional<dos::OpenFile> input;
        if (io.in_fd >= 0) {
            dos::Result<dos::OpenFile> again = dos::FileView::try_reopen_read(io.in_fd);
            if (!again) {
                err.line(msg::kFileNotFound);
                return;
            }
            input = std::move(*again);
            command.stdin_fd = input->fd();
        }
        if (auto* file = dynamic_cast<FileOutput*>(&io.out)) file->flush();
        command.stdout_fd = io.out_fd;
        flush_plain_console(machine);
        rc = machine.run_host_program(command);
    }
    if (rc < 0) {
        err.line(msg::kBadCommand);
        return;
    }
    errorlevel = rc & 0xFF;
}

}  // namespace cmd
