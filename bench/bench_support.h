// What the benchmarks share: timing a side several times and printing the
// least and the median of the runs with their ratio, a program on a
// pseudo-terminal of 80x25 whose output is kept with the time it came, and
// the peak memory of a process. Both sides of a comparison run as
// processes, as a user runs them.
#pragma once
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The least and the median of a set of figures.
struct Figures {
    std::vector<double> runs;
    double min() const { return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end()); }
    double median() const {
        if (runs.empty()) return 0;
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

constexpr int kRuns = 5;

// Figures appear as they are measured, also into a file or a pipe.
inline const bool kLineBuffered = [] { return std::setvbuf(stdout, nullptr, _IOLBF, 0) == 0; }();

// "what   ours min/median unit   tool theirs min/median unit   ratio min median"
inline void print_row(const std::string& what, const Figures& ours, const char* tool, const Figures& theirs,
                      const char* unit = "ms") {
    std::printf("%-44s %9.1f /%9.1f %-3s  %-14s %9.1f /%9.1f %-3s  ratio %5.2f / %5.2f  (min / median of %zu)\n",
                what.c_str(), ours.min(), ours.median(), unit, tool, theirs.min(), theirs.median(), unit,
                theirs.min() > 0 ? ours.min() / theirs.min() : 0.0,
                theirs.median() > 0 ? ours.median() / theirs.median() : 0.0, ours.runs.size());
    std::fflush(stdout);
}

inline double elapsed_ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

inline std::string bin_dir();

// Runs a program to its end with its standard output into out_path; the
// wall time in ms and, in peak_kib, the largest resident size it reached.
// For its peak the program is started through peak_run (beside the
// benchmarks), since a program this process starts directly would be
// counted with this process's own peak.
inline double run_process(const std::vector<std::string>& argv, const std::string& out_path = "/dev/null",
                          long* peak_kib = nullptr, const std::string& in_path = "/dev/null",
                          const std::vector<std::string>& env = {}) {
    constexpr int kReportFd = 3;
    int report[2] = {-1, -1};
    std::vector<std::string> command = argv;
    if (peak_kib) {
        if (::pipe2(report, O_CLOEXEC) != 0) return -1;
        command.insert(command.begin(), {bin_dir() + "/peak_run", std::to_string(kReportFd)});
    }
    std::vector<char*> args;
    for (const auto& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (peak_kib) posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    // The given variables first: getenv finds the first of a name.
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (peak_kib) ::close(report[1]);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        if (peak_kib) ::close(report[0]);
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto end = Clock::now();
    if (!peak_kib) return elapsed_ms(start, end);
    // peak_run's own figures: the time from its fork to the program's end,
    // without peak_run's own start.
    char line[96] = {};
    const ssize_t got = ::read(report[0], line, sizeof line - 1);
    ::close(report[0]);
    double ms = -1;
    long kib = -1;
    if (got <= 0 || std::sscanf(line, "%lf %ld", &ms, &kib) != 2) {
        std::fprintf(stderr, "no figures from peak_run for %s\n", argv[0].c_str());
        return -1;
    }
    *peak_kib = kib;
    return ms;
}

// The largest resident size a live process has reached, in KiB (VmHWM).
inline long peak_kib_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The newest process of a session whose command name is `name`.
inline pid_t process_named(pid_t session, const std::string& name) {
    pid_t found = -1;
    DIR* dir = ::opendir("/proc");
    if (!dir) return -1;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string comm = line.substr(open + 1, close - open - 1);
        long fields[4] = {};
        if (std::sscanf(line.c_str() + close + 2, "%*c %ld %ld %ld", &fields[0], &fields[1], &fields[2]) != 3) continue;
        if (fields[2] == session && comm == name && pid > found) found = static_cast<pid_t>(pid);
    }
    ::closedir(dir);
    return found;
}

// What an 80x25 terminal shows, from the bytes sent to it: text in UTF-8,
// the cursor moves, erases and line feeds that Quintrel's renderer and
// less use (SGR and modes change nothing here). Enough to tell which page
// is on the screen however few cells a frame changed.
class Screen {
public:
    Screen() { clear(); }
    void feed(char ch) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (m_state == State::Csi) {
            if (b >= 0x40 && b <= 0x7e) {
                csi(static_cast<char>(b));
                m_state = State::Text;
            } else {
                m_params.push_back(ch);
            }
            return;
        }
        if (m_state == State::Esc) {
            m_state = b == '[' ? State::Csi : b == ']' ? State::Osc : State::Text;
            m_params.clear();
            if (b == 'M' && m_row > 0) --m_row;  // reverse index (no scroll kept)
            return;
        }
        if (m_state == State::Osc) {
            if (b == 0x07 || b == 0x1b) m_state = State::Text;
            return;
        }
        if (b == 0x1b) {
            m_state = State::Esc;
            return;
        }
        if (b == '\r') {
            m_column = 0;
            return;
        }
        if (b == '\n') {
            line_feed();
            return;
        }
        if (b == 0x08) {
            if (m_column > 0) --m_column;
            return;
        }
        if (b < 0x20) return;
        if (b >= 0x80 && b < 0xc0) {  // a continuation byte
            if (m_last) m_last->push_back(ch);
            if (m_last) m_glyph.push_back(ch);
            return;
        }
        put(std::string(1, ch));
    }
    std::string row(int r) const {
        std::string out;
        for (int c = 0; c < kColumns; ++c) out += m_cells[static_cast<std::size_t>(r * kColumns + c)];
        return out;
    }
    bool contains(const std::string& text) const {
        for (int r = 0; r < kRows; ++r)
            if (row(r).find(text) != std::string::npos) return true;
        return false;
    }

private:
    static constexpr int kRows = 25, kColumns = 80;
    enum class State { Text, Esc, Csi, Osc };
    void clear() { m_cells.assign(kRows * kColumns, " "); }
    // A glyph at the cursor (its continuation bytes follow into m_last).
    void put(const std::string& glyph) {
        if (m_column >= kColumns) {
            m_column = 0;
            line_feed();
        }
        std::string& cell = m_cells[static_cast<std::size_t>(m_row * kColumns + m_column)];
        cell = glyph;
        m_last = &cell;
        m_glyph = glyph;
        ++m_column;
    }
    void line_feed() {
        if (m_row < kRows - 1) {
            ++m_row;
            return;
        }
        m_cells.erase(m_cells.begin(), m_cells.begin() + kColumns);
        m_cells.insert(m_cells.end(), kColumns, " ");
        m_last = nullptr;
    }
    std::vector<int> numbers() const {
        std::vector<int> out{0};
        for (char c : m_params) {
            if (c == ';') out.push_back(0);
            else if (c >= '0' && c <= '9') out.back() = out.back() * 10 + (c - '0');
        }
        return out;
    }
    void erase(int from, int to) {  // cells from..to-1 of the whole screen
        for (int i = std::max(from, 0); i < std::min(to, kRows * kColumns); ++i)
            m_cells[static_cast<std::size_t>(i)] = " ";
    }
    void csi(char final) {
        if (!m_params.empty() && (m_params[0] == '?' || m_params[0] == '>' || m_params[0] == '<')) return;
        const std::vector<int> n = numbers();
        const int first = n[0] ? n[0] : 1;
        const int at = m_row * kColumns + m_column;
        if (final == 'b') {  // REP: the last glyph written, again
            const std::string glyph = m_glyph;
            for (int i = 0; i < first && !glyph.empty(); ++i) put(glyph);
            m_last = nullptr;
            return;
        }
        m_last = nullptr;
        switch (final) {
        case 'H':
        case 'f':
            m_row = std::clamp(first - 1, 0, kRows - 1);
            m_column = std::clamp((n.size() > 1 && n[1] ? n[1] : 1) - 1, 0, kColumns - 1);
            break;
        case 'A': m_row = std::max(0, m_row - first); break;
        case 'B': m_row = std::min(kRows - 1, m_row + first); break;
        case 'C': m_column = std::min(kColumns - 1, m_column + first); break;
        case 'D': m_column = std::max(0, m_column - first); break;
        case 'G': m_column = std::clamp(first - 1, 0, kColumns - 1); break;
        case 'd': m_row = std::clamp(first - 1, 0, kRows - 1); break;
        case 'K':
            if (n[0] == 0) erase(at, (m_row + 1) * kColumns);
            else if (n[0] == 1) erase(m_row * kColumns, at + 1);
            else erase(m_row * kColumns, (m_row + 1) * kColumns);
            break;
        case 'J':
            if (n[0] == 0) erase(at, kRows * kColumns);
            else if (n[0] == 1) erase(0, at + 1);
            else erase(0, kRows * kColumns);
            break;
        case 'X': erase(at, std::min(at + first, (m_row + 1) * kColumns)); break;
        default: break;
        }
    }

    std::vector<std::string> m_cells;
    int m_row = 0, m_column = 0;
    State m_state = State::Text;
    std::string m_params;
    std::string* m_last = nullptr;
    std::string m_glyph;  // the last glyph written, for REP
};

// A program on a pseudo-terminal of 80x25. Its output is kept whole, and
// shown on a Screen for finding what it drew.
class Pty {
public:
    Pty(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd = {}) {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        m_started = Clock::now();
        m_pid = ::forkpty(&m_master, nullptr, nullptr, &ws);
        if (m_pid == 0) {
            if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        m_reader = std::thread([this] { read_loop(); });
    }
    ~Pty() {
        if (m_pid > 0) {
            ::kill(-m_pid, SIGHUP);
            ::kill(m_pid, SIGHUP);
            for (int i = 0; i < 50 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(10ms);
            ::kill(-m_pid, SIGKILL);
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_stop = true;
        ::close(m_master);
        m_reader.join();
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t session() const { return m_pid; }  // the child leads its session
    Clock::time_point started_at() const { return m_started; }

    // Sends bytes; the time they went.
    Clock::time_point send(const std::string& bytes) {
        const auto at = Clock::now();
        if (::write(m_master, bytes.data(), bytes.size()) < 0) std::perror("write");
        return at;
    }
    // The number of output bytes so far.
    std::size_t bytes() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_raw.size();
    }
    std::string raw(std::size_t from = 0) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_raw.substr(std::min(from, m_raw.size()));
    }
    // The time of the output after which the screen first showed `text`
    // (looked for after this call); nothing when it did not within `timeout`.
    std::optional<Clock::time_point> wait_for(const std::string& text, std::chrono::milliseconds timeout = 20s) const {
        const auto end = Clock::now() + timeout;
        while (true) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_screen.contains(text)) return m_last;
            }
            if (Clock::now() >= end) return std::nullopt;
            std::this_thread::sleep_for(200us);
        }
    }
    bool shows(const std::string& text) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_screen.contains(text);
    }
    // Waits until no output has come for `quiet`; the time of the last byte.
    Clock::time_point settle(std::chrono::milliseconds quiet = 300ms) const {
        while (true) {
            std::this_thread::sleep_for(quiet / 4);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (Clock::now() - m_last >= quiet) return m_last;
        }
    }

private:
    void read_loop() {
        char buf[65536];
        while (!m_stop) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0) break;
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_last = now;
            for (ssize_t i = 0; i < n; ++i) take(buf[i], now);
        }
    }
    void take(char ch, Clock::time_point) {
        m_raw.push_back(ch);
        m_screen.feed(ch);
    }

    pid_t m_pid = -1;
    int m_master = -1;
    Clock::time_point m_started;
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::string m_raw;
    Screen m_screen;
    Clock::time_point m_last = Clock::now();
};

// A scratch data root for the real programs: quintrel.conf with C: (the
// home drive) and D: on the given directory, sound off, an installation
// whose return start goes straight to the main screen, and the terminal
// environment of a user's UTF-8 terminal.
struct Scratch {
    std::string dir;
    explicit Scratch(const std::string& drive_d, const std::string& sound = "off") {
        char pattern[] = "/dev/shm/qt-bench-XXXXXX";  // tmpfs: the disk out of the figures
        const char* made = ::mkdtemp(pattern);
        dir = made ? made : "/tmp";
        namespace fs = std::filesystem;
        fs::create_directories(dir + "/runtime");
        fs::create_directories(dir + "/root/drives/A");
        fs::create_directories(dir + "/root/drives/C/QUINTREL");
        std::ofstream(dir + "/root/quintrel.conf")
            << "[drives]\nA = " << dir << "/root/drives/A, removable\nC = " << dir << "/root/drives/C\nD = "
            << drive_d << "\n[system]\nhome = C\nsound = " << sound << "\nmachine = AT\nmouse = on\n";
        std::string name = "EDITOR";
        name.resize(25, ' ');
        for (const auto& [record, bytes] : {std::pair<const char*, std::string>{"QTL.14", "NN 1"},
                                            {"QTL.0", "C:"}, {"QTL.2", name}})
            std::ofstream(dir + "/root/drives/C/QUINTREL/" + record, std::ios::binary) << bytes;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<std::string> environment() const {
        return {"XDG_RUNTIME_DIR=" + dir + "/runtime", "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=",
                "QUINTREL_SESSION=", "QUINTREL_SESSION_OWNER=", "QUINTREL_ROOT=" + dir + "/root"};
    }
};

// The directory of the running benchmark, where the programs are built.
inline std::string bin_dir() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

}  // namespace bench
