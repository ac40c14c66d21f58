// DOS programs in DOSBox. DOSBox gets a configuration made for the run: the
// mapped drives mounted under their own letters (a removable drive as a
// floppy), a scratch directory of its own as Y:, and an autoexec that calls
// Y:\RUN.BAT and exits. RUN.BAT changes to the current drive and directory,
// runs the program with its arguments and writes the exit code into
// Y:\RC.TXT with IF ERRORLEVEL, since DOSBox's own exit status is not the
// program's.
//
// DOSBox gives long host names short names of its own, which need not be
// Quintrel's aliases. A path is handed over only when every name on it is
// one both agree on: a host name that is already 8.3 and has no twin that
// differs only in case.
#include "platform/cmd/dos_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cmd/builtins.h"
#include "platform/cmd/command_processor.h"
#include "platform/cmd/io.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/cmd/processor.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/file_view.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

namespace fs = std::filesystem;

constexpr char kScratchDrive = 'Y';
constexpr std::size_t kDosTailLimit = 126;
// A path through a name that DOSBox would show otherwise than the DOS view.
constexpr const char* kLongName = ": a long host name, which DOSBox names otherwise";

// SDL video drivers that draw without a display server.
bool video_driver_needs_no_display(std::string_view driver) {
    for (std::string_view d : {"dummy", "offscreen", "fbcon", "directfb", "kmsdrm", "svgalib", "aalib", "caca"})
        if (dos::equal_ignoring_case(driver, d)) return true;
    return false;
}

bool has_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && video_driver_needs_no_display(driver);
}

bool executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string dosbox_on_path() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view dirs(path);
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        if (dir.empty() || dir[0] != '/') continue;
        std::string candidate = std::string(dir) + "/dosbox";
        if (executable_file(candidate)) return candidate;
    }
    return {};
}

// True when name is a host name DOSBox shows exactly as Quintrel does: an
// 8.3 name (in any case) with no other entry of dir equal to it but for
// case. The view lists dir, a directory of a drive it gave.
bool agreed_name(const dos::FileView& files, const std::string& dir, const std::string& name) {
    if (name.empty() || dos::normalize_dos_name(name) != dos::to_upper(name) || dos::is_device_name(name)) return false;
    const dos::Result<std::vector<dos::NamedEntry>> entries = files.try_host_entries(dir);
    if (!entries) return false;
    int same = 0;
    for (const dos::NamedEntry& e : *entries)
        if (dos::equal_ignoring_case(e.host_name, name)) ++same;
    return same == 1;
}

// The path DOSBox knows a host path of drive letter by ("C:\GAMES\DIG.EXE"),
// or nothing when a name on the way is not one both agree on.
std::optional<std::string> agreed_path(const dos::FileView& files, char letter, const std::string& host_path) {
    std::string root = files.config().drive(letter).host_directory;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty()) return std::nullopt;
    std::string dos_path = std::string(1, letter) + ":\\";
    if (host_path == root) return dos_path;
    if (host_path.compare(0, root.size() + 1, root + "/") != 0) return std::nullopt;
    std::string dir = root;
    bool first = true;
    for (const std::string& name : dos::split_nonempty(host_path.substr(root.size() + 1), '/')) {
        if (name == "." || name == ".." || !agreed_name(files, dir, name)) return std::nullopt;
        if (!first) dos_path.push_back('\\');
        dos_path += dos::to_upper(name);
        dir += "/" + name;
        first = false;
    }
    return dos_path;
}

std::string full_dos_path(const dos::ResolvedPath& path) { return std::string(1, path.drive) + ":" + path.dos_path; }

// A host directory as DOSBox's mount command takes it; nothing for a path
// its quoting cannot carry.
std::optional<std::string> mount_argument(const std::string& host_directory) {
    for (char c : host_directory)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    return "\"" + host_directory + "\"";
}

// The command tail for DOSBox: each argument that names an existing file or
// directory of the DOS view goes by its agreed path; a switch or a name of
// nothing goes as typed. Nothing, with the reason, when an argument names
// an entry DOSBox would know by another name.
std::optional<std::string> dosbox_tail(qt::Machine& machine, std::string_view tail, std::string& problem) {
    std::string out;
    for (const std::string& word : tail_words(tail, Quotes::Keep)) {
        std::string given = word;
        if (!word.empty() && word[0] != '/' && word.find('"') == std::string::npos && !dos::has_wildcards(word)) {
            const dos::Result<dos::ResolvedPath> path = machine.files.try_resolve(word);
            if (path && path->exists) {
                std::optional<std::string> agreed = agreed_path(machine.files, path->drive, path->host_path);
                if (!agreed) {
                    problem = full_dos_path(*path) + kLongName;
                    return std::nullopt;
                }
                // A name in the current directory stays as typed: it means
                // the same file in both.
                if (word.find('\\') != std::string::npos || word.find(':') != std::string::npos) given = *agreed;
            }
        }
        if (!out.empty()) out.push_back(' ');
        out += given;
    }
    if (out.size() > kDosTailLimit) {
        problem = "The command line is too long for a DOS program";
        return std::nullopt;
    }
    return out;
}

class ScratchDirectory {
public:
    ScratchDirectory() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/quintrel-dosbox-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) m_path = buffer.data();
    }
    ~ScratchDirectory() {
        if (m_path.empty()) return;
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string dos_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// RUN.BAT: the current drive and directory, the program (its standard
// streams redirected as given: " >Y:\OUT.TXT"), and its exit code into
// Y:\RC.TXT, tried from the highest level down.
std::string run_batch_text(const std::string& current, const std::string& program, const std::string& tail,
                           const std::string& redirection) {
    std::vector<std::string> lines = {"@ECHO OFF", current.substr(0, 2), "CD " + current.substr(2), "CLS"};
    lines.push_back((tail.empty() ? program : program + " " + tail) + redirection);
    for (int level = 255; level >= 0; --level)
        lines.push_back("IF ERRORLEVEL " + std::to_string(level) + " GOTO L" + std::to_string(level));
    for (int level = 255; level >= 0; --level) {
        lines.push_back(":L" + std::to_string(level));
        lines.push_back("ECHO " + std::to_string(level) + " >" + std::string(1, kScratchDrive) + ":\\RC.TXT");
        lines.push_back("GOTO END");
    }
    lines.push_back(":END");
    return dos_lines(lines);
}

std::optional<std::string> dosbox_config_text(const qt::Config& config, const std::string& scratch,
                                              std::string& problem) {
    std::ostringstream text;
    text << "[sdl]\nfullscreen=" << (config.emulator_full_screen ? "true" : "false") << "\n";
    if (config.sound == qt::SoundOutput::Off) text << "[mixer]\nnosound=true\n";
    text << "[autoexec]\n@ECHO OFF\n";
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        const qt::DriveMapping& drive = config.drive(letter);
        if (drive.host_directory.empty()) continue;
        std::optional<std::string> where = mount_argument(drive.host_directory);
        if (!where) {
            problem = std::string("Drive ") + letter + ": has a host path DOSBox cannot mount";
            return std::nullopt;
        }
        text << "MOUNT " << letter << " " << *where << (drive.removable ? " -t floppy" : "") << "\n";
    }
    std::optional<std::string> own = mount_argument(scratch);
    if (!own) {
        problem = "The scratch directory " + scratch + " cannot be mounted in DOSBox";
        return std::nullopt;
    }
    text << "MOUNT " << kScratchDrive << " " << *own << "\n";
    text << "CALL " << kScratchDrive << ":\\RUN.BAT\nEXIT\n";
    return text.str();
}

// The command's redirected input as the program's input file: the bytes of
// the file it opened (never read again by its name, which a link may have
// taken meanwhile), or the lines another input gives.
bool write_input(const Streams& io, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (auto* file = dynamic_cast<FileInput*>(&io.in)) {
        for (std::string_view held = file->whole_lines(); !held.empty(); held = file->whole_lines()) {
            out.write(held.data(), static_cast<std::streamsize>(held.size()));
            file->skip(held.size());
        }
    } else {
        while (std::optional<std::string> line = io.in.read_line()) out << *line << "\r\n";
    }
    out.close();
    return static_cast<bool>(out);
}

// What the program wrote to its standard output, to the command's output.
void pass_output(const std::string& path, Output& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(64 * 1024);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        out.write(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
}

std::optional<int> read_exit_code(const std::string& path) {
    std::ifstream in(path);
    int code = -1;
    if (!(in >> code) || code < 0 || code > 255) return std::nullopt;
    return code;
}

// The drive and directory a menu entry's location names ("C:CD\GAMES",
// "C:\GAMES") as a DOS directory with its backslash, or "" for the drive's
// current directory.
std::string location_directory(const std::string& location) {
    const std::string trimmed = trim(location);
    if (trimmed.size() < 2) return {};
    std::string drive = trimmed.substr(0, 2);
    std::string rest = trim(trimmed.substr(2));
    if (rest.size() >= 2 && dos::equal_ignoring_case(rest.substr(0, 2), "CD")) rest = trim(rest.substr(2));
    if (rest.empty()) return drive;
    if (rest.back() != '\\') rest.push_back('\\');
    return drive + rest;
}

}  // namespace

bool is_dos_executable(const dos::FileView::ProgramFile& file, std::string_view dos_name) {
    const std::size_t dot = dos_name.rfind('.');
    if (dot == std::string_view::npos || !file.regular) return false;
    const std::string ext = dos::to_upper(dos_name.substr(dot + 1));
    if (ext != "COM" && ext != "EXE") return false;
    const std::string_view start = file.start;
    if (start.empty() || start.substr(0, 4) == "\x7f" "ELF" || start.substr(0, 2) == "#!") return false;
    return ext == "COM" || start.substr(0, 2) == "MZ";
}

std::string dos_emulator_problem(const qt::Config& config, std::string* emulator) {
    if (config.emulator == "off") return "DOS programs are turned off in quintrel.conf";
    const std::string path = config.emulator_path.empty() ? dosbox_on_path() : config.emulator_path;
    if (path.empty() || !executable_file(path)) return "DOSBox is not installed";
    if (!has_display()) return "DOS programs need a graphical display";
    if (emulator) *emulator = path;
    return {};
}

std::optional<int> run_dos_program(qt::Machine& machine, const std::string& dos_path, std::string_view tail,
                                   std::string& problem, const Streams* io) {
    std::string emulator;
    problem = dos_emulator_problem(machine.config, &emulator);
    if (!problem.empty()) return std::nullopt;
    const dos::Result<dos::ResolvedPath> program = machine.files.try_resolve(dos_path);
    const dos::Result<std::string> current = machine.files.try_current_path();
    if (!program || !program->exists || !current) {
        problem = std::string(msg::kBadCommand);
        return std::nullopt;
    }
    const std::optional<std::string> program_path = agreed_path(machine.files, program->drive, program->host_path);
    if (!program_path) {
        problem = full_dos_path(*program) + kLongName;
        return std::nullopt;
    }
    const std::optional<std::string> current_path =
        agreed_path(machine.files, machine.files.current_drive(), machine.files.current_host_directory());
    if (!current_path) {
        problem = *current + kLongName;
        return std::nullopt;
    }
    const std::optional<std::string> arguments = dosbox_tail(machine, tail, problem);
    if (!arguments) return std::nullopt;

    ScratchDirectory scratch;
    if (scratch.path().empty()) {
        problem = "No scratch directory for DOSBox: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    const std::optional<std::string> conf = dosbox_config_text(machine.config, scratch.path(), problem);
    if (!conf) return std::nullopt;
    const std::string conf_path = scratch.path() + "/QUINTREL.CNF";
    const std::string scratch_drive = std::string(1, kScratchDrive) + ":\\";
    const bool output_redirected = io && !io->out.is_console();
    const bool input_redirected = io && !io->in.is_console();
    std::string redirection;
    if (input_redirected) redirection += " <" + scratch_drive + "IN.TXT";
    if (output_redirected) redirection += " >" + scratch_drive + "OUT.TXT";
    if (!write_text(conf_path, *conf) ||
        !write_text(scratch.path() + "/RUN.BAT",
                    run_batch_text(*current_path, *program_path, *arguments, redirection)) ||
        (input_redirected && !write_input(*io, scratch.path() + "/IN.TXT"))) {
        problem = "No room for DOSBox's files in " + scratch.path();
        return std::nullopt;
    }
    qt::HostCommand command;
    command.argv = {emulator, "-conf", conf_path};
    if (!machine.config.emulator_conf.empty()) {
        command.argv.push_back("-conf");
        command.argv.push_back(machine.config.emulator_conf);
    }
    command.working_directory = scratch.path();
    // DOSBox's own reports would land on the session's screen.
    command.stdout_path = scratch.path() + "/DOSBOX.TXT";
    command.stderr_path = command.stdout_path;
    if (machine.run_host_program(command) < 0) {
        problem = "DOSBox could not be started";
        return std::nullopt;
    }
    const std::optional<int> code = read_exit_code(scratch.path() + "/RC.TXT");
    if (output_redirected) pass_output(scratch.path() + "/OUT.TXT", io->out);
    if (!code) problem = "DOSBox ended before the DOS program did";
    return code;
}

std::string dos_program_launch_problem(qt::Machine& machine, const std::string& location,
                                       const std::string& command) {
    const std::string line = trim(command);
    std::size_t end = 0;
    while (end < line.size() && std::strchr(" \t/;,=+<>|", line[end]) == nullptr) ++end;
    const std::string word = line.substr(0, end);
    if (word.empty() || is_reserved_dos_command(upper(word))) return {};
    const bool has_path = word.find('\\') != std::string::npos || dos::FileView::split_drive(word).drive;
    std::optional<FoundProgram> found;
    if (!has_path) found = find_program(machine, location_directory(location) + word);
    if (!found) found = find_program(machine, word);
    if (!found || found->kind != FoundProgram::Kind::DosProgram) return {};
    return dos_emulator_problem(machine.config);
}

}  // namespace cmd
