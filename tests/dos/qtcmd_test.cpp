// The qtcmd binary with its output going to a pipe: plain UTF-8 text on
// standard output, messages on standard error, keys from standard input,
// and a first run on an empty data root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos/dos_state.h"
#include "platform/devices/video_memory.h"
#include "support/full_disk.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

using Result = qt::test::Ran;

class Qtcmd : public ::testing::Test {
protected:
    std::string root;

    Qtcmd() {
        char pattern[] = "/tmp/qt-qtcmd-XXXXXX";
        root = ::mkdtemp(pattern);
    }
    ~Qtcmd() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A session file to join (as a program started by a run of the launcher
    // would, this test the session's owner); empty: none.
    std::string session;
    // Variables set (an empty value: removed) for the run, after the above.
    std::vector<std::pair<std::string, std::string>> env;

    // With reader_gone the read end of standard output is closed before
    // qtcmd writes anything, as when "qtcmd /C DIR | head" has its lines.
    Result run(std::vector<std::string> args, const std::string& input = {}, bool reader_gone = false) {
        EXPECT_TRUE(fs::exists(std::string(QUINTREL_BIN_DIR) + "/qtcmd")) << "build the qtcmd target first";
        qt::test::RunOptions options;
        options.input = input;
        options.reader_gone = reader_gone;
        options.env = {{"HOME", root}};
        if (!session.empty()) {
            options.env.emplace_back("QUINTREL_SESSION", session);
            options.env.emplace_back("QUINTREL_SESSION_OWNER", std::to_string(::getpid()));
        }
        options.env.insert(options.env.end(), env.begin(), env.end());
        return qt::test::run_binary("qtcmd", std::move(args), root, options);
    }
};

TEST_F(Qtcmd, OneLineOnAnEmptyDataRootPrintsTheVersion) {
    const Result r = run({"/C", "VER"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\nQuintrel DOS Version 3.30\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(root + "/quintrel.conf"));
}

// A login without XDG_RUNTIME_DIR (ssh, cron, CI) and a line that sounds
// nothing: qtcmd does not ask for a sound server, so no runtime directory
// (pulse-XXXX, in /tmp or $TMPDIR, here one of the test's own so that other
// programs running meanwhile are not counted) is left behind, and nothing is
// added to the home directory.
TEST_F(Qtcmd, ALineThatSoundsNothingLeavesNoSoundServerDirectory) {
    const std::string tmp = root + "/tmp";
    fs::create_directories(tmp);
    env = {{"XDG_RUNTIME_DIR", ""}, {"PULSE_SERVER", ""}, {"TMPDIR", tmp}};
    auto pulse_dirs = [&] {
        int count = 0;
        for (const auto& e : fs::directory_iterator(tmp)) count += e.path().filename().string().rfind("pulse-", 0) == 0;
        return count;
    };
    const int before = pulse_dirs();
    for (int run_number = 0; run_number < 3; ++run_number) EXPECT_EQ(run({"/C", "VER"}).status, 0);
    EXPECT_EQ(pulse_dirs(), before);
    EXPECT_FALSE(fs::exists(root + "/.config/pulse"));
}

TEST_F(Qtcmd, AnUnknownSettingIsNamedOnStandardErrorBeforeTheLineRuns) {
    const Result first = run({"/C", "VER"});  // the first run writes the default settings
    std::ofstream(root + "/quintrel.conf", std::ios::app) << "[system]\nsound = loud\n";
    std::ifstream conf(root + "/quintrel.conf");
    int lines = 0;
    for (std::string line; std::getline(conf, line);) ++lines;
    const Result r = run({"/C", "VER"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "quintrel.conf line " + std::to_string(lines) +
                         ": unknown value \"loud\" for sound; the default is used\n");
    EXPECT_EQ(r.out, first.out);
}

TEST_F(Qtcmd, MessagesGoToStandardErrorAndRedirectionWorks) {
    const Result bad = run({"/c", "NOSUCH"});
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "Bad command or file name\n");
    const Result echo = run({"/C", "ECHO", "caf\xc3\xa9", ">", "C:\\OUT.TXT"});
    EXPECT_EQ(echo.out, "");
    std::ifstream file(root + "/drives/C/OUT.TXT", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "caf\x82 \r\n");  // stored in code page 437
}

TEST_F(Qtcmd, TypedTextComesOutAsUtf8InBlocks) {
    // Runs of ASCII between glyphs, tabs to 8-column stops, CR LF as LF,
    // and a text longer than one block of the output, all in order.
    std::string text = "caf\x82\tx\r\n\x01\x7f\r\n";
    std::string expected = "caf\xc3\xa9    x\n\xe2\x98\xba\xe2\x8c\x82\n";
    for (int i = 0; i < 5000; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
        expected += "line " + std::to_string(i) + "\n";
    }
    fs::create_directories(root + "/drives/C");
    std::ofstream(root + "/drives/C/GLYPHS.TXT", std::ios::binary) << text;
    const Result r = run({"/C", "TYPE", "C:\\GLYPHS.TXT"});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST_F(Qtcmd, ThePromptReadsLinesFromStandardInputUntilExit) {
    // More keys than the BIOS keyboard buffer holds arrive at once.
    const Result r = run({}, "VER\nECHO done with a longer line\nEXIT\nECHO never\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Quintrel DOS Version 3.30 command processor"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(">VER\n\nQuintrel DOS Version 3.30\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(">ECHO done with a longer line\ndone with a longer line\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("never"), std::string::npos) << r.out;
}

TEST_F(Qtcmd, TheEndOfStandardInputEndsThePrompt) {
    const Result r = run({}, "ECHO last\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("last\n"), std::string::npos) << r.out;
}

// Keys from a pipe that ends: a Ctrl-C typed before the end stops a long
// DIR, even behind more keys than the keyboard buffer holds; the end of the
// input alone stops nothing.
TEST_F(Qtcmd, ACtrlCBeforeTheEndOfInputStopsALongListing) {
    ASSERT_EQ(run({"/C", "VER"}).status, 0);  // the first run makes the drives
    const fs::path many = fs::path(root) / "drives/C/MANY";
    fs::create_directories(many);
    for (int i = 0; i < 1000; ++i) std::ofstream(many / ("F" + std::to_string(i) + ".TXT"));
    const struct {
        std::string input;
        bool stops;
    } cases[] = {
        {"\x03", true},
        {"dir\r\x03", true},
        {std::string(40, 'x') + "\x03" + std::string(10, 'y'), true},
        {std::string(40, 'x'), false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Result r = run({"/C", "DIR MANY"}, c.input);
        EXPECT_EQ(r.out.find(" File(s) ") == std::string::npos, c.stops) << r.out.substr(0, 200);
        EXPECT_EQ(r.err.find("^C") != std::string::npos, c.stops) << r.err;
    }
}

// A host program writes and reads the files its line's redirections
// opened, though an earlier command of the line moved them away and put a
// link out of the drives at their names.
TEST_F(Qtcmd, AHostProgramGetsTheFilesItsRedirectionsOpened) {
    ASSERT_EQ(run({"/C", "VER"}).status, 0);  // the first run makes the drives
    const fs::path c = fs::path(root) / "drives/C";
    const fs::path outside = fs::path(root) / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "outside\n";
    std::ofstream(c / "PROG") << "#!/bin/sh\necho from prog\ncat\n";
    const struct {
        const char* line;
        const char* moved;  // the name SWAP moves away
    } cases[] = {
        {"FOR %A IN (SWAP PROG) DO %A > OUT.TXT", "OUT.TXT"},
        {"FOR %A IN (SWAP PROG) DO %A < IN.TXT > OUT.TXT", "IN.TXT"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        for (const char* name : {"OUT.TXT", "IN.TXT", "MOVED"}) fs::remove(c / name);
        std::ofstream(c / "IN.TXT") << "inside\n";
        std::ofstream(c / "SWAP") << "#!/bin/sh\nmv " << k.moved << " MOVED\nln -s " << (outside / "secret.txt").string()
                                  << " " << k.moved << "\n";
        fs::permissions(c / "SWAP", fs::perms::owner_all);
        fs::permissions(c / "PROG", fs::perms::owner_all);
        const Result r = run({"/C", k.line});
        EXPECT_EQ(r.status, 0) << r.err;
        std::ifstream secret(outside / "secret.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "outside\n");
        const fs::path written = c / (std::string(k.moved) == "OUT.TXT" ? "MOVED" : "OUT.TXT");
        std::ifstream out(written);
        const std::string text(std::istreambuf_iterator<char>(out), {});
        EXPECT_EQ(text, std::string(k.moved) == "IN.TXT" ? "from prog\ninside\n" : "from prog\n");
    }
}

TEST_F(Qtcmd, AReaderThatStopsEarlyLeavesNoPipeFileBehind) {
    const Result r = run({"/C", "CHKDSK/V |FIND \"C:\""}, {}, true);
    EXPECT_EQ(r.status, 0);  // not ended by SIGPIPE
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root + "/drives/C")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"QUINTREL"}));
}

TEST_F(Qtcmd, ACarriageReturnAloneStaysInThePlainText) {
    // FORMAT rewrites its progress line in place.
    const Result r = run({"/C", "FORMAT", "A:"}, "\rN");
    EXPECT_NE(r.out.find("Head: 0 Cylinder:  0\rFormat complete"), std::string::npos) << r.out;
}

// A script or cron job runs qtcmd with its input at its end: the batch file
// runs whole, and PAUSE and the questions take the end as an empty answer.
// What the host knows, through qtcmd /C as a user types the lines: a copy
// keeps the long name and the mode, a template acts on the long name, and a
// sparse 5 GB file shows its whole size.
TEST_F(Qtcmd, CopiesRenamesAndListingsKeepWhatTheHostKnows) {
    run({"/C", "VER"});  // the first run makes the data root and drive C:
    const std::string c = root + "/drives/C";
    fs::create_directories(c + "/SRC");
    std::ofstream(c + "/SRC/holiday photo.txt") << "photo";
    std::ofstream(c + "/SRC/run.sh") << "#!/bin/sh\n";
    ::chmod((c + "/SRC/run.sh").c_str(), 0755);
    std::ofstream(c + "/SRC/huge.bin").close();
    ASSERT_EQ(::truncate((c + "/SRC/huge.bin").c_str(), 5LL << 30), 0);
    EXPECT_EQ(run({"/C", "MD", "C:\\DEST"}).status, 0);
    Result r = run({"/C", "COPY", "C:\\SRC\\*.TXT", "C:\\DEST"});
    EXPECT_TRUE(fs::exists(c + "/DEST/holiday photo.txt")) << r.out << r.err;
    r = run({"/C", "COPY", "C:\\SRC\\RUN.SH", "C:\\DEST"});
    EXPECT_EQ(fs::status(c + "/DEST/run.sh").permissions(), fs::perms(0755)) << r.out << r.err;
    r = run({"/C", "REN", "C:\\DEST\\*.TXT", "*.bak"});
    EXPECT_TRUE(fs::exists(c + "/DEST/holiday photo.bak")) << r.out << r.err;
    r = run({"/C", "DIR", "C:\\SRC\\HUGE.BIN"});
    EXPECT_NE(r.out.find("HUGE     BIN5368709120  "), std::string::npos) << r.out;
}

TEST_F(Qtcmd, ABatchFileRunsWholeWithStandardInputAtItsEnd) {
    fs::create_directories(root + "/drives/C");
    std::ofstream(root + "/drives/C/JOB.BAT", std::ios::binary) << "@ECHO one\r\n@PAUSE\r\n@ECHO two\r\n";
    const Result r = run({"/C", "C:\\JOB.BAT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("one\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("two\n"), std::string::npos) << r.out;
}

// COMP asks whether to compare more files even with both names given; a
// standard input at its end answers N, and the line ends.
TEST_F(Qtcmd, CompsLastQuestionEndsWithStandardInputAtItsEnd) {
    fs::create_directories(root + "/drives/C");
    std::ofstream(root + "/drives/C/A.TXT", std::ios::binary) << "same";
    std::ofstream(root + "/drives/C/B.TXT", std::ios::binary) << "same";
    const Result r = run({"/C", "COMP C:\\A.TXT C:\\B.TXT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "C:\\A.TXT and C:\\B.TXT\n\nFiles compare ok\n\nCompare more files (Y/N)? \n");
}

TEST_F(Qtcmd, ABlankOneLineDoesNothingAndCrLfIsOneLineEnd) {
    const Result blank = run({"/C", "   "});
    EXPECT_EQ(blank.status, 0);
    EXPECT_EQ(blank.out, "");
    // Two lines in CR LF: two prompts after the banner, not four.
    const Result r = run({}, "ECHO a\r\nECHO b\r\n");
    std::size_t prompts = 0;
    for (std::size_t at = r.out.find(">"); at != std::string::npos; at = r.out.find(">", at + 1)) ++prompts;
    EXPECT_EQ(prompts, 3u) << r.out;  // ECHO a, ECHO b, and the one the end of input ends
}

// Programs of one session, each a process of its own, share the drive and
// directories through the session file: a CD made by one is in force for
// the next. A record there that is not sound is not trusted.
TEST_F(Qtcmd, ProgramsOfASessionShareTheDriveAndDirectoriesThroughItsFile) {
    run({"/C", "VER"});  // the installation
    fs::create_directories(root + "/Work");  // D: is the home directory
    session = root + "/session";
    std::ofstream(session, std::ios::binary) << std::string(sizeof(qt::ScreenState), '\0');
    EXPECT_EQ(run({"/C", "CD"}).out, "C:\\\n");
    run({"/C", "D:"});
    run({"/C", "CD", "\\WORK"});
    EXPECT_EQ(run({"/C", "CD"}).out, "D:\\WORK\n");
    EXPECT_EQ(run({"/C", "CD", "C:"}).out, "C:\\\n");

    // Another kind of record (a later version's): the next program starts
    // on the home drive at the roots, and leaves a record of its own kind.
    auto patch = [&](std::uint32_t version) {
        std::fstream file(session, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(dos::kDosStateOffset + offsetof(dos::DosStateRecord, version)));
        file.write(reinterpret_cast<const char*>(&version), sizeof version);
    };
    patch(dos::kDosStateVersion + 1);
    EXPECT_EQ(run({"/C", "CD", "D:"}).out, "D:\\\n");
    run({"/C", "D:"});
    EXPECT_EQ(run({"/C", "CD"}).out, "D:\\\n");
    std::ifstream file(session, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), dos::kDosStateOffset + sizeof(dos::DosStateRecord));
    dos::DosStateRecord record;
    std::memcpy(&record, bytes.data() + dos::kDosStateOffset, sizeof record);
    ASSERT_TRUE(dos::read_dos_state(record).has_value());
    EXPECT_EQ(dos::read_dos_state(record)->drive, 'D');
}

}  // namespace

// A DOS program typed to qtcmd runs in DOSBox (headless: SDL's dummy
// driver) and its exit code is qtcmd's status and the batch's ERRORLEVEL.
TEST_F(Qtcmd, ADosProgramRunsInDosboxWithItsExitCode) {
    if (::access("/usr/bin/dosbox", X_OK) != 0) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
    run({"/C", "VER"});  // the first run writes the default settings and drives
    std::ofstream(root + "/quintrel.conf", std::ios::app) << "[system]\nsound = off\n";
    const std::string made_by_dos(
        "\xB4\x3C\x31\xC9\xBA\x25\x01\xCD\x21\x72\x15\x89\xC3\xB4\x40\xB9\x05\x00\xBA\x2E\x01\xCD\x21\xB4\x3E"
        "\xCD\x21\xB8\x03\x4C\xCD\x21\xB8\x01\x4C\xCD\x21MADE.TXT\x00HELLO",
        51);
    const std::string c = root + "/drives/C";
    fs::create_directories(c + "/GAMES");
    std::ofstream(c + "/GAMES/MK.COM", std::ios::binary) << made_by_dos;
    std::ofstream(c + "/T.BAT") << "@ECHO OFF\r\nC:\\GAMES\\MK\r\nIF ERRORLEVEL 3 ECHO LEVEL 3\r\n";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Result direct = run({"/C", "C:\\GAMES\\MK.COM"});
    const Result batch = run({"/C", "C:\\T.BAT"});
    ::unsetenv("SDL_VIDEODRIVER");
    const Result no_display = run({"/C", "C:\\GAMES\\MK.COM"});
    EXPECT_EQ(direct.status, 3) << direct.err;
    EXPECT_EQ(direct.out, "");
    EXPECT_TRUE(fs::exists(root + "/drives/C/MADE.TXT")) << "made in the current directory, C:\\";
    EXPECT_EQ(batch.out, "LEVEL 3\n");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        EXPECT_EQ(no_display.err, "DOS programs need a graphical display\n");
    }
}

// A redirection whose target cannot be made (its directory missing, a
// directory of that name, a link out of the drives) says "File creation
// error" and fails the line as a full disk does; ERRORLEVEL is left as it
// was, so a batch file's IF ERRORLEVEL sees nothing of it.
TEST_F(Qtcmd, ARedirectionThatCannotBeMadeFailsTheLine) {
    ASSERT_EQ(run({"/C", "VER"}).status, 0);  // the first run makes the drives
    const fs::path c = fs::path(root) / "drives/C";
    fs::create_directories(c / "SUB");
    fs::create_directories(fs::path(root) / "outside");
    fs::create_symlink(fs::path(root) / "outside/OUT.TXT", c / "OUT.TXT");
    for (const char* line : {"ECHO x >> C:\\NOSUCH\\F.TXT", "ECHO x > NOSUCH\\F.TXT", "ECHO x > SUB", "ECHO x > OUT.TXT"}) {
        SCOPED_TRACE(line);
        const Result r = run({"/C", line});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "File creation error\n");
    }
    EXPECT_FALSE(fs::exists(fs::path(root) / "outside/OUT.TXT"));
    std::ofstream(c / "LEVEL.BAT") << "@ECHO OFF\r\nECHO x > NOSUCH\\F.TXT\r\nIF ERRORLEVEL 1 ECHO raised\r\nECHO done\r\n";
    const Result batch = run({"/C", "LEVEL"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out.find("raised"), std::string::npos) << batch.out;
    EXPECT_NE(batch.out.find("done"), std::string::npos) << "the batch file goes on";
    EXPECT_EQ(run({"/C", "ECHO x > SUB\\NEW.TXT"}).status, 0);
}

// An input redirection that cannot be opened fails the line the same way,
// with its own message; ERRORLEVEL is left as it was.
TEST_F(Qtcmd, AnInputThatCannotBeOpenedFailsTheLine) {
    ASSERT_EQ(run({"/C", "VER"}).status, 0);  // the first run makes the drives
    const fs::path c = fs::path(root) / "drives/C";
    // Outside every drive (the data root is D:, the home directory, here).
    char pattern[] = "/tmp/qt-outside-XXXXXX";
    const fs::path outside = ::mkdtemp(pattern);
    std::ofstream(outside / "IN.TXT") << "secret\r\n";
    fs::create_symlink(outside / "IN.TXT", c / "IN.TXT");
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"SORT < MISSING.TXT", "File not found\n"},
        {"TYPE NUL | SORT < C:\\NOSUCH\\F.TXT", "File not found\n"},
        {"SORT < IN.TXT", "Access denied\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        const Result r = run({"/C", k.line});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, k.message);
        EXPECT_EQ(r.out, "");
    }
    std::ofstream(c / "LEVEL.BAT") << "@ECHO OFF\r\nSORT < MISSING.TXT\r\nIF ERRORLEVEL 1 ECHO raised\r\nECHO done\r\n";
    const Result batch = run({"/C", "LEVEL"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out.find("raised"), std::string::npos) << batch.out;
    EXPECT_NE(batch.out.find("done"), std::string::npos) << "the batch file goes on";
    std::ofstream(c / "THERE.TXT") << "b\r\na\r\n";
    EXPECT_EQ(run({"/C", "SORT < THERE.TXT"}).status, 0);
    fs::remove_all(outside);
}

// A redirection onto a really full disk (a small tmpfs in drive C:): the
// line says "Insufficient disk space" on standard error and ends with a
// failing status, and the target holds none of the failed output.
TEST_F(Qtcmd, ARedirectionThatCannotBeWrittenFailsTheLine) {
    ASSERT_EQ(run({"/C", "VER"}).status, 0);  // the first run makes the drives
    const fs::path c = fs::path(root) / "drives/C";
    std::ofstream(c / "BIG.TXT") << std::string(128 * 1024, 'x');
    fs::create_directories(c / "FULL");
    qt::test::FullDisk full((c / "FULL").string());
    if (!full.mounted()) GTEST_SKIP() << full.why_not();
    std::ofstream(c / "FULL/OLD.TXT") << "kept\r\n";
    full.fill();
    struct Case {
        const char* line;
        const char* target;
        bool kept;  // the target was there before, as it was
    } cases[] = {
        {"TYPE BIG.TXT > FULL\\NEW.TXT", "NEW.TXT", false},
        {"TYPE BIG.TXT >> FULL\\OLD.TXT", "OLD.TXT", true},
        {"TYPE BIG.TXT | SORT > FULL\\NEW.TXT", "NEW.TXT", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const Result r = run({"/C", k.line});
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.err, "Insufficient disk space\n");
        if (k.kept) {
            std::ifstream in(c / "FULL" / k.target, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), "kept\r\n");
        } else {
            EXPECT_FALSE(fs::exists(c / "FULL" / k.target));
        }
    }
    full.make_room();
    const Result fits = run({"/C", "TYPE BIG.TXT > FULL\\NEW.TXT"});
    EXPECT_EQ(fits.status, 0);
    EXPECT_EQ(fs::file_size(c / "FULL/NEW.TXT"), 128u * 1024u);
}
