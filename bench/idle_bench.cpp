// What the waiting screens cost on a real terminal: wake-ups a second,
// processor time and the bytes sent to the terminal by the real programs
// left alone in a pseudo-terminal (the idle main screen of a fresh
// installation, whose memo alarm rings, and again once the memo pad has
// been opened, which switches the alarm off; an armed description, the
// title, qthelp's page and batch builder, qtfiles, the memo pad, the qtcmd
// prompt), beside a bare process that sleeps one pass step (5 ms) in a
// loop. Wake-ups are the context switches of every process of the
// terminal's session; processor time is their user and system time. The
// window is a full minute by default, so that the clock's minute change
// falls inside it. Build in release for real figures:
//
//     build-rel/bin/idle_bench [seconds per screen, default 60] [screen] [record dir]
//
// A screen names the rows to run (those whose name holds it, e.g. "memo pad";
// every row by default); with a record directory, the bytes each row's
// window sent are written there, one file a row, to be decoded. A row run
// without the rows before it finds an installation they have not used yet
// (its memo alarm still rings in the menu behind).
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Usage {
    double cpu_seconds = 0;
    long switches = 0;
    long bytes = -1;  // sent to the terminal (-1: not counted)
    std::string programs;  // the names of the processes, for the printout
};

// Processor time in nanoseconds from the scheduler's own count, finer than
// the clock ticks of /proc/<pid>/stat.
double scheduled_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    if (!(in >> ns)) return -1;
    return ns / 1e9;
}

// The processor time and context switches of one process, from /proc.
bool process_usage(pid_t pid, pid_t* session, Usage& usage) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(line.substr(close + 2));
    std::vector<std::string> f;
    for (std::string v; fields >> v;) f.push_back(v);
    // After the name: state(0) ppid(1) pgrp(2) session(3) ... utime(11) stime(12).
    if (f.size() < 13) return false;
    *session = static_cast<pid_t>(std::stol(f[3]));
    usage.programs = line.substr(line.find('(') + 1, close - line.find('(') - 1);
    usage.cpu_seconds = scheduled_seconds(pid);
    if (usage.cpu_seconds < 0)
        usage.cpu_seconds = (std::stod(f[11]) + std::stod(f[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    usage.switches = 0;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            usage.switches += std::stol(line.substr(line.find(':') + 1));
    }
    return true;
}

// Every process of a session, by pid.
std::map<pid_t, Usage> session_usage(pid_t session) {
    std::map<pid_t, Usage> out;
    DIR* dir = ::opendir("/proc");
    if (!dir) return out;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0) continue;
        pid_t their_session = 0;
        Usage usage;
        if (process_usage(static_cast<pid_t>(pid), &their_session, usage) && their_session == session)
            out[static_cast<pid_t>(pid)] = usage;
    }
    ::closedir(dir);
    return out;
}

// The usage of a session over a stretch of time: processes that started in
// it count from nothing.
Usage measure(pid_t session, std::chrono::duration<double> length) {
    const auto before = session_usage(session);
    std::this_thread::sleep_for(length);
    const auto after = session_usage(session);
    Usage total;
    for (const auto& [pid, usage] : after) {
        auto it = before.find(pid);
        total.cpu_seconds += usage.cpu_seconds - (it == before.end() ? 0 : it->second.cpu_seconds);
        total.switches += usage.switches - (it == before.end() ? 0 : it->second.switches);
        total.programs += (total.programs.empty() ? "" : " ") + usage.programs;
    }
    return total;
}

void print_figures(const char* what, const Usage& usage, double seconds) {
    std::printf("%-38s %7.1f wake-ups/s %7.3f%% of a processor", what, usage.switches / seconds,
                100.0 * usage.cpu_seconds / seconds);
    if (usage.bytes >= 0) std::printf(" %7ld B to the terminal", usage.bytes);
    std::printf("  (%s)\n", usage.programs.c_str());
}

// A program on a pseudo-terminal of 80x25 whose output is read and dropped.
class Terminal {
public:
    Terminal(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        m_pid = ::forkpty(&m_master, nullptr, nullptr, &ws);
        if (m_pid == 0) {
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        m_reader = std::thread([this] {
            char buf[4096];
            while (!m_stop) {
                const ssize_t n = ::read(m_master, buf, sizeof buf);
                if (n <= 0) break;
                {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_output.append(buf, static_cast<std::size_t>(n));
                }
                m_bytes += n;
            }
        });
    }
    ~Terminal() {
        m_stop = true;
        if (m_pid > 0) {
            ::kill(-m_pid, SIGHUP);
            ::kill(m_pid, SIGHUP);
            std::this_thread::sleep_for(300ms);
            ::kill(-m_pid, SIGKILL);
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_master);
        m_reader.join();
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t session() const { return m_pid; }  // the child leads its session
    long bytes() const { return m_bytes; }
    // The session's usage over a stretch of time, with the bytes it sent.
    Usage measure_for(std::chrono::duration<double> length) {
        const long before = m_bytes;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_output.clear();
        }
        Usage usage = measure(m_pid, length);
        usage.bytes = m_bytes - before;
        return usage;
    }
    // What the terminal was sent since the last measure began.
    std::string output() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_output;
    }
    void send(const std::string& bytes, std::chrono::milliseconds settle = 2500ms) {
        if (::write(m_master, bytes.data(), bytes.size()) < 0) std::perror("write");
        std::this_thread::sleep_for(settle);
    }

private:
    pid_t m_pid = -1;
    int m_master = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_bytes{0};
    std::mutex m_mutex;
    std::string m_output;
    std::thread m_reader;
};

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kF5 = "\x1b[15~";

Usage bare_sleeper(double seconds) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        while (true) std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(200ms);
    Usage usage = measure(pid, std::chrono::duration<double>(seconds));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return usage;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it is measured, into a file too
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const std::string only = argc > 2 ? argv[2] : "";
    const std::string record = argc > 3 ? argv[3] : "";
    const auto wanted = [&](const char* what) { return std::string(what).find(only) != std::string::npos; };
    // Prints a row's figures and keeps what the terminal was sent.
    const auto report = [&](const char* what, Terminal& t, const Usage& usage, double length) {
        print_figures(what, usage, length);
        if (record.empty()) return;
        std::string name;
        for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        std::ofstream(record + "/" + name + ".bytes", std::ios::binary) << t.output();
    };
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    if (!fs::exists(bin / "quintrel") || !fs::exists(bin / "qtcmd")) {
        std::printf("quintrel and qtcmd are not built beside %s\n", bin.c_str());
        return 1;
    }
    char pattern[] = "/tmp/qt-idle-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    fs::create_directories(dir + "/runtime");
    const std::vector<std::string> env = {"QUINTREL_ROOT=" + dir + "/root", "XDG_RUNTIME_DIR=" + dir + "/runtime",
                                          "TERM=xterm-256color", "LANG=C.UTF-8", "QUINTREL_SESSION=",
                                          "QUINTREL_SESSION_OWNER="};
    const auto window = std::chrono::duration<double>(seconds);
    std::printf("each figure over %.0f s\n", seconds);
    if (wanted("bare process sleeping 5 ms in a loop"))
        print_figures("bare process sleeping 5 ms in a loop", bare_sleeper(seconds), seconds);
    // Every screen on a menu of its own, reached from the main screen.
    struct Screen {
        const char* what;
        std::vector<std::string> keys;
    };
    const Screen screens[] = {
        {"qthelp: a page of the manual", {kF1, "\r"}},
        {"qthelp: the batch file builder", {"b"}},
        {"qttools: the memo pad", {"m"}},
        {"qtfiles: the drive question", {kF2, "\r"}},
    };
    const char* const main_rows[] = {"title (the stars twinkle)", "idle main screen, memo alarm ringing",
                                     "idle main screen, memo alarm off", "armed description (F5)"};
    bool any_main = false;
    for (const char* what : main_rows) any_main = any_main || wanted(what);
    if (any_main) {
        Terminal t({(bin / "quintrel").string()}, env);
        if (!t.started()) return 1;
        std::this_thread::sleep_for(3s);
        // A row not wanted is passed through in a moment.
        const auto row = [&](const char* what, std::chrono::duration<double> length) {
            if (!wanted(what)) return;
            report(what, t, t.measure_for(length), length.count());
        };
        row(main_rows[0], window);
        t.send(" ");
        // A fresh installation's memo alarm rings until the memo pad has
        // been opened once: "Memo Alarm" goes with the labels' redraw and
        // comes again with the clock's, and its tones ring each time.
        row(main_rows[1], window);
        t.send("m", 2500ms);
        t.send("\x1b", 2500ms);
        row(main_rows[2], window);
        // A description stays armed for 2800 passes (14 s).
        if (wanted(main_rows[3])) {
            t.send(kF5, 300ms);
            row(main_rows[3], std::chrono::duration<double>(std::min(seconds, 12.0)));
        }
    }
    for (const Screen& screen : screens) {
        if (!wanted(screen.what)) continue;
        Terminal t({(bin / "quintrel").string()}, env);
        if (!t.started()) return 1;
        std::this_thread::sleep_for(3s);
        t.send(" ");
        for (const std::string& key : screen.keys) t.send(key, 1500ms);
        std::this_thread::sleep_for(2s);
        report(screen.what, t, t.measure_for(window), seconds);
    }
    if (wanted("qtcmd: the prompt")) {
        Terminal t({(bin / "qtcmd").string()}, env);
        if (!t.started()) return 1;
        std::this_thread::sleep_for(2s);
        report("qtcmd: the prompt", t, t.measure_for(window), seconds);
    }
    fs::remove_all(dir);
    return 0;
}
