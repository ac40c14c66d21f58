// The printer sinks and their faults, and the configuration file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/config.h"
#include "platform/devices/devices.h"
#include "platform/devices/error.h"

namespace {

// The fault is armed for after two prints. The status must already differ from ready once those
// two are done, before the third print raises the error, so a caller that asks first can avoid the
// error.
TEST(ScriptedPrinter, RaisesTheScriptedFaultAfterTheGivenPrints) {
    struct Case {
        qt::PrinterFault fault;
        int error;
    } cases[] = {{qt::PrinterFault::OutOfPaper, qt::err::kOutOfPaper},
                 {qt::PrinterFault::DeviceFault, qt::err::kDeviceFault},
                 {qt::PrinterFault::Timeout, qt::err::kDeviceTimeout},
                 {qt::PrinterFault::Unavailable, qt::err::kDeviceUnavailable}};
    for (const Case& c : cases) {
        qt::ScriptedPrinter printer;
        printer.fail_after(2, c.fault);
        EXPECT_EQ(printer.status(), qt::kLptReady);
        // The second argument ends the line: "one" goes to lines at once, while "two" is held in
        // pending until a print ends its line.
        printer.print("one", true);
        printer.print("two", false);
        EXPECT_NE(printer.status(), qt::kLptReady);
        try {
            printer.print("three", true);
            // Reached only when the third print raises nothing; FAIL also leaves the test, so the
            // remaining faults are not tried.
            FAIL();
        } catch (const qt::BasicError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_NE(printer.status(), qt::kLptReady);
        // The failed print must leave no trace: "three" is neither joined to the pending "two" nor
        // added as a line.
        EXPECT_EQ(printer.lines, std::vector<std::string>{"one"});
        EXPECT_EQ(printer.pending, "two");
    }
}

TEST(FilePrinter, AppendsLinesWithCrLf) {
    // The process id in the name keeps test programs running at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("qt-prn-" + std::to_string(::getpid()));
    auto printer = qt::make_file_printer(path.string());
    EXPECT_EQ(printer->status(), qt::kLptReady);
    printer->print("\x12" "Hello", true);
    printer->print("World", true);
    // The printer is still open here, so the text must have reached the file by the time print
    // returns. Binary mode keeps the CR LF pairs as they were written.
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "\x12Hello\r\nWorld\r\n");
    std::filesystem::remove(path);
}

// A write the device refuses is a device fault even though the stream
// accepted the text into its buffer; a file that cannot be opened at all is
// a printer that is not there.
TEST(FilePrinter, FailedWritesAreDeviceFaults) {
    // Linux's /dev/full opens normally and fails each write with "no space left", which separates
    // a refused write from a failed open.
    struct Case {
        const char* path;
        int error;
    } cases[] = {{"/dev/full", qt::err::kDeviceFault},
                 {"/nonexistent-quintrel-dir/PRN.TXT", qt::err::kDeviceUnavailable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Made outside the try block: a path that cannot be opened must not raise here, only at
        // the first print.
        auto printer = qt::make_file_printer(c.path);
        try {
            printer->print("Hello", true);
            ADD_FAILURE() << "the print counted as done";
        } catch (const qt::BasicError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

// A printer file that reaches the file size limit: the write fails (the
// program is not ended by the limit's signal) and is a device fault.
TEST(FilePrinter, TheFileSizeLimitIsADeviceFault) {
    auto path = std::filesystem::temp_directory_path() / ("qt-prn-limit-" + std::to_string(::getpid()));
    // Seven bytes are already in the file and the limit below is ten. "Hello" with CR LF needs
    // seven more, so only three would fit and the print cannot complete. The temporary stream
    // closes at the end of the statement, so the bytes are in the file before the limit is set.
    std::ofstream(path, std::ios::binary) << "1234567";
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    limited.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    auto printer = qt::make_file_printer(path.string());
    // The error number is kept and compared only after the limit is restored, because the limit
    // holds for each file the process writes, not just the printer's. It stays 0 if the print
    // raises nothing.
    int error = 0;
    try {
        printer->print("Hello", true);
    } catch (const qt::BasicError& e) {
        error = e.number();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(error, qt::err::kDeviceFault);
    std::filesystem::remove(path);
}

// The audio speaker where the login has no sound server (no XDG_RUNTIME_DIR,
// no PULSE_SERVER: ssh, cron, CI): making it and sounding a tone start no
// server and leave no runtime directory (pulse-XXXX in the temporary
// directory) and nothing in the home directory.
TEST(AudioSpeaker, WithoutASoundServerLeavesNothingBehind) {
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char pattern[] = "/tmp/qt-speaker-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string scratch = pattern;
    fs::create_directories(scratch + "/tmp");
    fs::create_directories(scratch + "/home");
    // An absent value means the variable was not set, which differs from set but empty; restoring
    // must unset it in the first case.
    struct SavedEnv {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<SavedEnv> saved;
    for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_SERVER", "TMPDIR", "HOME"}) {
        const char* value = std::getenv(name);
        // The value is copied into a string because the pointer from getenv may no longer hold
        // after the setenv and unsetenv calls below.
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("PULSE_SERVER");
    ::setenv("TMPDIR", (scratch + "/tmp").c_str(), 1);
    ::setenv("HOME", (scratch + "/home").c_str(), 1);
    {
        // The speaker lives in its own block so that it is destroyed while the scratch environment
        // is still in force; whatever its closing does is then covered by the checks too.
        auto speaker = qt::make_speaker(qt::SoundOutput::Audio);
        speaker->tone({0, 1});  // a rest: nothing reaches the terminal's bell
    }
    for (const SavedEnv& e : saved) {
        if (e.value) ::setenv(e.name, e.value->c_str(), 1);
        else ::unsetenv(e.name);
    }
    // The text after << is evaluated only when the check fails, so the iterator is dereferenced
    // only when the directory has an entry to name.
    EXPECT_TRUE(fs::is_empty(scratch + "/tmp")) << fs::directory_iterator(scratch + "/tmp")->path();
    EXPECT_TRUE(fs::is_empty(scratch + "/home")) << fs::recursive_directory_iterator(scratch + "/home")->path();
    fs::remove_all(scratch);
}

// The sound server's client is loaded at the first tone, every function
// the speaker calls found in it.
TEST(AudioSpeaker, TheSoundLibraryLoadsWithItsFunctions) {
#ifdef QUINTREL_HAVE_PULSE
    EXPECT_EQ(qt::audio_library_problem(), "");
#else
    GTEST_SKIP() << "built without the sound server's client";
#endif
}

TEST(Config, ParsesDrivesAndSettings) {
    // The text mixes spaced and unspaced equal signs, and a drive with and without the removable
    // flag.
    qt::Config c = qt::parse_config("/root/q", "[drives]\nA = /x/a, removable\nC=/x/c\n[system]\nsound = off\n"
                                               "machine = PC\nmouse = off\n[timing]\npass_step_us = 1000\n");
    // Drive letters are looked up without regard to case: 'a' and 'A' give the same drive.
    EXPECT_EQ(c.drive('a').host_directory, "/x/a");
    EXPECT_TRUE(c.drive('A').removable);
    EXPECT_FALSE(c.drive('C').removable);
    // A drive the text does not list can still be asked for; its empty directory shows that it is
    // not set up.
    EXPECT_TRUE(c.drive('E').host_directory.empty());
    EXPECT_EQ(c.sound, qt::SoundOutput::Off);
    EXPECT_EQ(c.machine_class, qt::MachineClass::PC);
    EXPECT_FALSE(c.mouse);
    EXPECT_EQ(c.timing.pass_step.count(), 1000);
    // The text names no printer file, so the path is derived from the root directory passed in.
    EXPECT_EQ(c.printer_file, "/root/q/PRN.TXT");
}

TEST(Config, UnknownKeysAndValuesAreNamedWithTheirLineAndTheDefaultKept) {
    const qt::Config c = qt::parse_config("/root/q",
                                          "[system]\n"              // 1
                                          "sound = loud\n"          // 2
                                          "colour = blue\n"         // 3
                                          "machine = PC\n"          // 4
                                          "[timing]\n"              // 5
                                          "pass_step_us = fast\n"   // 6
                                          "[drives]\n"              // 7
                                          "A = /x/a, removeable\n"  // 8
                                          "Q = /x/q\n"              // 9
                                          "[extra]\n"               // 10
                                          "stray line\n");          // 11
    // Messages come in the order of the lines. The drive letter is reported in lower case although
    // the text has "Q".
    const std::vector<std::string> expected = {
        "quintrel.conf line 2: unknown value \"loud\" for sound; the default is used",
        "quintrel.conf line 3: unknown key \"colour\" in [system]; the default is used",
        "quintrel.conf line 6: unknown value \"fast\" for pass_step_us; the default is used",
        "quintrel.conf line 8: unknown drive flag \"removeable\"; the default is used",
        "quintrel.conf line 9: unknown drive \"q\"; the default is used",
        "quintrel.conf line 10: unknown section [extra]; the default is used",
        "quintrel.conf line 11: \"stray line\" is not a setting; the default is used",
    };
    // Comparing the whole list also catches an extra message or a changed order.
    EXPECT_EQ(c.problems, expected);
    EXPECT_EQ(c.sound, qt::SoundOutput::Audio);
    EXPECT_EQ(c.machine_class, qt::MachineClass::PC);
    EXPECT_EQ(c.timing.pass_step.count(), qt::Timing{}.pass_step.count());
    // A misspelt flag discards the whole drive line, not just the flag, so the drive keeps no
    // directory.
    EXPECT_TRUE(c.drive('A').host_directory.empty());
    // The default text must pass its own parser without a message, so a change to the accepted
    // keys has to be made in both.
    EXPECT_TRUE(qt::parse_config("/root/q", qt::default_config_text("/root/q")).problems.empty());
}

// The root does not exist yet, so the load has to create it along with the configuration file and
// the drive directories.
TEST(Config, FirstLoadWritesTheDefaultLayout) {
    auto root = std::filesystem::temp_directory_path() / ("qt-conf-" + std::to_string(::getpid()));
    qt::Config c = qt::load_config(root.string());
    EXPECT_TRUE(std::filesystem::exists(root / "quintrel.conf"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "drives/A"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "drives/C/QUINTREL"));
    EXPECT_TRUE(c.drive('A').removable);
    EXPECT_EQ(c.home_drive, 'C');
    EXPECT_FALSE(c.drive('D').host_directory.empty());
    std::filesystem::remove_all(root);
}

}  // namespace
