// Programs: the lookup order (as given, .COM, .EXE, .BAT, then the host
// PATH), the programs of the system in-process or as session children,
// host executables started with an argument vector in the host directory
// of the current DOS directory, errorlevels, and what cannot run.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "cmd_fixture.h"
#include "platform/devices/error.h"

namespace {

using Lines = std::vector<std::string>;
using Kind = cmd::FoundProgram::Kind;

// The constructor sets a hook on the headless host that notes, at each child start, which files
// stand behind the child's standard input and output. It has to look while the child runs: a
// pipe's temporary file is gone once the line has finished. A test calls run() first and reads
// handed afterwards.
class External : public cmdtest::CmdFixture {
protected:
    // The host files a host program gets as its standard input and output,
    // looked at while it runs: behind the descriptors it is handed, or the
    // paths it is given.
    struct Handed {
        // Empty when the child was given neither a descriptor nor a path for that stream, "?" when
        // the descriptor's link could not be read.
        std::string in, out;
    };
    // In order of starting, so a test that runs two lines finds the second child's files at index
    // 1.
    std::vector<Handed> handed;
    External() {
        hm.host().while_child_runs = [this](const qt::HostCommand& c) {
            handed.push_back({behind(c.stdin_fd, c.stdin_path), behind(c.stdout_fd, c.stdout_path)});
        };
    }
    // A descriptor of 0 or more wins over the path; a negative one means that none was handed
    // over, and the path is returned as it stands, empty or not.
    static std::string behind(int fd, const std::string& path) {
        if (fd < 0) return path;
        char target[PATH_MAX];
        // readlink writes no terminating zero, so the string has to be built from the returned
        // length.
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
        return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
    }
};

// TOOL exists with all three extensions, so a bare "tool" shows that .COM comes first, while ONLY
// can be found just as a batch file. The host file "qthelp" matches the typed QTHELP without any
// extension, yet the lookup has to pass over it and reach QTHELP.EXE.
TEST_F(External, LookupOrderInTheCurrentDirectory) {
    make_executable("TOOL.COM");
    make_executable("TOOL.EXE");
    write("TOOL.BAT", "@ECHO x\r\n");
    write("ONLY.BAT", "@ECHO x\r\n");
    write("QTHELP.EXE", "");
    write("qthelp", "the manual, not a program");
    struct Case {
        std::string typed, dos_name;
        Kind kind;
    };
    const Case cases[] = {
        {"tool", "TOOL.COM", Kind::HostProgram},      {"TOOL.EXE", "TOOL.EXE", Kind::HostProgram},
        {"tool.bat", "TOOL.BAT", Kind::Batch},        {"ONLY", "ONLY.BAT", Kind::Batch},
        {"QTHELP", "QTHELP.EXE", Kind::SystemProgram}, {"C:\\QUINTREL\\TOOL", "TOOL.COM", Kind::HostProgram},
        {"..\\QUINTREL\\ONLY", "ONLY.BAT", Kind::Batch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto found = cmd::find_program(machine(), c.typed);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->dos_name, c.dos_name);
        EXPECT_EQ(found->kind, c.kind);
    }
    EXPECT_FALSE(cmd::find_program(machine(), "NOSUCH").has_value());
    // The TOOL files are in C:\QUINTREL. A typed drive ties the lookup to that drive, so D:TOOL
    // must not fall back to them.
    EXPECT_FALSE(cmd::find_program(machine(), "D:TOOL").has_value());
}

// Each of the five lines fails for its own reason: a program name on a file that holds plain text,
// a file that is no program, a directory, a missing file and a missing drive. The expected screen
// is a list of five equal strings, so one message per line and nothing else may appear.
TEST_F(External, WhatCannotRunIsABadCommand) {
    write("DATA.EXE", "not executable");
    write("NOTES.TXT", "text");
    std::filesystem::create_directories(hm.quintrel_dir() + "/SUBDIR");
    for (const char* line : {"DATA", "NOTES.TXT", "SUBDIR", "NOSUCH.EXE", "Q:PROG"}) run(line);
    EXPECT_EQ(text_rows(), Lines(5, "Bad command or file name"));
    EXPECT_TRUE(hm.host().host_programs_run.empty());
}

// Blanks split the arguments and double quotes hold words together, but shell characters have no
// meaning: "$(touch X)" arrives as the two arguments "$(touch" and "X)". The redirection is taken
// out of the line and does not reach the program.
TEST_F(External, HostProgramGetsAnArgumentVectorAndTheHostDirectory) {
    make_executable("TOOL.COM");
    std::filesystem::create_directories(hm.drive_dir('D') + "/Work");
    run("D:");
    run("CD \\WORK");
    // The headless host hands back this number as the program's exit code, and run() must return
    // it as the errorlevel.
    hm.host().host_program_exit_code = 7;
    const int level = run("C:\\QUINTREL\\TOOL a;b $(touch X) \"two words\" `id` > OUT.TXT");
    EXPECT_EQ(level, 7);
    ASSERT_EQ(hm.host().host_programs_run.size(), 1u);
    const qt::HostCommand& c = hm.host().host_programs_run[0];
    EXPECT_EQ(c.argv, (Lines{hm.quintrel_dir() + "/TOOL.COM", "a;b", "$(touch", "X)", "two words", "`id`"}));
    // The program lies on C:, but it starts in the current directory of D:, spelled as on the host
    // ("Work", not "WORK").
    EXPECT_EQ(c.working_directory, hm.drive_dir('D') + "/Work");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].out, hm.drive_dir('D') + "/Work/OUT.TXT");
    EXPECT_EQ(handed[0].in, "");
}

TEST_F(External, HostProgramGetsTheFilesBehindPipesAndRedirections) {
    make_executable("TOOL.COM");
    write("IN.TXT", "x\r\n");
    run("TOOL < IN.TXT > NUL");
    run("VER | TOOL");
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].in, hm.quintrel_dir() + "/IN.TXT");
    EXPECT_EQ(handed[0].out, "/dev/null");
    // The left side of a pipe goes into a temporary file in the root of C:, which the right side
    // reads as its input. Its name is known just from what the hook saw, and the file must be gone
    // when the line is done.
    const std::string piped = handed[1].in;
    EXPECT_EQ(std::filesystem::path(piped).parent_path(), hm.drive_dir('C'));
    EXPECT_EQ(handed[1].out, "");
    EXPECT_FALSE(std::filesystem::exists(piped));
}

// The script writes each argument in brackets on a line of its own, so the file shows exactly
// where the command line was split. A shell in between would run the touch and create PWNED, and
// would end the command at the semicolon.
TEST_F(External, HostProgramReallyRunsWithoutAShell) {
    make_executable("ARGS.COM", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > args.txt\nexit 3\n");
    hm.host().really_run_host_programs = true;
    EXPECT_EQ(run("ARGS $(touch PWNED) ;rm -rf x"), 3);
    EXPECT_EQ(read("args.txt"), "[$(touch]\n[PWNED)]\n[;rm]\n[-rf]\n[x]\n");
    EXPECT_FALSE(exists("PWNED"));
}

TEST_F(External, PlainHostCommandsAreFoundOnTheHostPath) {
    const std::string bin = hm.root() + "/bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/hosttool") << "#!/bin/sh\n";
    ::chmod((bin + "/hosttool").c_str(), 0755);
    std::ofstream(bin + "/plainfile") << "x";
    const char* old = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("PATH", (bin + ":").c_str(), 1);
    // All three lookups run under the changed PATH and are checked after it is restored, since a
    // failing ASSERT leaves the test at once and would pass the changed PATH on to later tests.
    auto found = cmd::find_program(machine(), "HOSTTOOL");
    auto plain = cmd::find_program(machine(), "plainfile");
    // With a drive typed in front, the host PATH is not searched, even though hosttool is there.
    auto with_path = cmd::find_program(machine(), "C:hosttool");
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->host_path, bin + "/hosttool");
    EXPECT_EQ(found->kind, Kind::HostProgram);
    EXPECT_FALSE(plain.has_value());
    EXPECT_FALSE(with_path.has_value());
}

// The names of DOS's own commands mean those commands: a host program of
// the same name (GNU sort, link) is never run in their place.
TEST_F(External, DosCommandNamesNeverReachAHostProgram) {
    const std::string bin = hm.root() + "/bin";
    std::filesystem::create_directories(bin);
    for (const char* name : {"sort", "link", "join", "hosttool"}) {
        std::ofstream(bin + "/" + name) << "#!/bin/sh\n";
        ::chmod((bin + "/" + name).c_str(), 0755);
    }
    // An executable in the current DOS directory under a DOS command's name is refused just like
    // one on the PATH.
    make_executable("XCOPY");
    write("TREE.BAT", "@ECHO tree of mine\r\n");
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", bin.c_str(), 1);
    for (const char* name : {"SORT", "sort", "LINK", "JOIN", "XCOPY"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cmd::find_program(machine(), name).has_value());
    }
    // This shows that the test's PATH is in force, so the refusals above come from the names and
    // not from a failed search.
    EXPECT_TRUE(cmd::find_program(machine(), "hosttool").has_value());
    EXPECT_TRUE(cmd::find_program(machine(), "TREE").has_value());  // a batch file of the user's
    run("LINK A B");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(hm.host().host_programs_run.empty());
    EXPECT_TRUE(hm.screen_contains("Bad command or file name"));
}

// No QTHELP.EXE is written here: the registration alone makes the name runnable, with or without
// its extension and in either case. What the handler returns becomes the errorlevel.
TEST_F(External, SystemProgramRunsInProcessOnTheHeadlessMachine) {
    int runs = 0;
    machine().register_program("QTHELP.EXE", [&](qt::Machine&) {
        ++runs;
        return 2;
    });
    EXPECT_EQ(run("QTHELP"), 2);
    EXPECT_EQ(run("qthelp.exe"), 2);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(hm.host().session_children_run.empty());
}

// With the file present but no handler registered, the same name starts a child on the session. An
// empty file will do, as the headless host records the start in session_children_run.
TEST_F(External, SystemProgramNotRegisteredRunsAsASessionChild) {
    write("QTHELP.EXE", "");
    run("QTHELP");
    ASSERT_EQ(hm.host().session_children_run.size(), 1u);
    EXPECT_EQ(hm.host().session_children_run[0].argv, Lines{hm.quintrel_dir() + "/QTHELP.EXE"});
    EXPECT_EQ(hm.host().session_children_run[0].working_directory, hm.quintrel_dir());
    EXPECT_TRUE(hm.host().host_programs_run.empty());
}

// The two books are programs of the system too: they share the session's
// screen like the other four.
TEST_F(External, BookNotRegisteredRunsAsASessionChild) {
    write("ROSTAVO.EXE", "");
    run("ROSTAVO");
    ASSERT_EQ(hm.host().session_children_run.size(), 1u);
    EXPECT_EQ(hm.host().session_children_run[0].argv, Lines{hm.quintrel_dir() + "/ROSTAVO.EXE"});
    EXPECT_EQ(hm.host().session_children_run[0].working_directory, hm.quintrel_dir());
    EXPECT_TRUE(hm.host().host_programs_run.empty());
}

// run_in_place does not run the program: it notes it for take_in_place to collect. A name that is
// neither registered nor on the disk raises the error in the call itself, before anything is noted
// for later.
TEST_F(External, RunInPlaceFindsTheProgramOrRaisesFileNotFound) {
    machine().register_program("QTMENU.EXE", [](qt::Machine&) { return 0; });
    machine().run_in_place("QTMENU.EXE");
    auto next = machine().take_in_place();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->dos_name, "QTMENU.EXE");
    try {
        machine().run_in_place("ZEPHRIN.EXE");
        FAIL() << "no error raised";
    } catch (const qt::BasicError& e) {
        EXPECT_EQ(e.number(), qt::err::kFileNotFound);
    }
}

}  // namespace
