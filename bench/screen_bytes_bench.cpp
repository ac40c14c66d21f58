// Bytes the real programs send their terminal, counted on a pseudo-terminal
// of 80x25: the first screen (from the start to the end of the frame that
// draws the title's version line),
// a refused key on the main screen (Backspace on an empty prompt, with the
// sound on the terminal bell), and PgDn in the manual viewer beside less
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

    Figures title, refused, pgdn_ours, pgdn_less;
    std::string refused_bytes;
    for (int i = 0; i < runs; ++i) {
        title.runs.push_back(first_screen());
        {
            Scratch scratch(dir, "bell");
            Pty pty({bin + "/quintrel"}, scratch.environment());
            if (!pty.wait_for("Add or Launch Program")) return 1;
            // Past the main screen's own first redraws (its clock at pass 400).
            std::this_thread::sleep_for(3s);
            refused.runs.push_back(bytes_of_key(pty, "\x7f", &refused_bytes));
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
    print_row("a refused key (Backspace, empty prompt)", refused, "goal 10 B", goal_refused, "B");
    print_row("PgDn in the manual viewer, page 1 to 2", pgdn_ours, "less", pgdn_less, "B");
    std::printf("a refused key sent:");
    for (unsigned char c : refused_bytes) std::printf(c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
    std::printf("\n");
    fs::remove_all(dir);
    return 0;
}
