// An installed Quintrel, run with its build tree moved away: the installed
// quintrel in a pseudo-terminal reaches the main screen and the manual
// viewer on the shipped manual, its program links point into the installed
// tree, nothing of that tree is written, and the tree still runs once its
// prefix is moved. scripts/install-check.sh
// installs into a temporary prefix, moves the build tree and runs this with
// QUINTREL_INSTALLED_PREFIX set; otherwise it is skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "support/e2e_run.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every file of a tree with its size, mode and modification time.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        files[entry.path().string()] = std::to_string(st.st_size) + " " + std::to_string(st.st_mode) + " " +
                                       std::to_string(st.st_mtim.tv_sec) + "." +
                                       std::to_string(st.st_mtim.tv_nsec);
    }
    return files;
}

std::string first_record(const fs::path& manual) {
    std::ifstream in(manual, std::ios::binary);
    std::string record(76, ' ');
    in.read(record.data(), 76);
    while (!record.empty() && record.back() == ' ') record.pop_back();
    return record;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(InstalledTree, RunsToTheMainScreenAndTheManualWithTheBuildTreeGone) {
    const char* prefix_env = std::getenv("QUINTREL_INSTALLED_PREFIX");
    if (!prefix_env || !*prefix_env) GTEST_SKIP() << "run by scripts/install-check.sh on an installed tree";
    const fs::path prefix = fs::canonical(prefix_env);
    ASSERT_FALSE(fs::exists(QUINTREL_BIN_DIR "/quintrel")) << "the build tree is still in place";
    const fs::path manual = prefix / "share/quintrel/qthelp.manual";
    ASSERT_TRUE(fs::is_regular_file(manual));
    const auto before = snapshot(prefix);

    const test::ScratchRun run;
    const std::string& dir = run.dir();
    {
        const std::vector<std::string> env = run.environment();
        test::PtyScreen pty({(prefix / "bin/quintrel").string(), "--root", dir + "/root"}, env);
        ASSERT_TRUE(pty.wait_for_text("W E L C O M E", 10s)) << pty.dump();
        pty.type(" ");
        ASSERT_TRUE(pty.wait_for_text("Add or Launch Program", 10s)) << pty.dump();
        pty.send("\x1bOP");  // F1
        ASSERT_TRUE(pty.wait_for_text("On line manual - help")) << pty.dump();
        pty.send("\r");
        ASSERT_TRUE(pty.wait_for_text(" Pagovia ", 10s)) << pty.dump();
        ASSERT_TRUE(pty.wait_for_text("Page  1")) << pty.dump();
        EXPECT_EQ(trimmed(pty.row(2).substr(0, 76)), first_record(manual));
        pty.send("\x1b");
        ASSERT_TRUE(pty.wait_for_text("Add or Launch Program", 10s)) << pty.dump();
        pty.send("\x1b");
        auto code = pty.wait_exit(10s);
        ASSERT_TRUE(code.has_value()) << pty.dump();
        EXPECT_EQ(*code, 0);
    }
    const fs::path quintrel_dir = fs::path(dir) / "root/drives/C/QUINTREL";
    for (const char* program : {"QTMENU.EXE", "QTHELP.EXE"}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(fs::is_symlink(quintrel_dir / program));
        EXPECT_EQ(fs::read_symlink(quintrel_dir / program).parent_path(), prefix / "libexec/quintrel");
    }
    // Every installed program has its link: the program table and the
    // build name them alike.
    std::set<fs::path> linked;
    for (const auto& entry : fs::directory_iterator(quintrel_dir))
        if (entry.is_symlink()) linked.insert(fs::read_symlink(entry.path()));
    for (const auto& entry : fs::directory_iterator(prefix / "libexec/quintrel"))
        EXPECT_TRUE(linked.count(entry.path())) << entry.path() << " has no link in \\QUINTREL";
    EXPECT_EQ(snapshot(prefix), before) << "the installed tree was written";

    // The prefix moved elsewhere: the next start finds its programs there
    // and renews the links.
    const fs::path moved = prefix.parent_path() / (prefix.filename().string() + "-moved");
    fs::rename(prefix, moved);
    {
        const std::vector<std::string> env = run.environment();
        test::PtyScreen pty({(moved / "bin/quintrel").string(), "--root", dir + "/root"}, env);
        EXPECT_TRUE(pty.wait_for_text("W E L C O M E", 10s)) << pty.dump();
        pty.type(" ");
        EXPECT_TRUE(pty.wait_for_text("Add or Launch Program", 10s)) << pty.dump();
        pty.send("\x1b");
        EXPECT_TRUE(pty.wait_exit(10s).has_value()) << pty.dump();
    }
    fs::rename(moved, prefix);
    EXPECT_EQ(fs::read_symlink(quintrel_dir / "QTMENU.EXE").parent_path(), moved / "libexec/quintrel");
}

}  // namespace
}  // namespace qt
