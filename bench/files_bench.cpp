// qtfiles opening a directory of 100,000 files against mc, both on a
// pseudo-terminal of 80x25 as a user runs them: from the drive's letter
// typed (qtfiles) or the start (mc) to the first file name drawn; and the
// peak memory of qtfiles with the directory listed against ls -l of it.
// Least and median of five runs.
//
//     build-rel/bin/files_bench [files, default 100000]
#include <cstdlib>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

struct Run {
    double ms = -1;
    long peak_kib = -1;
};

Run open_in_qtfiles(const std::string& dir) {
    Scratch scratch(dir);
    Pty pty({bin_dir() + "/quintrel"}, scratch.environment());
    Run run;
    if (!pty.wait_for("Add or Launch Program")) return run;
    pty.settle(200ms);
    pty.send("\x1bOQ");  // F2
    pty.send("\r");
    if (!pty.wait_for("Enter Drive To View")) return run;
    pty.settle(300ms);
    const auto sent = pty.send("d");
    // The root has no subdirectories: its files are listed at once, the
    // bar on the first (DOS order: F0, F1, F10, ...).
    const auto drawn = pty.wait_for("F0       TXT", 60s);
    if (!drawn) return run;
    run.ms = elapsed_ms(sent, *drawn);
    pty.settle(300ms);
    run.peak_kib = peak_kib_of(process_named(pty.session(), "QTFILES.EXE"));
    return run;
}

Run open_in_mc(const std::string& dir, const std::string& home) {
    Pty pty({"mc", "-u", "-X"}, {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + home, "MC_HOME=" + home}, dir);
    Run run;
    const auto drawn = pty.wait_for("F0.TXT", 60s);
    if (!drawn) return run;
    run.ms = elapsed_ms(pty.started_at(), *drawn);
    pty.settle(300ms);
    run.peak_kib = peak_kib_of(pty.session());
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (!fs::exists(bin_dir() + "/quintrel")) {
        std::printf("quintrel is not built beside this benchmark\n");
        return 1;
    }
    char pattern[] = "/dev/shm/qt-files-bench-XXXXXX";
    const std::string base = ::mkdtemp(pattern);
    const std::string dir = base + "/many", home = base + "/home";
    fs::create_directories(dir);
    fs::create_directories(home);
    for (int i = 0; i < files; ++i) {
        const int fd = ::open((dir + "/F" + std::to_string(i) + ".TXT").c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
    std::printf("qtfiles and mc opening a directory of %d files (tmpfs), %d runs each\n", files, kRuns);
    Figures ours, mc, peak_ours, peak_ls, peak_mc;
    for (int i = 0; i < kRuns; ++i) {
        const Run m = open_in_mc(dir, home);
        const Run q = open_in_qtfiles(dir);
        long ls_peak = 0;
        run_process({"ls", "-l", dir}, "/dev/null", &ls_peak);
        if (m.ms < 0 || q.ms < 0) {
            std::printf("a run did not show the directory (mc %.1f, qtfiles %.1f)\n", m.ms, q.ms);
            return 1;
        }
        mc.runs.push_back(m.ms);
        ours.runs.push_back(q.ms);
        peak_ours.runs.push_back(static_cast<double>(q.peak_kib) / 1024);
        peak_mc.runs.push_back(static_cast<double>(m.peak_kib) / 1024);
        peak_ls.runs.push_back(static_cast<double>(ls_peak) / 1024);
    }
    print_row("open the directory to its first name", ours, "mc", mc);
    print_row("peak memory with it listed", peak_ours, "ls -l", peak_ls, "MiB");
    print_row("peak memory with it listed", peak_ours, "mc", peak_mc, "MiB");
    fs::remove_all(base);
    return 0;
}
