// Opening, joining and ending a session, and the common main of the
// program binaries.
#include "platform/terminal/session.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/devices/cups_printer.h"
#include "platform/dos/dos_state.h"
#include "platform/devices/error.h"
#include "platform/terminal/line_host.h"
#include "platform/terminal/plain_host.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_host.h"

namespace qt {

namespace {

constexpr char kSessionVariable[] = "QUINTREL_SESSION";
constexpr char kOwnerVariable[] = "QUINTREL_SESSION_OWNER";
constexpr int kClosedExitCode = 129;  // as a hang-up would end it
constexpr char kSessionPrefix[] = "quintrel-session-";
constexpr char kMessageSuffix[] = ".msg";

// The process id of the session's owner, or 0 when the variable is not a
// live process of this user.
pid_t live_owner() {
    const char* text = std::getenv(kOwnerVariable);
    if (!text || !*text) return 0;
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    if (*end || pid <= 0) return 0;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return 0;
    return static_cast<pid_t>(pid);
}

// Session files of this user whose owner no longer runs (killed with
// kill -9, or a crash the handlers could not see), with their message files.
void remove_stale_session_files(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::size_t prefix = std::strlen(kSessionPrefix);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix, kSessionPrefix) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix, &end, 10);
        if (end == name.c_str() + prefix || *end != '-' || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        std::string path = dir + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(path.c_str());
    }
    ::closedir(d);
}

// The session named by the environment, when it is one to join: a regular
// file of this user of the right size, whose owner still runs.
std::string joinable_session() {
    const char* path = std::getenv(kSessionVariable);
    if (!path || !*path || !live_owner()) return {};
    struct stat st {};
    if (::lstat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        static_cast<std::size_t>(st.st_size) < sizeof(ScreenState))
        return {};
    return path;
}

std::string create_session_file() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = "/tmp";
    struct stat st {};
    if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && ::access(runtime, W_OK) == 0)
        dir = runtime;
    remove_stale_session_files(dir);
    // The owner's process id is part of the name, so a later run can tell
    // the file of a killed run from one in use.
    std::string path = dir + "/" + kSessionPrefix + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkstemp(path.data());  // mode 0600
    if (fd < 0) raise_error(basic_error_from_errno(errno), path);
    ::close(fd);
    return path;
}

}  // namespace

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool inside_session() { return !joinable_session().empty(); }

std::unique_ptr<SessionRun> open_session(SessionMode mode) {
    std::unique_ptr<SessionRun> run(new SessionRun);
    run->m_mode = mode;
    Config config = load_config(default_data_root());
    std::string joined = joinable_session();
    // The first program of a run names what the settings got wrong before
    // it takes the terminal; the programs that join the session keep quiet.
    if (joined.empty()) report_config_problems(config);
    terminal::StartOptions start_options{config.mouse};
    VideoMemory video;

    if (mode == SessionMode::Terminal) {
        if (!joined.empty()) {
            run->m_path = joined;
            run->m_owner = live_owner() == ::getpid();  // this process, after an exec
            video = VideoMemory::open_shared(joined);
            if (!terminal::adopt(start_options, run->m_owner ? terminal::Role::Owner : terminal::Role::Joined))
                raise_error(err::kDeviceUnavailable, "no terminal");
        } else {
            // The locale cannot change while the program runs: a notice
            // on the screen would only hide a menu that still takes keys.
            if (!terminal::locale_is_utf8())
                throw std::runtime_error("Quintrel needs a UTF-8 locale (set LANG, for example LANG=C.UTF-8)");
            run->m_path = create_session_file();
            run->m_owner = true;
            try {
                video = VideoMemory::open_shared(run->m_path);
            } catch (...) {
                ::unlink(run->m_path.c_str());
                throw;
            }
            if (!terminal::start(start_options)) {
                ::unlink(run->m_path.c_str());
                raise_error(err::kDeviceUnavailable, "Quintrel needs a terminal");
            }
            ::setenv(kSessionVariable, run->m_path.c_str(), 1);
            ::setenv(kOwnerVariable, std::to_string(::getpid()).c_str(), 1);
        }
        if (run->m_owner)
            terminal::remove_on_signal(run->m_path);
        else
            terminal::end_with_parent();
        run->m_host = std::make_unique<TerminalHost>(TerminalHostOptions{config.escape_timeout, {}, -1});
    } else if (mode == SessionMode::Line) {
        if (!LineHost::take_terminal()) raise_error(err::kDeviceUnavailable, "no terminal on standard input");
        run->m_host = std::make_unique<LineHost>();
    } else {
        if (!joined.empty()) {
            run->m_path = joined;
            video = VideoMemory::open_shared(joined);
        }
        run->m_host = std::make_unique<PlainHost>(PlainInput::Stdin);
    }

    std::string root = config.data_root;
    auto speaker = make_speaker(config.sound);
    auto printer = make_printer(config);
    run->m_machine = std::make_unique<Machine>(std::move(config), *run->m_host, std::move(video), std::move(speaker),
                                               std::move(printer));
    if (mode == SessionMode::Terminal)
        static_cast<TerminalHost&>(*run->m_host).attach(run->m_machine->video.state());
    // A caller that keeps its own DOS state handed it over: a session of
    // this program's own starts where the caller stands, and whatever the
    // program ends with goes back (close). Its own children share the
    // session's record instead, so the variable goes no further.
    run->m_dos_state_handoff = dos::dos_state_handoff_from_environment();
    if (run->m_dos_state_handoff >= 0) {
        ::unsetenv(dos::kDosStateHandoffVariable);
        ::fcntl(run->m_dos_state_handoff, F_SETFD, FD_CLOEXEC);
        if (joined.empty() && dos::read_dos_state_handoff(run->m_dos_state_handoff, run->m_machine->dos_state.record()))
            run->m_machine->files.reload_state();
        run->mark_dos_start();
    }
    Clock& clock = run->m_machine->clock;
    clock.set_offset_seconds(load_clock_offset(root));
    clock.on_offset_change([root](std::int64_t seconds) { save_clock_offset(root, seconds); });
    return run;
}

SessionRun::~SessionRun() { close(); }

void SessionRun::close() {
    if (m_closed) return;
    m_closed = true;
    if (m_dos_state_handoff >= 0) {
        hand_back_dos_state();
        ::close(m_dos_state_handoff);
        m_dos_state_handoff = -1;
    }
    if (m_mode == SessionMode::Terminal && m_owner) terminal::stop();
    if (m_owner && !m_path.empty()) {
        ::unlink(m_path.c_str());
        terminal::remove_on_signal("");
        // What the programs of the session could not show on the screen
        // they were leaving reaches the terminal now that it is back.
        std::string messages = m_path + kMessageSuffix;
        if (FILE* f = std::fopen(messages.c_str(), "r")) {
            char buf[4096];
            std::size_t got;
            while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, got, stderr);
            std::fclose(f);
            ::unlink(messages.c_str());
        }
    }
}

void SessionRun::mark_dos_start() {
    if (m_machine) m_dos_start = m_machine->dos_state.record();
}

void SessionRun::hand_back_dos_state() {
    if (m_dos_state_handoff < 0 || !m_machine) return;
    const dos::DosStateRecord& now = m_machine->dos_state.record();
    if (std::memcmp(&now, &m_dos_start, sizeof now) != 0) dos::write_dos_state_handoff(m_dos_state_handoff, now);
}

void SessionRun::report_fatal(const std::string& text) {
    std::string line = text + "\n";
    if (m_owner || m_path.empty() || m_mode != SessionMode::Terminal) {
        close();
        std::fputs(line.c_str(), stderr);
        return;
    }
    // A program that joined the session writes on the owner's screen,
    // which the owner is about to leave: the owner prints it afterwards.
    std::string messages = m_path + kMessageSuffix;
    if (FILE* f = std::fopen(messages.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fclose(f);
    } else {
        std::fputs(line.c_str(), stderr);
    }
    close();
}

int SessionRun::finish(int exit_code) {
    auto in_place = m_machine->take_in_place();
    m_host->present();
    if (in_place && !m_machine->shares_session(in_place->dos_name)) {
        // A program that does not share the session gets the terminal as
        // any host program does. This process only waits for it
        // and ends with its exit code, which is the same to the caller as
        // running it in this process's place.
        HostCommand command;
        command.argv = {in_place->host_path};
        command.working_directory = m_machine->files.current_host_directory();
        int code = m_host->run_host_program(command);
        close();
        if (code >= 0) return code;
        std::fprintf(stderr, "Cannot run %s\n", in_place->dos_name.c_str());
        return 1;
    }
    if (in_place) {
        std::fflush(nullptr);
        // The program in this one's place hands the state back when it ends.
        if (m_dos_state_handoff >= 0) {
            hand_back_dos_state();
            ::fcntl(m_dos_state_handoff, F_SETFD, 0);
            ::setenv(dos::kDosStateHandoffVariable, std::to_string(m_dos_state_handoff).c_str(), 1);
        }
        std::string path = in_place->host_path;
        char* argv[] = {path.data(), nullptr};
        ::execv(path.c_str(), argv);
        int e = errno;
        close();
        std::fprintf(stderr, "Cannot run %s: %s\n", in_place->dos_name.c_str(), std::strerror(e));
        return 1;
    }
    close();
    return exit_code;
}

// A program of the system started on its own (not by the launcher or
// another program of the session) begins where the launcher would start
// it: \QUINTREL on the home drive, which holds its record files.
static void start_in_install_directory(Machine& machine) {
    try {
        machine.files.set_current_drive(machine.config.home_drive);
        machine.files.change_directory("\\QUINTREL");
    } catch (const BasicError&) {
        // Without an install directory the program starts where it is.
    }
}

int run_program_binary_with(const std::string& dos_name, const ProgramEntry& entry,
                            void (*register_programs)(Machine&)) {
    std::unique_ptr<SessionRun> run;
    try {
        run = open_session(SessionMode::Terminal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", dos_name.c_str(), e.what());
        return 1;
    }
    try {
        Machine& machine = run->machine();
        if (register_programs) register_programs(machine);
        if (!machine.program(dos_name)) {
            const Machine::Program* row = machine.system_program(dos_name);
            machine.register_program(dos_name, entry, row ? row->session : Machine::Session::Shared);
        }
        if (run->owner()) {
            start_in_install_directory(machine);
            run->mark_dos_start();
        }
        machine.files.guard_install_directory(true);
        int code = entry(machine);
        return run->finish(code);
    } catch (const TerminalClosed&) {
        // The terminal went away (closed window, hang-up): end quietly.
        run->close();
        return kClosedExitCode;
    } catch (const std::exception& e) {
        run->report_fatal(dos_name + ": " + e.what());
        return 1;
    }
}

}  // namespace qt
