// The everyday file commands against the host's tools, side by side in one
// run, both as a user runs them: "qtcmd /C line" as a process (its output
// not a terminal, so plain text) beside the tool as a process. Each row
// runs each side alternately at least five times and prints the least and
// the median time and their ratios. Wildcard and tree commands run at two
// sizes so that growth shows (the exponent of time over size); pass --full
// for the 10,000-file sizes. Scratch data lives on tmpfs (/dev/shm).
// Any other argument runs only the rows whose names begin with it ("XCOPY").
//
//     build-rel/bin/file_commands_bench [--full] [row]
#include <cmath>
#include <cstdlib>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

std::string g_only;
std::string g_self;  // this benchmark, for the host side's own loops

bool wanted(const std::string& name) { return name.rfind(g_only, 0) == 0 || g_only.rfind(name, 0) == 0; }

struct Pair {
    Figures ours, theirs;
    long peak_ours = 0, peak_theirs = 0;  // KiB, the largest of the runs
};

Pair compare(const std::string& what, const std::function<double(long*)>& ours, const char* tool,
             const std::function<double(long*)>& theirs, const std::function<void()>& between = {}) {
    Pair pair;
    if (!wanted(what)) return pair;
    for (int i = 0; i < kRuns; ++i) {
        long peak = 0;
        if (between) between();
        pair.theirs.runs.push_back(theirs(&peak));
        pair.peak_theirs = std::max(pair.peak_theirs, peak);
        if (between) between();
        pair.ours.runs.push_back(ours(&peak));
        pair.peak_ours = std::max(pair.peak_ours, peak);
    }
    print_row(what, pair.ours, tool, pair.theirs);
    return pair;
}

void print_peak(const std::string& what, const Pair& pair, const char* tool) {
    if (pair.ours.runs.empty()) return;
    std::printf("%-44s %9.1f MiB   %-14s %9.1f MiB   ratio %5.2f\n", (what + ", peak memory").c_str(),
                pair.peak_ours / 1024.0, tool, pair.peak_theirs / 1024.0,
                pair.peak_theirs ? static_cast<double>(pair.peak_ours) / static_cast<double>(pair.peak_theirs) : 0.0);
    std::fflush(stdout);
}

// The exponent k of time ~ size^k between two sizes, from the medians.
void print_growth(const std::string& what, const Pair& small, const Pair& large, double size_ratio) {
    if (small.ours.runs.empty() || large.ours.runs.empty()) return;
    const auto k = [&](const Figures& a, const Figures& b) { return std::log(b.median() / a.median()) / std::log(size_ratio); };
    std::printf("%-44s growth exponent %5.2f   %-14s %5.2f\n", what.c_str(), k(small.ours, large.ours), "",
                k(small.theirs, large.theirs));
    std::fflush(stdout);
}

void write_file(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror(path.c_str());
    ::close(fd);
}

// n files of the given size named F<i>.<ext> in dir (made afresh).
void make_files(const std::string& dir, int n, std::size_t size, const char* ext) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string body(size, 'q');
    for (int i = 0; i < n; ++i) write_file(dir + "/F" + std::to_string(i) + "." + ext, body);
}

// A tree of `dirs` directories (ten at the top, the rest below them) with
// `files` files of 1 KiB spread evenly over them.
void make_tree(const std::string& root, int dirs, int files) {
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string body(1024, 't');
    for (int d = 0; d < dirs; ++d) {
        const std::string dir = d < 10 ? root + "/D" + std::to_string(d)
                                       : root + "/D" + std::to_string(d % 10) + "/S" + std::to_string(d);
        fs::create_directories(dir);
        for (int f = d; f < files; f += dirs) write_file(dir + "/F" + std::to_string(f) + ".DAT", body);
    }
}

// Lines of text of about total bytes, a few of them with an "x".
std::string text_of(std::size_t total) {
    std::string text;
    text.reserve(total + 100);
    for (long i = 0; text.size() < total; ++i) {
        text += "Line " + std::to_string(i) + " of the quick brown fog jumps over the lazy dog";
        if (i % 97 == 0) text += " x";
        text += "\r\n";
    }
    return text;
}

// The rename loop a script would make: every *.DAT in dir to *.BAK (the
// host side of REN, run as this benchmark's own process).
int rename_loop(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 1;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::size_t len = std::strlen(e->d_name);
        if (len > 4 && std::strcmp(e->d_name + len - 4, ".DAT") == 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    for (const std::string& name : names) {
        const std::string to = name.substr(0, name.size() - 4) + ".BAK";
        ::renameat(fd, name.c_str(), fd, to.c_str());
    }
    ::close(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--rename-loop") return rename_loop(argv[2]);
    bool full = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--full") full = true;
        else g_only = argv[i];
    }
    g_self = fs::canonical("/proc/self/exe").string();
    const std::string qtcmd = bin_dir() + "/qtcmd";
    if (!fs::exists(qtcmd)) {
        std::printf("qtcmd is not built beside this benchmark\n");
        return 1;
    }
    char pattern[] = "/dev/shm/qt-file-bench-XXXXXX";
    const std::string base = ::mkdtemp(pattern);
    const std::string d = base + "/D";
    fs::create_directories(d);
    Scratch scratch(d);
    const std::string c = scratch.dir + "/root/drives/C";
    const std::vector<std::string> env = scratch.environment();
    const std::string yes = base + "/yes.txt";
    write_file(yes, "Y\r\n");
    // "qtcmd /C line" with its output into out and its input from in.
    const auto dos = [&](const std::string& line, const std::string& out = "/dev/null",
                         const std::string& in = "/dev/null") {
        return [=](long* peak) { return run_process({qtcmd, "/C", line}, out, peak, in, env); };
    };
    const auto host = [](std::vector<std::string> argv, const std::string& out = "/dev/null") {
        return [argv = std::move(argv), out](long* peak) { return run_process(argv, out, peak); };
    };
    const auto shell = [&](const std::string& line) {
        return [=](long* peak) { return run_process({"sh", "-c", line}, "/dev/null", peak, "/dev/null", env); };
    };
    std::printf("Quintrel file commands against host tools, both as processes, on tmpfs\n");

    std::vector<int> sizes = {1000, 3000};
    if (full) sizes.push_back(10000);
    for (int n : sizes) {
        if (!wanted("COPY") && !wanted("DEL") && !wanted("REN")) break;
        const std::string tag = std::to_string(n) + " files of 1 KiB";
        make_files(c + "/S", n, 1024, "DAT");
        const auto fresh_targets = [&] {
            fs::remove_all(d + "/X");
            fs::remove_all(d + "/Y");
            fs::create_directories(d + "/X");
        };
        compare("COPY C:\\S\\*.* D:\\X, " + tag, dos("COPY C:\\S\\*.* D:\\X"), "cp -r",
                host({"cp", "-r", c + "/S", d + "/Y"}), fresh_targets);
        fresh_targets();
        compare("DEL *.*, " + tag, dos("DEL C:\\S\\*.*", "/dev/null", yes), "rm -rf", host({"rm", "-rf", c + "/S"}),
                [&] { make_files(c + "/S", n, 1024, "DAT"); });
        make_files(c + "/S", n, 16, "DAT");
        compare("REN *.DAT *.BAK, " + std::to_string(n) + " files", dos("REN C:\\S\\*.DAT *.BAK"), "rename loop",
                host({g_self, "--rename-loop", c + "/S"}), [&] { make_files(c + "/S", n, 16, "DAT"); });
        fs::remove_all(c + "/S");
    }

    // XCOPY /S of trees, each tenth as many directories as files.
    std::vector<std::pair<int, int>> trees = {{100, 1000}, {300, 3000}};
    if (full) trees = {{1000, 10000}, {3000, 30000}};
    std::vector<Pair> xcopies;
    for (const auto& [dirs, files] : trees) {
        if (!wanted("XCOPY")) break;
        make_tree(c + "/T", dirs, files);
        const std::string what = "XCOPY /S, " + std::to_string(files) + " files in " + std::to_string(dirs) + " dirs";
        xcopies.push_back(compare(what, dos("XCOPY C:\\T D:\\X /S"), "cp -r", host({"cp", "-r", c + "/T", d + "/Y"}),
                                  [&] {
                                      fs::remove_all(d + "/X");
                                      fs::remove_all(d + "/Y");
                                      fs::create_directories(d + "/X");
                                  }));
        fs::remove_all(c + "/T");
    }
    if (xcopies.size() == 2) print_growth("XCOPY /S", xcopies[0], xcopies[1], 3.0);
    fs::remove_all(d + "/X");
    fs::remove_all(d + "/Y");

    // TYPE and FIND of 100 MB, into a file and into a pipe.
    if (wanted("TYPE") || wanted("FIND")) write_file(c + "/BIG.TXT", text_of(100u << 20));
    const std::string out = base + "/out.txt";
    compare("TYPE of 100 MB to a file", dos("TYPE C:\\BIG.TXT", out), "cat", host({"cat", c + "/BIG.TXT"}, out));
    // cat copies within the kernel (copy_file_range); TYPE changes the text
    // (CR LF to LF, glyphs to UTF-8), so it reads and writes it as dd does.
    compare("TYPE of 100 MB to a file", dos("TYPE C:\\BIG.TXT", out), "dd bs=64K",
            host({"dd", "if=" + c + "/BIG.TXT", "bs=64K", "status=none"}, out));
    compare("FIND \"x\" in 100 MB to a file", dos("FIND \"x\" C:\\BIG.TXT", out), "grep -F",
            host({"grep", "-F", "x", c + "/BIG.TXT"}, out));
    compare("TYPE of 100 MB to a pipe", shell("'" + qtcmd + "' /C 'TYPE C:\\BIG.TXT' | cat"), "cat | cat",
            shell("cat '" + c + "/BIG.TXT' | cat"));
    compare("FIND \"x\" in 100 MB to a pipe", shell("'" + qtcmd + "' /C 'FIND \"x\" C:\\BIG.TXT' | cat"),
            "grep -F | cat", shell("grep -F x '" + c + "/BIG.TXT' | cat"));
    fs::remove(c + "/BIG.TXT");
    fs::remove(out);

    // CHKDSK /V of 1,000 folders of 100 files.
    fs::create_directories(d + "/T");
    for (int i = 0; i < 1000 && wanted("CHKDSK"); ++i) {
        const std::string dir = d + "/T/D" + std::to_string(i);
        fs::create_directories(dir);
        for (int j = 0; j < 100; ++j) write_file(dir + "/F" + std::to_string(j) + ".DAT", "");
    }
    compare("CHKDSK D: /V, 1,000 x 100 files", dos("CHKDSK D: /V"), "find -printf",
            host({"find", d, "-printf", "%s %p\\n"}));
    fs::remove_all(d + "/T");

    // DIR and DIR /W of 10,000 files.
    if (wanted("DIR")) make_files(c + "/MANY", 10000, 0, "TXT");
    print_peak("DIR of 10,000 files",
               compare("DIR of 10,000 files", dos("DIR C:\\MANY"), "ls -l", host({"ls", "-l", c + "/MANY"})), "ls -l");
    compare("DIR /W of 10,000 files", dos("DIR C:\\MANY /W"), "ls -C", host({"ls", "-C", c + "/MANY"}));
    fs::remove_all(c + "/MANY");
    fs::remove_all(base);
    return 0;
}
