// qtmenu's costs on a real clock: the processor time an idle main screen
// takes (one processor, in per cent), on a host that really sleeps in its
// waits as the terminal host does but draws nothing; and the return to the
// main screen after a program as a user sees it: the real launcher on a
// pseudo-terminal, from Esc in the manual viewer (qthelp ends) to the main
// screen drawn again, min and median of five runs.
//
//     build-rel/bin/menu_bench
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "bench_support.h"
#include "menu/qtmenu.h"
#include "platform/machine/machine.h"
#include "platform/machine/shared_files.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sleeps for real in every wait; after `idle_for` it types Esc, which ends
// qtmenu. Notes the first frame shown (the first pass of the main loop).
class SleepingHost : public qt::Host {
public:
    explicit SleepingHost(std::chrono::milliseconds idle_for) : m_idle_for(idle_for) {}

    std::chrono::system_clock::time_point wall_now() override { return std::chrono::system_clock::now(); }
    void wait(std::chrono::microseconds max_wait) override { std::this_thread::sleep_for(max_wait); }
    void poll_input(std::vector<qt::InputEvent>& out) override {
        if (m_esc_sent || !m_first_frame) return;
        if (Clock::now() - *m_first_frame < m_idle_for) return;
        qt::InputEvent esc;
        esc.key = "\x1b";
        out.push_back(esc);
        m_esc_sent = true;
    }
    void present() override {
        if (!m_first_frame) {
            m_first_frame = Clock::now();
            m_cpu_at_first_frame = cpu_seconds();
        }
    }
    int run_host_program(const qt::HostCommand&) override { return -1; }
    int run_session_child(const qt::HostCommand&) override { return -1; }
    bool headless() const override { return false; }

    std::optional<Clock::time_point> m_first_frame;
    double m_cpu_at_first_frame = 0;

private:
    std::chrono::milliseconds m_idle_for;
    bool m_esc_sent = false;
};

// The floor under any polling loop: only the sleeps of its passes.
double bare_pass_cpu_percent(std::chrono::milliseconds length, std::chrono::microseconds step) {
    const double cpu_start = cpu_seconds();
    const auto start = Clock::now();
    while (Clock::now() - start < length) std::this_thread::sleep_for(step);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * (cpu_seconds() - cpu_start) / wall;
}

using namespace std::chrono_literals;

// From Esc in qthelp's manual page to qtmenu's main screen drawn again.
bench::Figures return_to_main_screen(int runs) {
    bench::Figures figures;
    for (int i = 0; i < runs; ++i) {
        bench::Scratch scratch("/dev/shm");
        bench::Pty pty({bench::bin_dir() + "/quintrel"}, scratch.environment());
        if (!pty.wait_for("Add or Launch Program")) break;
        pty.settle(300ms);
        pty.send("\x1bOP");  // F1: the manual
        pty.send("\r");
        if (!pty.wait_for("Page  1")) break;
        pty.settle(300ms);
        const auto sent = pty.send("\x1b");
        const auto drawn = pty.wait_for("Add or Launch Program");
        if (!drawn) break;
        figures.runs.push_back(bench::elapsed_ms(sent, *drawn));
    }
    return figures;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/qt-menu-bench-XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    for (const char* d : {"/drives/A", "/drives/C/QUINTREL"}) fs::create_directories(root + d);
    std::ostringstream conf;
    conf << "[drives]\nA = " << root << "/drives/A, removable\nC = " << root << "/drives/C\n"
         << "[system]\nhome = C\nsound = off\nmachine = AT\nmouse = on\n";

    SleepingHost host(std::chrono::milliseconds(5000));
    qt::Machine machine(qt::parse_config(root, conf.str()), host, qt::VideoMemory(),
                        qt::make_speaker(qt::SoundOutput::Off), qt::make_file_printer(root + "/PRN.TXT"));
    machine.files.set_current_drive('C');
    machine.files.change_directory("\\QUINTREL");
    // A return start onto a full first page.
    qt::files::write_menu_flags(machine.files, {"N", "N", " 0"});
    for (int n = 1; n <= 22; ++n)
        qt::files::write_menu_entry(machine.files, n, {"PROGRAM " + std::to_string(n), "C:CD\\", "P.EXE", "1"});

    qtmenu::run(machine);
    const auto ended = Clock::now();
    const double cpu_end = cpu_seconds();

    if (!host.m_first_frame) {
        std::printf("qtmenu never reached its main loop\n");
        return 1;
    }
    const double idle_wall = std::chrono::duration<double>(ended - *host.m_first_frame).count();
    const double idle_cpu = cpu_end - host.m_cpu_at_first_frame;
    std::printf("idle main screen: %.2f s wall, %.3f s processor, %.2f%% of one processor (%.1f s per minute)\n",
                idle_wall, idle_cpu, 100.0 * idle_cpu / idle_wall, 60.0 * idle_cpu / idle_wall);
    std::printf("baseline, bare sleeps of one pass step: %.2f%% of one processor\n",
                bare_pass_cpu_percent(std::chrono::milliseconds(2000), machine.clock.timing().pass_step));
    fs::remove_all(root);
    const bench::Figures back = return_to_main_screen(bench::kRuns);
    if (back.runs.size() < static_cast<std::size_t>(bench::kRuns)) {
        std::printf("the return to the main screen was not seen\n");
        return 1;
    }
    const bench::Figures goal{{15}};
    bench::print_row("Esc in qthelp to the main screen drawn", back, "goal 15 ms", goal);
    return 0;
}
