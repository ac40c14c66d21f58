// The headless machine: scripted input on a virtual clock.
#include "platform/machine/headless.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devices/keyboard.h"

// Runs programs against scripted input on a clock that stands still until code waits, polls very
// often or sets the time. The script calls queue steps, each with a delay counted from the
// delivery before it; wait() moves the clock and passes on a step that has come due, and
// poll_input() hands over what has arrived. Once the queue is empty and a grace period has gone
// by, wait() throws ScriptEnded, which HeadlessMachine::run() catches. HeadlessMachine gives each
// run its own directory tree as drives and reads results back from the screen and the files.
extern char** environ;

namespace qt {

namespace fs = std::filesystem;

namespace {

// mktime wants years since 1900 and months from 0, so 2026 and 12 go in as 126 and 11. The -1 in
// tm_isdst leaves it to the host's time zone whether summer time applies.
std::chrono::system_clock::time_point local_time_point(int year, int month, int day, int hour, int minute,
                                                       int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Programs that poll without ever waiting still see time move after this
// many polls, so a test cannot hang on a loop that forgot its pass.
constexpr std::uint64_t kPollsPerImplicitPass = 20000;
constexpr std::chrono::microseconds kImplicitPass{5000};

}  // namespace

HeadlessHost::HeadlessHost() {
    m_now = local_time_point(2026, 12, 20, 9, 0, 0);
    m_last_delivery = m_now;
}

void HeadlessHost::set_time(int year, int month, int day, int hour, int minute, int second) {
    m_now = local_time_point(year, month, day, hour, minute, second);
    // Moves with the clock, since the next step's delay counts from here: otherwise a jump forward
    // would make queued steps overdue at once.
    m_last_delivery = m_now;
    m_script_end_set = false;
}

HeadlessHost& HeadlessHost::key(const std::string& bios_key) {
    Step step;
    step.delay = m_pending_delay;
    step.event.kind = InputEvent::Kind::Key;
    step.event.key = bios_key;
    m_pending_delay = {};
    // With nothing queued, the delay counts from now and not from the last delivery. If that was
    // 10 seconds ago, a key after wait_seconds(2) comes 2 seconds from now instead of being 8
    // seconds late.
    if (m_script.empty()) m_last_delivery = m_now;
    m_script.push_back(step);
    m_script_end_set = false;
    return *this;
}

HeadlessHost& HeadlessHost::type(const std::string& text) {
    // Each byte becomes a key of its own, and a delay gathered beforehand goes to the first one
    // only.
    for (char c : text) key(std::string(1, c));
    return *this;
}

HeadlessHost& HeadlessHost::extended(int scan_code) { return key(extended_key(scan_code)); }

HeadlessHost& HeadlessHost::mouse(int row, int column, int buttons) {
    Step step;
    step.delay = m_pending_delay;
    step.event.kind = InputEvent::Kind::Mouse;
    step.event.mouse = MouseReport{row, column, buttons};
    m_pending_delay = {};
    if (m_script.empty()) m_last_delivery = m_now;
    m_script.push_back(step);
    m_script_end_set = false;
    return *this;
}

// Press and release are two steps, and a wait delivers at most one, so a program can see the
// button down before it goes up.
HeadlessHost& HeadlessHost::click(int row, int column, int buttons) {
    mouse(row, column, buttons);
    return mouse(row, column, 0);
}

HeadlessHost& HeadlessHost::wait_passes(int passes) {
    // A pass counts as 5 ms, so three passes add 15 ms. Waits add up until the next step takes
    // them; with no step after them they put off the end of the script.
    m_pending_delay += std::chrono::microseconds(5000) * passes;
    return *this;
}

HeadlessHost& HeadlessHost::wait_seconds(double seconds) {
    m_pending_delay += std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6));
    return *this;
}

HeadlessHost& HeadlessHost::close_terminal() {
    Step step;
    step.delay = m_pending_delay;
    step.event.kind = InputEvent::Kind::Closed;
    m_pending_delay = {};
    if (m_script.empty()) m_last_delivery = m_now;
    m_script.push_back(step);
    return *this;
}

void HeadlessHost::deliver_one() {
    m_arrived.push_back(m_script.front().event);
    m_script.pop_front();
    m_last_delivery = m_now;
}

// Delivers one step at most and stops the clock at the moment it was due. For a step due in 12 ms,
// waits of 5 ms leave the clock at 5, 10 and then 12 ms, not 15.
void HeadlessHost::wait(std::chrono::microseconds max_wait) {
    ++m_waits;
    m_polls_without_wait = 0;
    // A wait of zero or less still moves the clock, so a loop of such waits comes to its end too.
    if (max_wait.count() <= 0) max_wait = std::chrono::microseconds(1);
    if (!m_script.empty()) {
        auto due = m_last_delivery + m_script.front().delay;
        if (due <= m_now + max_wait) {
            // At least a moment passes between two scripted events.
            m_now = std::max(due, m_now + std::chrono::microseconds(1));
            deliver_one();
            return;
        }
        m_now += max_wait;
        return;
    }
    if (!m_script_end_set) {
        m_script_end = m_last_delivery + m_pending_delay;
        m_script_end_set = true;
    }
    // A long sleep ends the script where a run pass by pass would, just
    // past the grace, so the virtual time after it is the same.
    const auto last_moment = m_script_end + grace;
    if (m_now + max_wait > last_moment) {
        // The clock never goes back here, even if it is already past the grace. Waiting again with
        // the script still empty throws again.
        m_now = std::max(m_now, last_moment) + std::chrono::microseconds(1);
        throw ScriptEnded{};
    }
    m_now += max_wait;
}

void HeadlessHost::poll_input(std::vector<InputEvent>& out) {
    // This wait resets the poll count, and may itself deliver a step or throw ScriptEnded out of
    // the poll.
    if (++m_polls_without_wait >= kPollsPerImplicitPass) wait(kImplicitPass);
    for (InputEvent& e : m_arrived) out.push_back(std::move(e));
    m_arrived.clear();
}

int HeadlessHost::run_host_program(const HostCommand& command) {
    host_programs_run.push_back(command);
    if (while_child_runs) while_child_runs(command);
    // Unless real runs are asked for, the call is only recorded and shown to the hook, and the
    // preset exit code is returned.
    if (!really_run_host_programs || command.argv.empty()) return host_program_exit_code;
    std::vector<char*> argv;
    for (const std::string& a : command.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!command.working_directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.working_directory.c_str());
    pid_t pid = 0;
    // argv[0] is used as a path; posix_spawn does not search PATH for it.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit code and gives -1, as a failed start does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int HeadlessHost::run_session_child(const HostCommand& command) {
    session_children_run.push_back(command);
    if (while_child_runs) while_child_runs(command);
    return 0;
}

HeadlessMachine::HeadlessMachine() {
    char pattern[] = "/tmp/qt-headless-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    m_root = made ? made : "/tmp/qt-headless";
    for (const char* d : {"/drives/A", "/drives/C/QUINTREL", "/drives/D"}) fs::create_directories(m_root + d);
    std::ostringstream conf;
    conf << "[drives]\nA = " << m_root << "/drives/A, removable\nC = " << m_root << "/drives/C\nD = " << m_root
         << "/drives/D\n[system]\nhome = C\nsound = off\nmachine = AT\nmouse = on\n";
    Config config = parse_config(m_root, conf.str());
    auto speaker = std::make_unique<RecordingSpeaker>();
    auto printer = std::make_unique<ScriptedPrinter>();
    // Taken before the move below hands both devices to the machine; the pointers are good only
    // while it lives.
    m_speaker = speaker.get();
    m_printer = printer.get();
    m_machine = std::make_unique<Machine>(config, m_host, VideoMemory(), std::move(speaker), std::move(printer));
    m_machine->files.set_current_drive('C');
    m_machine->files.change_directory("\\QUINTREL");
}

HeadlessMachine::~HeadlessMachine() {
    // The machine goes first, while its drive directories still exist. The error code keeps
    // remove_all from throwing out of the destructor.
    m_machine.reset();
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

std::string HeadlessMachine::drive_dir(char drive) const {
    return m_root + "/drives/" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
}

// A name starting with a slash is taken as a full host path.
static std::string fixture_path(const HeadlessMachine& hm, const std::string& name) {
    return name.rfind('/', 0) == 0 ? name : hm.quintrel_dir() + "/" + name;
}

void HeadlessMachine::write_file(const std::string& name, const std::string& bytes) {
    std::string path = fixture_path(*this, name);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so only file_exists() tells it from an
// empty one.
std::string HeadlessMachine::read_file(const std::string& name) const {
    std::ifstream in(fixture_path(*this, name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool HeadlessMachine::file_exists(const std::string& name) const { return fs::exists(fixture_path(*this, name)); }

std::string HeadlessMachine::row(int r) const { return m_machine->video.row_text(r); }

std::string HeadlessMachine::row_text(int r, int column, int length) const {
    // Columns count from 1. A length past the end of the row is cut short, but a column before 1
    // or beyond the row's end makes substr throw.
    return row(r).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

int HeadlessMachine::attr(int r, int column) const { return m_machine->video.attr_at(r, column); }

// Looks at one row at a time, so text that wraps onto the next row is not found.
bool HeadlessMachine::screen_contains(const std::string& text) const {
    for (int r = 1; r <= kScreenRows; ++r)
        if (row(r).find(text) != std::string::npos) return true;
    return false;
}

std::string HeadlessMachine::screen_dump() const {
    std::string dump;
    for (int r = 1; r <= kScreenRows; ++r) dump += row(r) + "\n";
    return dump;
}

// Runs a program and then those handed over in place, at most max_in_place of them: with 2, up to
// three programs run. An unknown name ends the chain with -1 and is not in the list returned.
std::vector<std::string> HeadlessMachine::run(const std::string& dos_name, int max_in_place) {
    std::vector<std::string> ran;
    std::string name = dos_name;
    script_ended = false;
    for (int i = 0; i <= max_in_place; ++i) {
        const ProgramEntry* entry = m_machine->program(name);
        if (!entry) {
            last_exit_code = -1;
            break;
        }
        ran.push_back(name);
        try {
            last_exit_code = (*entry)(*m_machine);
        } catch (const ScriptEnded&) {
            script_ended = true;
            last_exit_code = -1;
            break;
        } catch (const TerminalClosed&) {
            // A closed terminal counts as an ordinary exit with code 0, while a script that ran
            // out gives -1 and sets script_ended.
            last_exit_code = 0;
            break;
        }
        auto next = m_machine->take_in_place();
        if (!next) break;
        name = next->dos_name;
    }
    return ran;
}

}  // namespace qt
