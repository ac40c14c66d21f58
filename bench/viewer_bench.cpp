// qtfiles' viewer against less on a large text file, both on a pseudo-
// terminal of 80x25 as a user runs them: the time from the key (V, or
// starting less) to the first page drawn, the peak memory of the program
// (beside qtfiles viewing a small file: memory flat whatever the size),
// and the time of PgDn, Up and PgUp near the top and far into the file.
//
//     build-rel/bin/viewer_bench [megabytes, default 100] [runs, default 5]
#include <cstdlib>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

// Lines "Line N of the quick ..." up to about `bytes`.
void write_text(const std::string& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::string block;
    std::size_t written = 0;
    for (long i = 0; written < bytes; ++i) {
        // Each line carries its own number from 0, and the runs below tell by this wording which
        // page is drawn; page_line and the texts awaited in view_in_less must change with it.
        block += "Line " + std::to_string(i) + " of the quick brown fox jumps over the lazy dog\r\n";
        if (block.size() > (1 << 20)) {
            out << block;
            written += block.size();
            block.clear();
        }
    }
    out << block;
}

constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kUp = "\x1b[A";

// A time or size of -1 was not measured: the run ended early, or it was not asked to time keys.
// main tests open_ms alone for this.
struct ViewRun {
    double open_ms = -1;
    long peak_kib = -1;
    double pgdn_top_ms = -1, pgdn_deep_ms = -1, up_deep_ms = -1, pgup_deep_ms = -1;
};

// The first line of page n (from 1) of the viewer: 23 lines a page.
std::string page_line(long page) { return "Line " + std::to_string((page - 1) * 23) + " of"; }

// The settling comes before the key is sent, so that output still arriving from the key before is
// not counted in this one's time. Gives -1 when the wait ends without the expected text.
double key_ms(Pty& pty, const std::string& key, const std::string& shows) {
    pty.settle(50ms);
    const auto sent = pty.send(key);
    const auto drawn = pty.wait_for(shows);
    return drawn ? elapsed_ms(sent, *drawn) : -1;
}

// Goes from the menu to the file list with BIG.TXT, awaiting known texts on the way. One that does
// not come ends the run with open_ms still -1.
ViewRun view_in_qtfiles(const std::string& drive, bool keys, long deep_pages) {
    Scratch scratch(drive);
    Pty pty({bin_dir() + "/quintrel"}, scratch.environment());
    ViewRun run;
    if (!pty.wait_for("Add or Launch Program")) return run;
    pty.settle(200ms);
    pty.send(kF2);
    pty.send("\r");
    if (!pty.wait_for("Enter Drive To View")) return run;
    pty.settle(200ms);
    pty.send("d");
    if (!pty.wait_for("BIG      TXT")) return run;
    pty.settle(300ms);
    const auto sent = pty.send("v");
    const auto drawn = pty.wait_for(page_line(1));
    if (!drawn) return run;
    run.open_ms = elapsed_ms(sent, *drawn);
    pty.settle(100ms);
    // The pseudo-terminal starts quintrel, so the viewer's process is looked up by name in its
    // session; less below is the started program itself.
    run.peak_kib = peak_kib_of(process_named(pty.session(), "QTFILES.EXE"));
    if (!keys) return run;
    run.pgdn_top_ms = key_ms(pty, kPgDn, page_line(2));
    // Walked one page at a time with the times dropped: for 400 pages, page 2 is timed above, 3 to
    // 399 are passed here and 400 is timed next.
    for (long page = 3; page < deep_pages; ++page) key_ms(pty, kPgDn, page_line(page));
    run.pgdn_deep_ms = key_ms(pty, kPgDn, page_line(deep_pages));
    run.up_deep_ms = key_ms(pty, kUp, page_line(1));
    for (long page = 2; page <= deep_pages; ++page) key_ms(pty, kPgDn, page_line(page));
    run.pgup_deep_ms = key_ms(pty, kPgUp, page_line(1));
    return run;
}

struct LessRun {
    double open_ms = -1;
    long peak_kib = -1;
    double pgdn_ms = -1;
};

LessRun view_in_less(const std::string& file) {
    LessRun run;
    // The empty LESS variables keep a user's own options and input filters out of the measured
    // time.
    Pty pty({"less", file}, {"TERM=xterm-256color", "LANG=C.UTF-8", "LESS=", "LESSOPEN=", "LESSCLOSE="});
    const auto drawn = pty.wait_for("Line 0 of");
    if (!drawn) return run;
    run.open_ms = elapsed_ms(pty.started_at(), *drawn);
    pty.settle(100ms);
    run.peak_kib = peak_kib_of(pty.session());
    // less shows 24 lines above its prompt, 0 to 23, so the second page is 24 to 47 and its last
    // line is awaited.
    run.pgdn_ms = key_ms(pty, kPgDn, "Line 47 of");
    pty.send("q");
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 100;
    const int runs = argc > 2 ? std::max(kRuns, std::atoi(argv[2])) : kRuns;
    if (!fs::exists(bin_dir() + "/quintrel")) {
        std::printf("quintrel is not built beside this benchmark\n");
        return 1;
    }
    // mkdtemp writes the name it made over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/dev/shm/qt-viewer-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    fs::create_directories(dir + "/big");
    fs::create_directories(dir + "/small");
    write_text(dir + "/big/BIG.TXT", static_cast<std::size_t>(megabytes) << 20);
    write_text(dir + "/small/BIG.TXT", 2000);
    std::printf("qtfiles' viewer and less on a %ld MB text file (tmpfs), %d runs each\n", megabytes, runs);

    Figures open_ours, open_less, peak_ours, peak_small, peak_less, pgdn_top, pgdn_deep, up_deep, pgup_deep,
        pgdn_less;
    constexpr long kDeep = 400;  // pages: about 9,200 lines into the file
    for (int i = 0; i < runs; ++i) {
        const LessRun l = view_in_less(dir + "/big/BIG.TXT");
        // Keys are timed in the first round alone, since the deep walk takes 800 key presses: 399
        // down, Up, 399 down again and PgUp.
        const ViewRun big = view_in_qtfiles(dir + "/big", i == 0, kDeep);
        const ViewRun small = view_in_qtfiles(dir + "/small", false, 0);
        if (l.open_ms < 0 || big.open_ms < 0 || small.open_ms < 0) {
            std::printf("a run did not reach its first page\n");
            return 1;
        }
        open_less.runs.push_back(l.open_ms);
        peak_less.runs.push_back(static_cast<double>(l.peak_kib) / 1024);
        pgdn_less.runs.push_back(l.pgdn_ms);
        open_ours.runs.push_back(big.open_ms);
        peak_ours.runs.push_back(static_cast<double>(big.peak_kib) / 1024);
        peak_small.runs.push_back(static_cast<double>(small.peak_kib) / 1024);
        if (i == 0) {
            pgdn_top.runs.push_back(big.pgdn_top_ms);
            pgdn_deep.runs.push_back(big.pgdn_deep_ms);
            up_deep.runs.push_back(big.up_deep_ms);
            pgup_deep.runs.push_back(big.pgup_deep_ms);
        }
    }
    print_row("open to the first page", open_ours, "less", open_less);
    print_row("peak memory", peak_ours, "less", peak_less, "MiB");
    print_row("peak memory, against a 2 KB file", peak_ours, "qtfiles", peak_small, "MiB");
    print_row("PgDn at page 1", pgdn_top, "less", pgdn_less);
    print_row("PgDn at page 400", pgdn_deep, "PgDn page 1", pgdn_top);
    print_row("Up at page 400", up_deep, "PgDn page 1", pgdn_top);
    print_row("PgUp at page 400", pgup_deep, "PgDn page 1", pgdn_top);
    fs::remove_all(dir);
    return 0;
}
