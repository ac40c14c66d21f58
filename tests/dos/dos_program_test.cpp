// DOS programs: which files are DOS programs, their runs in DOSBox on the
// same drives (a tiny .COM program that makes a file through DOS and ends
// with exit code 3, one that writes its command tail, two that write to
// and copy their standard streams), the exit code as ERRORLEVEL, redirected
// output and input, the names DOSBox and the DOS view agree on, and the
// one-line reasons when no DOS program can start.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "cmd_fixture.h"
#include "platform/cmd/dos_program.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Kind = cmd::FoundProgram::Kind;

// Creates MADE.TXT holding "HELLO" in the current directory, then ends
// with exit code 3 (1 when the file cannot be made).
const std::string kMakeFile(
    "\xB4\x3C\x31\xC9\xBA\x25\x01\xCD\x21\x72\x15\x89\xC3\xB4\x40\xB9\x05\x00\xBA\x2E\x01\xCD\x21\xB4\x3E"
    "\xCD\x21\xB8\x03\x4C\xCD\x21\xB8\x01\x4C\xCD\x21MADE.TXT\x00HELLO",
    51);
// Writes its command tail (PSP:81h, length at 80h) into TAIL.TXT; exit code 0.
const std::string kWriteTail(
    "\xB4\x3C\x31\xC9\xBA\x21\x01\xCD\x21\x89\xC3\xB4\x40\x30\xED\x8A\x0E\x80\x00\xBA\x81\x00\xCD\x21\xB4"
    "\x3E\xCD\x21\xB8\x00\x4C\xCD\x21TAIL.TXT\x00",
    42);

// Writes "HELLO FROM DOS" and a line end to standard output (DOS function
// 09h); exit code 0.
const std::string kHello("\xB4\x09\xBA\x0C\x01\xCD\x21\xB8\x00\x4C\xCD\x21HELLO FROM DOS\r\n$", 29);
// Copies up to 256 bytes of standard input to standard output; exit code 0.
const std::string kCat(
    "\xB4\x3F\x31\xDB\xB9\x00\x01\xBA\x00\x02\xCD\x21\x89\xC1\xB4\x40\xBB\x01\x00\xCD\x21\xB8\x00\x4C"
    "\xCD\x21",
    26);

bool dosbox_installed() { return ::access("/usr/bin/dosbox", X_OK) == 0; }

// The environment of a run without a display server: SDL's dummy drivers.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class DosProgram : public cmdtest::CmdFixture {
protected:
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    ScopedEnv display{"DISPLAY", nullptr};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};

    DosProgram() {
        machine().config.sound = qt::SoundOutput::Off;
        hm.host().really_run_host_programs = true;
    }
    void put(const std::string& host_path, const std::string& bytes) {
        fs::create_directories(fs::path(host_path).parent_path());
        std::ofstream(host_path, std::ios::binary) << bytes;
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(DosProgram, KnownByTheirNameAndFirstBytes) {
    const std::string dir = hm.quintrel_dir();
    struct Case {
        const char* name;
        std::string bytes;
        bool host_executable;
        bool dos;
    };
    const Case cases[] = {
        {"TINY.COM", kMakeFile, false, true},
        {"TINY2.COM", kMakeFile, true, true},  // copied from a FAT disk, with the x bits
        {"GAME.EXE", "MZ\x90\x00", false, true},
        {"PLAIN.EXE", "not a program", false, false},
        {"SCRIPT.COM", "#!/bin/sh\nexit 0\n", true, false},
        {"ELF.EXE", "\x7f" "ELF\x02\x01", true, false},
        {"EMPTY.COM", "", false, false},
        {"TEXT.TXT", "MZ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(dir + "/" + c.name, c.bytes);
        if (c.host_executable) ::chmod((dir + "/" + c.name).c_str(), 0755);
        const auto file = machine().files.try_program_file(machine().files.try_resolve(c.name).value_or({}));
        ASSERT_TRUE(file);
        EXPECT_EQ(cmd::is_dos_executable(*file, c.name), c.dos);
        auto found = cmd::find_program(machine(), c.name);
        EXPECT_EQ(found && found->kind == Kind::DosProgram, c.dos);
    }
    // A FIFO under a program's name is never opened to be read.
    ASSERT_EQ(::mkfifo((dir + "/PIPE.EXE").c_str(), 0600), 0);
    EXPECT_FALSE(cmd::find_program(machine(), "PIPE.EXE"));
    auto dos = cmd::find_program(machine(), "TINY");
    ASSERT_TRUE(dos);
    EXPECT_EQ(dos->dos_path, "C:\\QUINTREL\\TINY.COM");
}

TEST_F(DosProgram, RunsInDosboxInTheCurrentDirectoryWithItsExitCode) {
    if (!dosbox_installed()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
    // A temporary directory of the test's own: other tests run DOSBox in
    // parallel, each with its run's directory in the shared one.
    const std::string own_tmp = hm.root() + "/tmp";
    fs::create_directories(own_tmp);
    ScopedEnv tmpdir{"TMPDIR", own_tmp.c_str()};
    // Lower-case host names that are 8.3 are the same names in DOSBox.
    put(hm.drive_dir('D') + "/games/mk.com", kMakeFile);
    fs::create_directories(hm.drive_dir('D') + "/work");
    write("RUN.BAT", "@ECHO OFF\r\nD:\r\nCD \\WORK\r\nD:\\GAMES\\MK\r\nIF ERRORLEVEL 3 ECHO LEVEL 3\r\n");
    run("RUN");
    EXPECT_EQ(slurp(hm.drive_dir('D') + "/work/MADE.TXT"), "HELLO");
    EXPECT_EQ(text_rows(), Lines{"LEVEL 3"});
    // Nothing of the run is left behind: its scratch directory goes in a
    // temporary directory of its own, which other tests running at the
    // same time do not use.
    const std::string tmp = hm.drive_dir('D') + "/../tmp";
    fs::create_directories(tmp);
    {
        const ScopedEnv own_tmp{"TMPDIR", tmp.c_str()};
        EXPECT_EQ(run("D:\\GAMES\\MK.COM"), 3);
    }
    EXPECT_TRUE(fs::is_empty(tmp));
}

// A DOS program's standard output and input redirected, to and from
// files, through pipes on either side, and to NUL: what it writes through
// DOS reaches the command's output, as a host program's does.
TEST_F(DosProgram, RedirectedOutputAndInputAreTheProgramsToo) {
    if (!dosbox_installed()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
    const std::string own_tmp = hm.root() + "/tmp";
    fs::create_directories(own_tmp);
    ScopedEnv tmpdir{"TMPDIR", own_tmp.c_str()};
    put(hm.quintrel_dir() + "/HELLO.COM", kHello);
    put(hm.quintrel_dir() + "/CAT.COM", kCat);
    write("IN.TXT", "line one\r\nline two\r\n");
    write("RAW.TXT", "a\rb\tc");
    struct Case {
        const char* line;
        const char* file;  // what the line leaves in OUT.TXT
    };
    const Case cases[] = {
        {"HELLO > OUT.TXT", "HELLO FROM DOS\r\n"},
        {"ECHO first> OUT.TXT\nHELLO >> OUT.TXT", "first\r\nHELLO FROM DOS\r\n"},
        {"CAT < IN.TXT > OUT.TXT", "line one\r\nline two\r\n"},
        {"CAT < RAW.TXT > OUT.TXT", "a\rb\tc"},  // byte for byte, no line end added
        {"TYPE IN.TXT | CAT | SORT /R > OUT.TXT", "line two\r\nline one\r\n"},
        {"HELLO | FIND \"FROM\" > OUT.TXT", "HELLO FROM DOS\r\n"},
        {"CAT < NUL > OUT.TXT", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove(hm.quintrel_dir() + "/OUT.TXT");
        std::string lines = c.line;
        for (std::size_t nl; (nl = lines.find('\n')) != std::string::npos; lines.erase(0, nl + 1))
            run(lines.substr(0, nl));
        EXPECT_EQ(run(lines), 0);
        EXPECT_EQ(read("OUT.TXT"), c.file);
    }
    machine().console.cls();
    EXPECT_EQ(run("HELLO > NUL"), 0);
    EXPECT_TRUE(text_rows().empty()) << hm.screen_dump();
    EXPECT_TRUE(fs::is_empty(own_tmp)) << "the run's files are gone";
}

TEST_F(DosProgram, ArgumentsAndDirectoriesGoByNamesBothAgreeOn) {
    if (!dosbox_installed()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
    put(hm.quintrel_dir() + "/TAIL.COM", kWriteTail);
    put(hm.drive_dir('D') + "/data/in.txt", "x");
    put(hm.drive_dir('D') + "/Long Name Folder/in.txt", "x");
    put(hm.drive_dir('D') + "/twin/a.txt", "x");
    put(hm.drive_dir('D') + "/TWIN/a.txt", "x");
    EXPECT_EQ(run("TAIL D:\\DATA\\IN.TXT /X NEW.TXT"), 0);
    EXPECT_EQ(read("TAIL.TXT"), " D:\\DATA\\IN.TXT /X NEW.TXT");
    fs::remove(hm.quintrel_dir() + "/TAIL.TXT");
    machine().console.cls();

    // A long host name on the way, or case twins, are refused before
    // DOSBox starts.
    run("TAIL D:\\LONGNA~1\\IN.TXT");
    run("TAIL D:\\TWIN\\A.TXT");
    run("D:");
    run("CD \\LONGNA~1");
    run("C:\\QUINTREL\\TAIL");
    EXPECT_FALSE(exists("TAIL.TXT"));
    EXPECT_FALSE(fs::exists(hm.drive_dir('D') + "/Long Name Folder/TAIL.TXT"));
    const Lines rows = text_rows();
    ASSERT_EQ(rows.size(), 3u) << hm.screen_dump();
    EXPECT_EQ(rows[0], "D:\\LONGNA~1\\IN.TXT: a long host name, which DOSBox names otherwise");
    // Case twins: whichever of the two the name found, DOSBox may pick the other.
    EXPECT_EQ(rows[1].rfind("D:\\TWIN", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find("\\A.TXT: a long host name, which DOSBox names otherwise"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[2], "D:\\LONGNA~1: a long host name, which DOSBox names otherwise");
    EXPECT_TRUE(hm.host().host_programs_run.size() == 1u);
}

TEST_F(DosProgram, SaysInOneLineWhyNoDosProgramCanStart) {
    put(hm.quintrel_dir() + "/MK.COM", kMakeFile);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;
    };
    const std::string nowhere = hm.root() + "/no/dosbox";
    const Case cases[] = {
        {"no dosbox", [&] { machine().config.emulator_path = nowhere; }, "DOSBox is not installed"},
        {"no display", [] { ::unsetenv("SDL_VIDEODRIVER"); }, "DOS programs need a graphical display"},
        {"turned off", [&] { machine().config.emulator = "off"; }, "DOS programs are turned off in quintrel.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv keep_video("SDL_VIDEODRIVER", "dummy");
        machine().config.emulator = "dosbox";
        machine().config.emulator_path.clear();
        if (!dosbox_installed()) machine().config.emulator_path = "/bin/true";
        c.arrange();
        machine().console.cls();
        hm.host().host_programs_run.clear();
        run("MK");
        EXPECT_EQ(text_rows(), Lines{c.message});
        EXPECT_TRUE(hm.host().host_programs_run.empty());
        EXPECT_FALSE(exists("MADE.TXT"));
        EXPECT_EQ(cmd::dos_program_launch_problem(machine(), "C:CD\\QUINTREL", "MK.COM /X"), c.message);
    }
    // Batch files and host programs are never the emulator's business.
    machine().config.emulator = "off";
    make_executable("HOST.COM");
    write("JOB.BAT", "@ECHO x\r\n");
    for (const char* command : {"HOST", "JOB", "DIR", "NOSUCH.EXE"})
        EXPECT_EQ(cmd::dos_program_launch_problem(machine(), "C:CD\\QUINTREL", command), "") << command;
}

// What DOSBox is given, read while it "runs": every mapped drive under its
// own letter (the removable one as a floppy), the scratch drive, the
// user's configuration after Quintrel's, and the batch that starts the
// program in the current directory and records its exit code.
TEST_F(DosProgram, DosboxGetsTheDrivesTheDirectoryAndTheUsersConfigurationLast) {
    hm.host().really_run_host_programs = false;
    machine().config.emulator_path = "/bin/true";
    machine().config.emulator_conf = hm.root() + "/mine.conf";
    put(hm.quintrel_dir() + "/MK.COM", kMakeFile);
    std::string conf, batch;
    hm.host().while_child_runs = [&](const qt::HostCommand& c) {
        ASSERT_EQ(c.argv.size(), 5u);
        EXPECT_EQ(c.argv[0], "/bin/true");
        EXPECT_EQ(c.argv[1], "-conf");
        EXPECT_EQ(c.argv[3], "-conf");
        EXPECT_EQ(c.argv[4], hm.root() + "/mine.conf");
        conf = slurp(c.argv[2]);
        batch = slurp(fs::path(c.argv[2]).parent_path() / "RUN.BAT");
    };
    run("MK /X");
    EXPECT_NE(conf.find("MOUNT A \"" + machine().config.drive('A').host_directory + "\" -t floppy\n"), std::string::npos)
        << conf;
    for (char d : {'C', 'D'})
        EXPECT_NE(conf.find(std::string("MOUNT ") + d + " \"" + machine().config.drive(d).host_directory + "\"\n"),
                  std::string::npos)
            << conf;
    EXPECT_NE(conf.find("nosound=true"), std::string::npos);
    EXPECT_NE(conf.find("CALL Y:\\RUN.BAT\nEXIT\n"), std::string::npos) << conf;
    EXPECT_EQ(batch.rfind("@ECHO OFF\r\nC:\r\nCD \\QUINTREL\r\nCLS\r\nC:\\QUINTREL\\MK.COM /X\r\n", 0), 0u) << batch;
    EXPECT_NE(batch.find(":L3\r\nECHO 3 >Y:\\RC.TXT\r\n"), std::string::npos);
    // A DOSBox that ended without the program's code says so.
    EXPECT_EQ(text_rows(), Lines{"DOSBox ended before the DOS program did"});
}

TEST(DosSettings, EmulatorSettingsAreReadAndChecked) {
    struct Case {
        const char* line;
        std::string emulator, path;
        bool full_screen;
        bool problem;
    };
    const Case cases[] = {
        {"emulator = off", "off", "", false, false},
        {"emulator = DOSBox", "dosbox", "", false, false},
        {"emulator = wine", "dosbox", "", false, true},
        {"emulator_path = /bin/true", "dosbox", "/bin/true", false, false},
        {"emulator_path = bin/dosbox", "dosbox", "", false, true},
        {"emulator_path = /no/such/dosbox", "dosbox", "", false, true},
        {"emulator_conf = /no/such/dosbox.conf", "dosbox", "", false, true},
        {"emulator_screen = full", "dosbox", "", true, false},
        {"emulator_screen = huge", "dosbox", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const qt::Config config = qt::parse_config("/r", std::string("[system]\n") + c.line + "\n");
        EXPECT_EQ(config.emulator, c.emulator);
        EXPECT_EQ(config.emulator_path, c.path);
        EXPECT_EQ(config.emulator_full_screen, c.full_screen);
        ASSERT_EQ(config.problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_EQ(config.problems[0].rfind("quintrel.conf line 2: ", 0), 0u) << config.problems[0];
        }
    }
}

}  // namespace
