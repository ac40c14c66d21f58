// The file and disk commands at the scale of a large directory, against
// the host's own tools, both as processes on tmpfs: DIR of 100,000 files
// against ls -l (time and peak memory), CHKDSK /V of 100,000 files against
// find -printf of each file's size and path (both look at every file), and
// COPY of 1 GiB against cp. Least and median of five runs, alternately.
// Given a row's name (dir, chkdsk or copy), only that row runs.
//
//     build-rel/bin/dos_bench [dir|chkdsk|copy]
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

void make_empty(const std::string& path) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) ::close(fd);
}

void write_file(const std::string& path, std::size_t bytes) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
    for (std::size_t done = 0; done < bytes; done += block.size())
        if (::write(fd, block.data(), std::min(block.size(), bytes - done)) < 0) break;
    ::close(fd);
}

struct Row {
    Figures ours, theirs, peak_ours, peak_theirs;
};

Row compare(const std::function<double(long*)>& ours, const std::function<double(long*)>& theirs,
            const std::function<void()>& between = {}) {
    Row row;
    for (int i = 0; i < kRuns; ++i) {
        long peak = 0;
        if (between) between();
        row.theirs.runs.push_back(theirs(&peak));
        row.peak_theirs.runs.push_back(static_cast<double>(peak) / 1024);
        if (between) between();
        row.ours.runs.push_back(ours(&peak));
        row.peak_ours.runs.push_back(static_cast<double>(peak) / 1024);
    }
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (!only.empty() && only != "dir" && only != "chkdsk" && only != "copy") {
        std::printf("usage: dos_bench [dir|chkdsk|copy]\n");
        return 2;
    }
    const auto runs = [&](const char* row) { return only.empty() || only == row; };
    const std::string qtcmd = bin_dir() + "/qtcmd";
    if (!fs::exists(qtcmd)) {
        std::printf("qtcmd is not built beside this benchmark\n");
        return 1;
    }
    Scratch scratch("/dev/shm");
    const std::string c = scratch.dir + "/root/drives/C";
    const std::vector<std::string> env = scratch.environment();
    const auto dos = [&](const std::string& line) {
        return [=](long* peak) { return run_process({qtcmd, "/C", line}, "/dev/null", peak, "/dev/null", env); };
    };
    const auto host = [](std::vector<std::string> argv) {
        return [argv = std::move(argv)](long* peak) { return run_process(argv, "/dev/null", peak); };
    };
    std::printf("Quintrel's DIR, CHKDSK /V and COPY against ls, find and cp, as processes on tmpfs\n");

    // DIR of one directory of 100,000 files, a third with names that get
    // an alias.
    if (runs("dir")) {
        const std::string many = c + "/MANY";
        fs::create_directories(many);
        for (int i = 0; i < 100000; ++i) make_empty(many + "/file" + std::to_string(i) + (i % 3 ? ".txt" : ".longextension"));
        const Row dir = compare(dos("DIR C:\\MANY"), host({"ls", "-l", many}));
        print_row("DIR of 100,000 files", dir.ours, "ls -l", dir.theirs);
        print_row("DIR of 100,000 files, peak memory", dir.peak_ours, "ls -l", dir.peak_theirs, "MiB");
        fs::remove_all(many);
    }

    // CHKDSK /V of a tree of 100,000 files.
    if (runs("chkdsk")) {
        const std::string tree = c + "/TREE";
        for (int d = 0; d < 100; ++d) {
            const std::string sub = tree + "/dir" + std::to_string(d);
            fs::create_directories(sub);
            for (int i = 0; i < 1000; ++i) make_empty(sub + "/f" + std::to_string(i) + ".dat");
        }
        const Row chkdsk = compare(dos("CHKDSK C: /V"), host({"find", c, "-printf", "%s %p\\n"}));
        print_row("CHKDSK /V of 100,000 files", chkdsk.ours, "find -printf", chkdsk.theirs);
        fs::remove_all(tree);
    }

    // COPY of a 1 GiB file.
    if (runs("copy")) {
        const std::string big = c + "/BIG.DAT";
        const std::string target = c + "/OUT";
        fs::create_directories(target);
        write_file(big, std::size_t{1} << 30);
        const Row copy = compare(dos("COPY C:\\BIG.DAT C:\\OUT\\COPY.DAT"), host({"cp", big, target + "/CP.DAT"}), [&] {
            fs::remove(target + "/COPY.DAT");
            fs::remove(target + "/CP.DAT");
        });
        print_row("COPY of a 1 GiB file", copy.ours, "cp", copy.theirs);
    }
    return 0;
}
