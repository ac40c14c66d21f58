// Bytes the real programs send their terminal, counted on a pseudo-terminal
// of 80x25: the first screen (from the start to the end of the frame that
// draws the title's version line),
// a refused key on the main screen (Backspace on an empty prompt, with the
// sound on the terminal bell: the loop head it goes back to rings the memo
// alarm of an installation whose memo pad was never opened, and nothing
// once it has been), and PgDn in the manual viewer beside less
// turning to the same page of the same lines. The idle main screen over a
// minute is idle_bench's; the return to the main screen, menu_bench's.
//
//     build-rel/bin/screen_bytes_bench [runs, default 5]
#include <cstdlib>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kFrameEnd = "\x1b[?2026l";

// The bytes of the first frame a fresh installation shows (the title).
double first_screen() {
    char pattern[] = "/dev/shm/qt-bytes-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    fs::create_directories(dir + "/runtime");
    Pty pty({bin_dir() + "/quintrel"}, {"XDG_RUNTIME_DIR=" + dir + "/runtime", "TERM=xterm-256color", "LANG=C.UTF-8",
                                        "LC_ALL=", "QUINTREL_SESSION=", "QUINTREL_SESSION_OWNER=",
                                        "QUINTREL_ROOT=" + dir + "/root"});
    double bytes = -1;
    // Up to the end of the frame that draws the title's last line.
    if (pty.wait_for("Ver 3.2b")) {
        pty.settle(100ms);
        const std::string out = pty.raw();
        const std::size_t title = out.find("3.2b");
        const std::size_t end = title == std::string::npos ? title : out.find(kFrameEnd, title);
        if (end != std::string::npos) bytes = static_cast<double>(end + std::strlen(kFrameEnd));
    }
    fs::remove_all(dir);
    return bytes;
}

// Bytes sent after `key` until the terminal is quiet again.
double bytes_of_key(Pty& pty, const std::string& key, std::string* sent = nullptr) {
    pty.settle(400ms);
    const std::size_t before = pty.bytes();
    pty.send(key);
    pty.settle(400ms);
    if (sent) *sent = pty.raw(before);
    return static_cast<double>(pty.bytes() - before);
}

// Backspace on the main screen of an installation whose memo alarm rings
// or has been switched off as the memo pad leaves it.
double refused_key(const std::string& bin, const std::string& drive_d, bool memo_alarm_off, std::string* sent) {
    Scratch scratch(drive_d, "bell");
    if (memo_alarm_off)
        std::ofstream(scratch.dir + "/root/drives/C/QUINTREL/QTL.4", std::ios::binary) << "13-31-200099:99:99D";
    Pty pty({bin + "/quintrel"}, scratch.environment());
    if (!pty.wait_for("Add or Launch Program")) return -1;
    // Past the main screen's own first redraws (its clock at pass 400).
    std::this_thread::sleep_for(3s);
    return bytes_of_key(pty, "\x7f", sent);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(kRuns, std::atoi(argv[1])) : kRuns;
    const std::string bin = bin_dir();
    if (!fs::exists(bin + "/quintrel") || !fs::exists(bin + "/qthelp.manual")) {
        std::printf("quintrel and the manual are not built beside this benchmark\n");
        return 1;
    }
    // The manual's first two pages as lines for less: 23 records a page,
    // each page padded to the 24 lines less turns, so its PgDn shows the
    // lines qthelp's page 2 shows.
    char pattern[] = "/dev/shm/qt-bytes-pages-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    {
        std::ifstream in(bin + "/qthelp.manual", std::ios::binary);
        const std::string manual((std::istreambuf_iterator<char>(in)), {});
        std::ofstream out(dir + "/pages.txt", std::ios::binary);
        for (int page = 0; page < 3; ++page) {
            for (int line = 0; line < 23; ++line) {
                std::string record = manual.substr(static_cast<std::size_t>((page * 23 + line) * 76), 76);
                while (!record.empty() && record.back() == ' ') record.pop_back();
                out << record << "\n";
            }
            out << "\n";
        }
    }

    Figures title, refused, refused_quiet, pgdn_ours, pgdn_less;
    std::string refused_bytes, refused_quiet_bytes;
    for (int i = 0; i < runs; ++i) {
        title.runs.push_back(first_screen());
        refused.runs.push_back(refused_key(bin, dir, false, &refused_bytes));
        refused_quiet.runs.push_back(refused_key(bin, dir, true, &refused_quiet_bytes));
        {
            Scratch scratch(dir, "bell");
            Pty pty({bin + "/quintrel"}, scratch.environment());
            if (!pty.wait_for("Add or Launch Program")) return 1;
            std::this_thread::sleep_for(3s);
            pty.send(kF1);
            pty.send("\r");
            if (!pty.wait_for("Page  1")) {
                std::printf("the manual did not open\n");
                return 1;
            }
            pgdn_ours.runs.push_back(bytes_of_key(pty, kPgDn));
        }
        {
            Pty pty({"less", dir + "/pages.txt"}, {"TERM=xterm-256color", "LANG=C.UTF-8", "LESS=", "LESSOPEN="});
            if (!pty.wait_for("QUINTREL")) return 1;
            pgdn_less.runs.push_back(bytes_of_key(pty, kPgDn));
            pty.send("q");
        }
    }
    std::printf("bytes to the terminal, %d runs each\n", runs);
    Figures goal_title{{4096}}, goal_refused{{10}};
    print_row("the first screen (title)", title, "goal 4 KB", goal_title, "B");
    print_row("a refused key, memo alarm ringing", refused, "goal 10 B", goal_refused, "B");
    print_row("a refused key, memo alarm off", refused_quiet, "goal 10 B", goal_refused, "B");
    print_row("PgDn in the manual viewer, page 1 to 2", pgdn_ours, "less", pgdn_less, "B");
    for (const auto& [what, bytes] : {std::pair<const char*, const std::string&>{"ringing", refused_bytes},
                                      {"off", refused_quiet_bytes}}) {
        std::printf("a refused key sent, memo alarm %s: \"", what);
        for (unsigned char c : bytes) std::printf(c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
        std::printf("\"\n");
    }
    fs::remove_all(dir);
    return 0;
}
