// quintrel list, add, edit and remove from a shell: the four entry files
// written as the screens write them, the refusals that leave every file as
// it was (status 2), the lock of a running session, and an entry added from
// the shell that the real menu shows and launches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/devices/data_root.h"
#include "support/e2e_run.h"
#include "support/run_binary.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using qt::test::slurp;

using qt::test::pad;

class ShellEntries : public ::testing::Test {
protected:
    test::Ran quintrel(std::vector<std::string> args) {
        args.insert(args.begin(), {"--root", m_run.root()});
        return test::run_binary("quintrel", std::move(args), m_run.root());
    }
    std::string record_file(const char* name) { return slurp(m_run.quintrel_dir() / name); }
    // Every file of the data root, by its path, with its bytes.
    std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(m_run.root()))
            if (!e.is_symlink() && e.is_regular_file() && e.path().filename() != "quintrel.lock")
                files[e.path().string()] = slurp(e.path());
        return files;
    }
    test::ScratchRun m_run;
};

TEST_F(ShellEntries, AddListEditAndRemoveWriteTheMenusRecords) {
    // The first add sets up a new data root as the launcher's first run does.
    test::Ran added = quintrel({"add", "--name", "My editor", "--dir", "c:\\games", "--command", "EDIT.EXE"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "entry 1 added\n");
    EXPECT_TRUE(fs::exists(m_run.root() + "/quintrel.conf"));
    EXPECT_EQ(record_file("QTL.2"), pad("My editor", 25));
    EXPECT_EQ(record_file("QTL.5"), pad("C:CD\\GAMES", 45));
    EXPECT_EQ(record_file("QTL.6"), pad("EDIT.EXE", 40));
    EXPECT_EQ(record_file("MEMRES.QTL"), "1");

    // A host directory inside a drive is given by its DOS path; a number
    // beyond the count leaves blank entries between, which list skips.
    const fs::path work = fs::path(m_run.root()) / "drives/C/Work Files";
    fs::create_directories(work);
    ASSERT_EQ(quintrel({"add", "--number", "4", "--name=Big one", "--dir", work.string(), "--command=BIG.EXE /X",
                        "--memory", "all"})
                  .status,
              0);
    EXPECT_EQ(record_file("QTL.2").size(), 100u);
    EXPECT_EQ(record_file("MEMRES.QTL"), "1  0");
    EXPECT_EQ(quintrel({"list"}).out, "1\tMy editor\tC:\\GAMES\tEDIT.EXE\tchild\n"
                                      "4\tBig one\tC:\\WORKFI~1\tBIG.EXE /X\tall\n");
    // Without a number the first empty place is taken.
    EXPECT_EQ(quintrel({"add", "--name", "Second", "--dir", "D:", "--command", "TWO.COM"}).out, "entry 2 added\n");
    ASSERT_EQ(quintrel({"edit", "4", "--name", "Renamed", "--memory", "child"}).status, 0);
    EXPECT_EQ(quintrel({"list", "--json"}).out,
              "[\n"
              "  {\"number\": 1, \"name\": \"My editor\", \"location\": \"C:CD\\\\GAMES\", \"directory\": "
              "\"C:\\\\GAMES\", \"command\": \"EDIT.EXE\", \"memory\": \"child\", \"memory_flag\": \"1\"},\n"
              "  {\"number\": 2, \"name\": \"Second\", \"location\": \"D:CD\\\\\", \"directory\": \"D:\\\\\", "
              "\"command\": \"TWO.COM\", \"memory\": \"child\", \"memory_flag\": \"1\"},\n"
              "  {\"number\": 4, \"name\": \"Renamed\", \"location\": \"C:CD\\\\WORKFI~1\", \"directory\": "
              "\"C:\\\\WORKFI~1\", \"command\": \"BIG.EXE /X\", \"memory\": \"child\", \"memory_flag\": \"1\"}\n"
              "]\n");

    // Removing the last entry shortens the files past the blank ones; an
    // entry inside keeps the later numbers and is left blank.
    ASSERT_EQ(quintrel({"remove", "4"}).status, 0);
    EXPECT_EQ(record_file("QTL.2").size(), 50u);
    ASSERT_EQ(quintrel({"remove", "1"}).status, 0);
    EXPECT_EQ(record_file("QTL.2"), pad("", 25) + pad("Second", 25));
    EXPECT_EQ(quintrel({"list"}).out, "2\tSecond\tD:\\\tTWO.COM\tchild\n");
}

TEST_F(ShellEntries, RefusalsNameTheFieldAndChangeNoByte) {
    ASSERT_EQ(quintrel({"add", "--name", "Kept", "--dir", "C:\\", "--command", "KEPT.EXE"}).status, 0);
    const std::string outside = m_run.dir() + "/outside";
    fs::create_directories(outside);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"add", "--name", std::string(26, 'x'), "--dir", "C:", "--command", "X"},
         "--name: at most 25 characters (26 given)"},
        {{"add", "--name", "caf\xc3\xa9", "--dir", "C:", "--command", "X"},
         "--name: only the characters the menu's prompt line takes (printable ASCII) are allowed"},
        {{"add", "--name", "tab\there", "--dir", "C:", "--command", "X"},
         "--name: only the characters the menu's prompt line takes (printable ASCII) are allowed"},
        {{"add", "--name", "N", "--dir", "C:", "--command", std::string(41, 'c')},
         "--command: at most 40 characters (41 given)"},
        {{"add", "--name", "N", "--dir", "C:"}, "--command: required"},
        {{"add", "--name", "N", "--dir", "C:", "--command", "X", "--number", "221"},
         "--number: an entry number from 1 to 220"},
        {{"add", "--name", "N", "--dir", "C:", "--command", "X", "--number", "0"},
         "--number: an entry number from 1 to 220"},
        {{"add", "--name", "N", "--dir", "C:", "--command", "X", "--memory", "some"},
         "--memory: all (the program needs all memory: run through L2.BAT) or child"},
        {{"add", "--name", "N", "--dir", "GAMES", "--command", "X"},
         "--dir: a DOS path such as C:\\GAMES, or a host directory inside a drive"},
        {{"add", "--name", "N", "--dir", outside, "--command", "X"},
         "--dir: " + outside + " is outside every drive of quintrel.conf"},
        {{"add", "--name", "N", "--dir", "C:\\" + std::string(41, 'D'), "--command", "X"},
         "--dir: the location C:CD\\" + std::string(41, 'D') + " is longer than 45 characters"},
        {{"add", "--name", "N", "--dir", "C:", "--command", "X", "--colour", "red"}, "unknown option: --colour"},
        {{"edit", "9", "--name", "N"}, "entry 9: no such entry"},
        {{"edit", "1"}, "edit needs --name, --dir, --command or --memory"},
        {{"remove", "2"}, "entry 2: no such entry"},
        {{"remove", "one"}, "remove needs an entry number from 1 to 220"},
    };
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.error);
        const test::Ran r = quintrel(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "quintrel: " + c.error + "\n");
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ShellEntries, ChangesAreRefusedWhileQuintrelRunsOnTheDataRoot) {
    ASSERT_EQ(quintrel({"add", "--name", "Kept", "--dir", "C:\\", "--command", "KEPT.EXE"}).status, 0);
    const auto before = snapshot();
    {
        // The lock the launcher holds for its whole run.
        DataRootLock session;
        ASSERT_EQ(session.take(m_run.root()), DataRootLock::Result::Taken);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"add", "--name", "N", "--dir", "C:", "--command", "X"},
              {"edit", "1", "--name", "N"}, {"remove", "1"}}) {
            const test::Ran r = quintrel(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "quintrel: Quintrel is running on this data root\n");
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(quintrel({"list"}).out, "1\tKept\tC:\\\tKEPT.EXE\tchild\n");
    }
    EXPECT_EQ(quintrel({"remove", "1"}).status, 0);
}

// An entry added from the shell is on the menu's first page and launches.
TEST_F(ShellEntries, AnEntryAddedFromTheShellShowsOnTheMenuAndLaunches) {
    const fs::path work = fs::path(m_run.root()) / "drives/C/WORK";
    fs::create_directories(work);
    ASSERT_EQ(quintrel({"add", "--name", "Shell marker", "--dir", "C:\\WORK", "--command", "MARK.EXE"}).status, 0);
    {
        std::ofstream script(work / "MARK.EXE");
        script << "#!/bin/sh\necho ran >> ran.txt\n";
    }
    fs::permissions(work / "MARK.EXE", fs::perms::owner_all);
    // A return start: no title, straight to the main screen.
    m_run.write_record("QTL.14", "NN 1");
    m_run.write_record("QTL.0", "C:");
    m_run.write_record("dosver.qtl", "3.30");

    auto pty = m_run.start({"quintrel", "--root", m_run.root()}, m_run.environment());
    ASSERT_TRUE(pty->wait_for_text("Shell marker", 10s)) << pty->dump();
    pty->type("L");
    ASSERT_TRUE(pty->wait_for_text("Enter # to Launch")) << pty->dump();
    pty->type("1\r");
    for (int i = 0; i < 100 && slurp(work / "ran.txt") != "ran\n"; ++i) pty->pump(50ms);
    EXPECT_EQ(slurp(work / "ran.txt"), "ran\n");
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_exit(10s).has_value()) << pty->dump();
}

}  // namespace
}  // namespace qt
