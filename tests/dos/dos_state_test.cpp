// The session's DOS drive and directory record: a change made by a program
// the caller started is in force for the caller once it returns, a record
// of another kind or a damaged one is never trusted, and in the session
// file the record sits beside the screen without touching it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "cmd_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/devices/error.h"
#include "platform/machine/headless.h"

namespace {

namespace fs = std::filesystem;

class DosState : public cmdtest::CmdFixture {
protected:
    dos::FileView& files() { return machine().files; }
    dos::DosStateRecord& record() { return machine().dos_state.record(); }
};

// The started program's own view of the session (its process) moves to
// D:\WORK and puts C: at its root.
void cd_as_a_child(qt::Machine& machine) {
    dos::FileView child(machine.config, machine.dos_state.record());
    child.change_directory("C:\\");
    child.set_current_drive('D');
    child.change_directory("\\WORK");
}

TEST_F(DosState, ACdMadeByAStartedProgramIsInForceForItsCallerAfterwards) {
    fs::create_directories(hm.drive_dir('D') + "/Work");
    write("QTFILES.EXE", "");  // a program of the system, not built here: a session child
    make_executable("TOOL.COM");
    struct Case {
        const char* line;
        const std::vector<qt::HostCommand>& started;
    };
    const Case cases[] = {{"QTFILES", hm.host().session_children_run}, {"TOOL", hm.host().host_programs_run}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        files().set_current_drive('C');
        files().change_directory("C:\\QUINTREL");
        files().change_directory("D:\\");
        hm.host().while_child_runs = [&](const qt::HostCommand&) { cd_as_a_child(machine()); };
        const std::size_t started_before = c.started.size();
        run(c.line);
        hm.host().while_child_runs = nullptr;
        ASSERT_EQ(c.started.size(), started_before + 1);
        EXPECT_EQ(files().current_path(), "D:\\WORK");
        EXPECT_EQ(files().current_directory('C'), "\\");
        // The caller's next change keeps what the child left on the other
        // drives.
        run("C:");
        EXPECT_EQ(files().current_path(), "C:\\");
        EXPECT_EQ(files().current_directory('D'), "\\WORK");
    }
}

// A caller that keeps its own record (qtcmd's line console) hands a copy to
// the program it starts, which opens a session of its own; the state the
// program leaves there is in force for the caller afterwards, and one it
// spoiled is not taken.
TEST_F(DosState, AProgramWithASessionOfItsOwnHandsItsChangeBack) {
    ASSERT_FALSE(machine().dos_state.in_session_file());
    fs::create_directories(hm.drive_dir('D') + "/Work");
    write("QTFILES.EXE", "");
    make_executable("TOOL.COM");
    const auto handed_fd = [](const qt::HostCommand& command) {
        const std::string prefix = std::string(dos::kDosStateHandoffVariable) + "=";
        for (const std::string& v : command.extra_environment)
            if (v.rfind(prefix, 0) == 0) return std::stoi(v.substr(prefix.size()));
        return -1;
    };
    struct Case {
        const char* line;
        bool spoiled;
        const char* after;
    };
    for (const Case& c : {Case{"QTFILES", false, "D:\\WORK"}, Case{"TOOL", false, "D:\\WORK"},
                          Case{"QTFILES", true, "C:\\QUINTREL"}}) {
        SCOPED_TRACE(c.line);
        files().set_current_drive('C');
        files().change_directory("C:\\QUINTREL");
        files().change_directory("D:\\");
        int seen_fd = -1;
        hm.host().while_child_runs = [&](const qt::HostCommand& command) {
            seen_fd = handed_fd(command);
            ASSERT_GE(seen_fd, 0);
            dos::DosStateRecord record{};
            ASSERT_TRUE(dos::read_dos_state_handoff(seen_fd, record));
            std::optional<dos::DosState> state = dos::read_dos_state(record);
            ASSERT_TRUE(state);
            EXPECT_EQ(state->drive, 'C');
            EXPECT_EQ(state->directories[2], "\\QUINTREL");
            state->drive = 'D';
            state->directories[3] = "\\WORK";
            dos::write_dos_state(record, *state);
            if (c.spoiled) record.magic = 0;
            ASSERT_TRUE(dos::write_dos_state_handoff(seen_fd, record));
        };
        run(c.line);
        hm.host().while_child_runs = nullptr;
        EXPECT_GE(seen_fd, 0);
        EXPECT_EQ(files().current_path(), c.after);
        // The handed file is closed once the program has returned.
        if (seen_fd >= 0) {
            EXPECT_EQ(::fcntl(seen_fd, F_GETFD), -1);
        }
    }
}

TEST_F(DosState, AForeignOrDamagedRecordIsIgnoredAndRewritten) {
    fs::create_directories(hm.drive_dir('D') + "/Work");
    using Damage = std::function<void(dos::DosStateRecord&)>;
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"another magic", [](dos::DosStateRecord& r) { r.magic = 0x12345678; }},
        {"another version", [](dos::DosStateRecord& r) { r.version = dos::kDosStateVersion + 1; }},
        {"zeros", [](dos::DosStateRecord& r) { std::memset(&r, 0, sizeof r); }},
        {"no such drive", [](dos::DosStateRecord& r) { r.current_drive = 'Z'; }},
        {"a directory without its end", [](dos::DosStateRecord& r) { std::memset(r.directories[3], 'A', sizeof r.directories[3]); }},
        {"a directory not from the root", [](dos::DosStateRecord& r) { std::strcpy(r.directories[3], "WORK"); }},
        {"a directory that climbs", [](dos::DosStateRecord& r) { std::strcpy(r.directories[3], "\\..\\..\\ETC"); }},
        {"a host path", [](dos::DosStateRecord& r) { std::strcpy(r.directories[3], "\\WORK/../../ETC"); }},
        {"an empty name", [](dos::DosStateRecord& r) { std::strcpy(r.directories[3], "\\WORK\\\\X"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files().change_directory("D:\\WORK");
        files().set_current_drive('D');
        c.damage(record());
        // A program that starts on it begins on the home drive with every
        // drive at its root, and leaves a sound record.
        dos::FileView starting(machine().config, record());
        EXPECT_EQ(starting.current_path(), "C:\\");
        EXPECT_EQ(starting.current_directory('D'), "\\");
        auto rewritten = dos::read_dos_state(record());
        ASSERT_TRUE(rewritten.has_value());
        EXPECT_EQ(rewritten->drive, 'C');
        // A caller that finds it on a child's return keeps its own state.
        c.damage(record());
        files().reload_state();
        EXPECT_EQ(files().current_path(), "D:\\WORK");
        rewritten = dos::read_dos_state(record());
        ASSERT_TRUE(rewritten.has_value());
        EXPECT_EQ(rewritten->drive, 'D');
        EXPECT_EQ(rewritten->directories[3], "\\WORK");
    }
}

TEST_F(DosState, ADirectoryTooDeepForTheRecordIsNotMadeCurrent) {
    std::string rel;
    while (rel.size() < dos::kDosDirectoryBytes) rel += "/ABCDEFGH.IJK";
    fs::create_directories(hm.drive_dir('D') + rel);
    std::string dos_path = "D:" + rel;
    for (char& ch : dos_path)
        if (ch == '/') ch = '\\';
    try {
        files().change_directory(dos_path);
        ADD_FAILURE() << "no error";
    } catch (const qt::BasicError& e) {
        EXPECT_EQ(e.number(), qt::err::kPathNotFound);
    }
    EXPECT_EQ(files().current_directory('D'), "\\");
    // One level less fits.
    files().change_directory(dos_path.substr(0, dos_path.rfind('\\')));
    EXPECT_EQ(files().current_directory('D').size(), dos_path.rfind('\\') - 2);
}

// Two machines on one session file, as the owner and a program that joined
// it in a process of its own.
TEST(DosStateInTheSessionFile, SitsAfterTheScreenAndIsSharedThroughTheFile) {
    qt::HeadlessMachine drives;  // for its drive directories
    char pattern[] = "/tmp/qt-session-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string path = pattern;
    const qt::Config& config = drives.machine().config;
    fs::create_directories(drives.drive_dir('D') + "/Work");
    {
        qt::HeadlessHost owner_host, child_host;
        qt::Machine owner(config, owner_host, qt::VideoMemory::open_shared(path),
                          std::make_unique<qt::RecordingSpeaker>(), std::make_unique<qt::ScriptedPrinter>());
        EXPECT_EQ(owner.files.current_path(), "C:\\");
        owner.files.change_directory("C:\\QUINTREL");
        owner.console.print_at(1, 1, "screen");
        qt::Machine child(config, child_host, qt::VideoMemory::open_shared(path),
                          std::make_unique<qt::RecordingSpeaker>(), std::make_unique<qt::ScriptedPrinter>());
        EXPECT_EQ(child.files.current_path(), "C:\\QUINTREL");
        EXPECT_EQ(child.video.row_text(1).substr(0, 6), "screen");
        child.files.set_current_drive('D');
        child.files.change_directory("WORK");
        child.console.cls();
        owner.files.reload_state();
        EXPECT_EQ(owner.files.current_path(), "D:\\WORK");
        EXPECT_EQ(owner.video.row_text(1).substr(0, 6), "      ");
        EXPECT_EQ(fs::file_size(path), dos::kDosStateOffset + sizeof(dos::DosStateRecord));
    }
    fs::remove(path);
}

}  // namespace
