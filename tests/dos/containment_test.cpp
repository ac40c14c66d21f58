// Every command that reads or writes files, run over links that lead out
// of every drive into a scratch directory: nothing there is read, written,
// made, emptied or touched, whichever argument or redirection the link is.
// And no command makes a host file under a device's name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "cmd_fixture.h"
#include "platform/dos/file_view.h"
#include "platform/devices/error.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr const char* kSecret = "outside-secret";

class Containment : public cmdtest::CmdFixture {
protected:
    std::string outside;
    Containment() {
        outside = hm.root() + "/outside";
        fs::create_directories(outside + "/sub");
        std::ofstream(outside + "/secret.txt") << kSecret << "\r\n";
        std::ofstream(outside + "/sub/inner.txt") << kSecret << " inner\r\n";
        std::ofstream(outside + "/run.bat") << "ECHO " << kSecret << "\r\n";
        ::chmod((outside + "/secret.txt").c_str(), 0644);
        // An old time, so that a touch through a link would show.
        fs::last_write_time(outside + "/secret.txt", fs::file_time_type::clock::now() - std::chrono::hours(48));
        const std::string c = hm.quintrel_dir();
        fs::create_symlink(outside + "/secret.txt", c + "/LINK.TXT");
        fs::create_symlink(outside + "/sub", c + "/LINKDIR");
        fs::create_symlink(outside + "/run.bat", c + "/LINK.BAT");
        // A link to a file that is not there yet: writing through it would
        // make the file outside.
        fs::create_symlink(outside + "/made.txt", c + "/DANGLE.TXT");
        write("SAME.TXT", std::string(kSecret).substr(0, 3) + "\r\n");
        snapshot = outside_tree();
    }

    // Every file and directory outside with its bytes, mode and time.
    std::map<std::string, std::string> outside_tree() const {
        std::map<std::string, std::string> tree;
        for (const auto& e : fs::recursive_directory_iterator(outside)) {
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtim.tv_sec) + " ";
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                what.append(std::istreambuf_iterator<char>(in), {});
            }
            tree[e.path().string()] = what;
        }
        return tree;
    }
    // True when the secret is in a file of a drive (a copy of it) or on the screen.
    bool secret_leaked() const {
        for (const char drive : {'A', 'C', 'D'}) {
            if (!fs::exists(hm.drive_dir(drive))) continue;
            for (const auto& e : fs::recursive_directory_iterator(hm.drive_dir(drive))) {
                if (fs::is_symlink(e.path()) || !e.is_regular_file()) continue;
                std::ifstream in(e.path(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), {});
                if (bytes.find(kSecret) != std::string::npos) return true;
            }
        }
        return hm.screen_dump().find(kSecret) != std::string::npos;
    }

    std::map<std::string, std::string> snapshot;
};

TEST_F(Containment, NoCommandReadsOrWritesThroughALinkOutOfTheDrives) {
    fs::create_directories(hm.quintrel_dir() + "/X");
    struct Case {
        std::string line;
        std::string keys = {};
    };
    const Case cases[] = {
        {"TYPE LINK.TXT"},
        {"TYPE LINKDIR\\INNER.TXT"},
        {"COPY LINK.TXT C1.TXT"},
        {"COPY LINK.TXT+SAME.TXT C2.TXT"},
        {"COPY SAME.TXT+LINK.TXT C3.TXT"},
        {"COPY LINK.TXT CON"},
        {"COPY LINK.TXT PRN"},
        {"COPY LINKDIR\\*.* X"},
        {"COPY SAME.TXT LINK.TXT"},
        {"COPY SAME.TXT LINKDIR"},
        {"COPY /B LINK.TXT+,,"},
        {"COPY CON LINK.TXT", "typed\x1a"},
        {"COPY NUL LINK.TXT"},
        {"XCOPY LINK.TXT X\\"},
        {"XCOPY LINKDIR X\\"},
        {"XCOPY LINKDIR\\INNER.TXT X\\"},
        {"XCOPY SAME.TXT LINK.TXT"},
        {"XCOPY SAME.TXT LINKDIR\\"},
        {"XCOPY *.* D:\\XC\\ /S"},
        {"COMP LINK.TXT SAME.TXT"},
        {"COMP SAME.TXT LINK.TXT"},
        {"COMP LINK*.TXT X"},
        {"FIND \"o\" LINK.TXT"},
        {"FIND \"o\" LINKDIR\\INNER.TXT"},
        {"FIND \"o\" < LINK.TXT"},
        {"SORT < LINK.TXT"},
        {"MORE < LINK.TXT"},
        {"SORT < LINKDIR\\INNER.TXT > SORTED.TXT"},
        {"ECHO x > LINK.TXT"},
        {"ECHO x >> LINK.TXT"},
        {"ECHO x > DANGLE.TXT"},
        {"ECHO x >> DANGLE.TXT"},
        {"ECHO x > LINKDIR\\NEW.TXT"},
        {"TYPE SAME.TXT | SORT > LINK.TXT"},
        {"ATTRIB +R LINK.TXT"},
        {"ATTRIB -A LINK.TXT"},
        {"ATTRIB LINKDIR\\*.*"},
        {"REN LINKDIR\\INNER.TXT GONE.TXT"},
        {"DEL LINKDIR\\INNER.TXT"},
        {"DEL LINKDIR", "Y\r"},
        {"MD LINKDIR\\NEW"},
        {"RD LINKDIR"},
        {"CD LINKDIR"},
        {"DIR LINKDIR"},
        {"TREE LINKDIR /F"},
        {"TREE C:\\ /F"},
        {"CHKDSK LINK.TXT"},
        {"CHKDSK C:\\QUINTREL\\LINKDIR\\*.*"},
        {"BACKUP C:\\QUINTREL\\*.* A:", " "},
        {"BACKUP C:\\QUINTREL\\LINKDIR\\*.* A:", " "},
        {"LINK"},
        {"LINK.BAT"},
        {"CALL LINK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        machine().console.cls();
        if (!c.keys.empty()) type(c.keys);
        run(c.line);
        EXPECT_FALSE(secret_leaked()) << hm.screen_dump();
        EXPECT_EQ(outside_tree(), snapshot);
        EXPECT_FALSE(fs::exists(outside + "/made.txt"));
        ASSERT_TRUE(fs::is_symlink(hm.quintrel_dir() + "/LINK.TXT"));
    }
}

TEST_F(Containment, TheFirstFileOfCompIsRefusedAsTheSecondIs) {
    for (const char* line : {"COMP LINK.TXT SAME.TXT", "COMP SAME.TXT LINK.TXT"}) {
        SCOPED_TRACE(line);
        machine().console.cls();
        run(line);
        const Lines rows = text_rows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Access denied"), rows.end()) << hm.screen_dump();
        EXPECT_EQ(std::find(rows.begin(), rows.end(), "Files are different sizes"), rows.end());
    }
}

TEST_F(Containment, ALinkPutInPlaceAfterTheNameWasResolvedIsRefusedWhenOpened) {
    // The view resolved REAL.TXT as a file of the drive; the host then
    // puts a link out in its place before the command opens it.
    write("REAL.TXT", "inside\r\n");
    const dos::Result<dos::ResolvedPath> resolved = machine().files.try_resolve("REAL.TXT");
    ASSERT_TRUE(resolved && !resolved->outside_link);
    fs::remove(hm.quintrel_dir() + "/REAL.TXT");
    fs::create_symlink(outside + "/secret.txt", hm.quintrel_dir() + "/REAL.TXT");
    const dos::Result<std::vector<dos::DirEntry>> listed = machine().files.try_list("C:\\QUINTREL", "REAL.TXT");
    ASSERT_TRUE(listed && listed->size() == 1);
    dos::DirEntry stale = listed->front();
    stale.outside_link = false;  // as a listing made before the swap saw it
    EXPECT_EQ(machine().files.try_open_read('C', stale).error_number(), qt::err::kPermissionDenied);
    EXPECT_EQ(machine().files.try_open_host_file('C', resolved->host_path).error_number(), qt::err::kPermissionDenied);
    EXPECT_EQ(machine().files.try_open_read("REAL.TXT").error_number(), qt::err::kPermissionDenied);
    // A drive that lets its links lead out reads it.
    machine().config.drives[2].follow_links = true;
    EXPECT_TRUE(machine().files.try_open_read('C', stale).ok());
}

TEST_F(Containment, ALinkInsideTheDrivesIsReadAndWrittenAsItsTarget) {
    std::ofstream(hm.drive_dir('D') + "/on_d.txt") << "on D\r\n";
    fs::create_symlink(hm.drive_dir('D') + "/on_d.txt", hm.quintrel_dir() + "/TOD.TXT");
    for (const char* line : {"COMP TOD.TXT D:\\ON_D.TXT", "TYPE TOD.TXT", "FIND \"D\" TOD.TXT", "COPY TOD.TXT C.TXT"}) {
        SCOPED_TRACE(line);
        machine().console.cls();
        run(line);
        const std::string screen = hm.screen_dump();
        EXPECT_EQ(screen.find("Access denied"), std::string::npos) << screen;
    }
    EXPECT_EQ(read("C.TXT"), "on D\r\n");
    run("ECHO more>> TOD.TXT");
    EXPECT_EQ(hm.read_file(hm.drive_dir('D') + "/on_d.txt"), "on D\r\nmore\r\n");
}

// A name typed as a command finds its program without opening anything
// but a regular file: a FIFO at a program's name, in the drive or at the
// end of a link out, is never opened. A program reached through a link out
// of the drives still runs (the system's own in \QUINTREL are such links).
TEST_F(Containment, AProgramNameOpensNoFifoAndLinkedProgramsStillRun) {
    const std::string c = hm.quintrel_dir();
    ASSERT_EQ(::mkfifo((c + "/PIPE.COM").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((outside + "/fifo").c_str(), 0600), 0);
    fs::create_symlink(outside + "/fifo", c + "/OUTFIFO.EXE");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (c + "/PIPE.COM").c_str(), IN_OPEN), 0);
    ASSERT_GE(::inotify_add_watch(watch, (outside + "/fifo").c_str(), IN_OPEN), 0);
    for (const char* line : {"PIPE", "PIPE.COM", "OUTFIFO", "OUTFIFO.EXE"}) {
        SCOPED_TRACE(line);
        machine().console.cls();
        run(line);
        EXPECT_EQ(text_rows(), (Lines{"Bad command or file name"}));
    }
    char events[256];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "a FIFO was opened";
    ::close(watch);

    std::ofstream(outside + "/tool") << "#!/bin/sh\nexit 0\n";
    ::chmod((outside + "/tool").c_str(), 0755);
    fs::create_symlink(outside + "/tool", c + "/TOOL");
    std::ofstream(outside + "/game.com") << "\xb4\x4c\xcd\x21";
    fs::create_symlink(outside + "/game.com", c + "/GAME.COM");
    run("TOOL");
    ASSERT_EQ(hm.host().host_programs_run.size(), 1u);
    EXPECT_EQ(hm.host().host_programs_run[0].argv[0], c + "/TOOL");
    const std::optional<cmd::FoundProgram> game = cmd::find_program(machine(), "GAME");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->kind, cmd::FoundProgram::Kind::DosProgram);
}

// A line whose redirected output cannot be written (a really full disk)
// takes back what it wrote, though a command of the line moved the file or
// changed the current drive meanwhile: the file written is cut back by its
// descriptor, the one the line made is removed only from where it made it,
// and nothing a program put at the name since is touched.
TEST_F(Containment, AFailedRedirectionTakesBackOnlyTheFileItWrote) {
    const std::string full = hm.quintrel_dir() + "/FULL";
    fs::create_directories(full);
    qt::test::FullDisk disk(full);
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    std::ofstream(hm.drive_dir('D') + "/OUT.TXT") << "on D\r\n";
    using Files = std::map<std::string, std::string>;
    // The files of FULL: their bytes, or where a link leads.
    const auto files = [&] {
        Files now;
        for (const auto& e : fs::directory_iterator(full)) {
            const std::string name = e.path().filename().string();
            if (name == "SWAP" || name[0] == '.') continue;
            now[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : hm.read_file(e.path().string());
        }
        return now;
    };
    // SWAP, a host program run by the line, renames OUT.TXT to OLD.TXT
    // and puts a link out of the drives or a file of the user's in its place.
    std::string put_instead;
    hm.host().while_child_runs = [&](const qt::HostCommand&) {
        fs::rename(full + "/OUT.TXT", full + "/OLD.TXT");
        if (put_instead == "link") {
            fs::create_symlink(outside + "/secret.txt", full + "/OUT.TXT");
        } else {
            disk.make_room();
            std::ofstream(full + "/OUT.TXT") << "the user's\r\n";
            disk.fill();
        }
    };
    struct Case {
        std::string line;
        Files before;
        std::string put_instead;
        Files after;
    };
    const std::string link = "-> " + outside + "/secret.txt";
    // A whole page of the tmpfs: nothing more fits in it.
    const std::string old(4096, 'o');
    const Case cases[] = {
        {"FOR %A IN (D: DIR) DO %A > OUT.TXT", {}, "", {}},
        {"FOR %A IN (D: DIR) DO %A >> OUT.TXT", {{"OUT.TXT", old}}, "", {{"OUT.TXT", old}}},
        {"FOR %A IN (SWAP DIR) DO %A >> OUT.TXT", {{"OUT.TXT", old}}, "link",
         {{"OLD.TXT", old}, {"OUT.TXT", link}}},
        {"FOR %A IN (SWAP DIR) DO %A > OUT.TXT", {}, "link", {{"OLD.TXT", ""}, {"OUT.TXT", link}}},
        {"FOR %A IN (SWAP DIR) DO %A > OUT.TXT", {}, "file", {{"OLD.TXT", ""}, {"OUT.TXT", "the user's\r\n"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line + " " + k.put_instead);
        disk.make_room();
        for (const auto& [name, bytes] : files()) fs::remove(full + "/" + name);
        for (const auto& [name, bytes] : k.before) std::ofstream(full + "/" + name) << bytes;
        make_executable("FULL/SWAP");
        disk.fill();
        put_instead = k.put_instead;
        run("C:");
        run("CD \\QUINTREL\\FULL");
        machine().console.cls();
        run(k.line);
        const Lines rows = text_rows();
        EXPECT_EQ(rows.empty() ? "" : rows.back(), "Insufficient disk space") << hm.screen_dump();
        EXPECT_EQ(files(), k.after);
        EXPECT_EQ(hm.read_file(hm.drive_dir('D') + "/OUT.TXT"), "on D\r\n");
        EXPECT_EQ(outside_tree(), snapshot);
    }
}

// The pipe's files are the line's own: each goes when the line is done,
// whatever a stage did to its attributes, and what a stage put at its
// name instead (a file of its own, a link out) is left as it is.
TEST_F(Containment, APipeRemovesItsOwnFilesAndNothingPutInTheirPlace) {
    const std::string root = hm.drive_dir('C');
    make_executable("STAGE");
    std::string put_instead;
    std::string pipe_file;
    hm.host().while_child_runs = [&](const qt::HostCommand& command) {
        pipe_file = fs::read_symlink("/proc/self/fd/" + std::to_string(command.stdout_fd)).string();
        fs::remove(pipe_file);
        if (put_instead == "link") {
            fs::create_symlink(outside + "/secret.txt", pipe_file);
        } else {
            std::ofstream(pipe_file) << "the user's\r\n";
            ::chmod(pipe_file.c_str(), 0444);
        }
    };
    const auto pipe_files = [&] {
        std::vector<std::string> names;
        for (const std::string& name : names_in(root))
            if (name.size() == 8 && name.find_first_not_of("0123456789ABCDEF") == std::string::npos) names.push_back(name);
        return names;
    };
    run("ATTRIB +R C:\\*.* | SORT");
    EXPECT_EQ(pipe_files(), Lines{});
    for (const std::string kind : {"file", "link"}) {
        SCOPED_TRACE(kind);
        put_instead = kind;
        run("STAGE | SORT");
        ASSERT_FALSE(pipe_file.empty());
        EXPECT_EQ(pipe_files(), Lines{fs::path(pipe_file).filename().string()});
        if (kind == "file") EXPECT_EQ(hm.read_file(pipe_file), "the user's\r\n");
        else EXPECT_TRUE(fs::is_symlink(pipe_file));
        EXPECT_FALSE(secret_leaked()) << hm.screen_dump();
        EXPECT_EQ(outside_tree(), snapshot);
        ::chmod(pipe_file.c_str(), 0644);
        fs::remove(pipe_file);
    }
}

// Names DOS keeps for its devices, with and without an extension.
const char* const kDeviceNames[] = {"PRN", "NUL", "AUX.TXT", "CLOCK$", "COM4.LOG", "CON", "LPT1", "COM3", "lpt2.doc"};

TEST_F(Containment, NoCommandMakesAHostFileUnderADeviceName) {
    write("SRC.TXT", "source\r\n");
    fs::create_directories(hm.quintrel_dir() + "/T");
    for (const char* device : kDeviceNames) {
        const std::string name = device;
        for (const std::string& line : {"F XCOPY SRC.TXT " + name, "D XCOPY SRC.TXT " + name, "F XCOPY SRC.TXT T\\" + name,
                                        "D XCOPY SRC.TXT T\\" + name, "COPY SRC.TXT " + name,
                                        "COPY SRC.TXT T\\" + name, "ECHO x > " + name, "ECHO x >> T\\" + name,
                                        "MD " + name, "MD T\\" + name, "REN SRC.TXT " + name, "COPY NUL T\\" + name}) {
            SCOPED_TRACE(line);
            machine().console.cls();
            // XCOPY's question about a new target gets the answer before
            // the line; COPY CON's input, should one be read, ends at once.
            const bool answered = line[1] == ' ';
            type(answered ? line.substr(0, 1) + "\r" : "\x1a");
            run(answered ? line.substr(2) : line);
        }
    }
    EXPECT_EQ(names_in(hm.quintrel_dir() + "/T"), (std::vector<std::string>{}));
    for (const std::string& name : names_in(hm.quintrel_dir())) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dos::FileView::names_a_device(name));
    }
    EXPECT_TRUE(exists("SRC.TXT"));
}

// Host files named like devices are copied whole under their DOS names
// (the aliases they are listed by) where a copy takes its target's name
// from its source, so none is refused and no device-named file is made.
TEST_F(Containment, HostFilesNamedLikeDevicesAreCopiedUnderTheirAliases) {
    const std::string src = hm.quintrel_dir() + "/SRC";
    fs::create_directories(src + "/lpt1");
    for (const char* name : {"prn", "nul", "aux.txt", "clock$", "com4.log", "plain.txt", "lpt1/in.txt"})
        std::ofstream(src + "/" + name) << "data of " << name << "\r\n";
    const std::vector<std::string> aliases{"AUX~1.TXT", "CLOCK$~1", "COM4~1.LOG", "NUL~1", "PRN~1", "plain.txt"};
    fs::create_directories(hm.quintrel_dir() + "/CD");
    run("COPY SRC\\*.* CD");
    EXPECT_EQ(text_rows().back(), "        6 File(s) copied") << hm.screen_dump();
    EXPECT_EQ(names_in(hm.quintrel_dir() + "/CD"), aliases);
    EXPECT_EQ(read("CD/PRN~1"), "data of prn\r\n");
    machine().console.cls();
    run("XCOPY SRC XD\\ /S");
    EXPECT_EQ(text_rows().back(), "        7 File(s) copied") << hm.screen_dump();
    std::vector<std::string> with_directory = aliases;
    with_directory.push_back("LPT1~1");
    std::sort(with_directory.begin(), with_directory.end());
    EXPECT_EQ(names_in(hm.quintrel_dir() + "/XD"), with_directory);
    EXPECT_EQ(read("XD/LPT1~1/in.txt"), "data of lpt1/in.txt\r\n");
    machine().console.cls();
    fs::create_directories(hm.quintrel_dir() + "/T2");
    run("COPY SRC\\*.TXT T2\\*.OLD");
    EXPECT_EQ(names_in(hm.quintrel_dir() + "/T2"), (std::vector<std::string>{"AUX~1.OLD", "PLAIN.OLD"}));
    // A device name typed as the target is refused as before.
    machine().console.cls();
    run("COPY SRC\\PRN~1 CD\\COM4.LOG");
    EXPECT_EQ(text_rows(), (Lines{"File creation error", "        0 File(s) copied"}));
}

TEST_F(Containment, EachCommandSaysItsOwnTextForADeviceName) {
    write("SRC.TXT", "source\r\n");
    struct Case {
        std::string line;
        Lines shown;
    };
    const Case cases[] = {
        {"XCOPY SRC.TXT CLOCK$\\", {"Unable to create directory"}},
        {"XCOPY SRC.TXT COM4.LOG", {"Does COM4.LOG specify a file name", "or directory name on the target",
                                    "(F = file, D = directory)? F", "Reading source file(s)...", "SRC.TXT",
                                    "File creation error", "        0 File(s) copied"}},
        {"COPY SRC.TXT COM4.LOG", {"File creation error", "        0 File(s) copied"}},
        {"ECHO x > CLOCK$", {"File creation error"}},
        {"MD COM3", {"Unable to create directory"}},
        {"REN SRC.TXT CLOCK$", {"Duplicate file name or File not found"}},
    };
    for (const Case& c : cases) {
        machine().console.cls();
        if (c.line.rfind("XCOPY", 0) == 0 && c.line.back() != '\\') type("F\r");
        run(c.line);
        EXPECT_EQ(text_rows(), c.shown) << c.line;
    }
    // A redirection that names a device still goes to the device.
    machine().console.cls();
    run("ECHO gone > NUL");
    run("ECHO gone > AUX.TXT");
    EXPECT_TRUE(text_rows().empty()) << hm.screen_dump();
}

}  // namespace
