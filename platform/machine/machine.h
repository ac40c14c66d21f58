// Everything a program of the system stands on, in one place: the console,
// keyboard, mouse driver, clock, speaker, printer, BIOS readings and the DOS
// file view, with the command processor and the programs registered from
// above. A Machine runs either on a real terminal (a Host of
// platform/terminal) or headless (platform/machine/headless.h).
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/machine/command_state.h"
#include "platform/devices/config.h"
#include "platform/devices/console.h"
#include "platform/devices/devices.h"
#include "platform/dos/file_view.h"
#include "platform/devices/host.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/video_memory.h"

namespace qt {

class Machine;
using ProgramEntry = std::function<int(Machine&)>;

class Machine {
public:
    Machine(Config config, Host& host, VideoMemory video, std::unique_ptr<Speaker> speaker,
            std::unique_ptr<Printer> printer);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Config config;
    Host& host;
    VideoMemory video;
    Console console;
    Keyboard keyboard;
    MouseDriver mouse;
    Clock clock;
    Bios bios;
    // The session's DOS drive and directory record: in the session file
    // after the screen when the screen is the session's, else this
    // process's own. The file view reads it when it starts and when a
    // program of the session may have changed it (run_session_child,
    // run_host_program).
    dos::DosStateStore dos_state;
    dos::FileView files;
    // The command processor's own state: the DOS environment, VERIFY,
    // BREAK and its console in this process.
    CommandState command;

    // INKEY$: takes what the host has delivered, then reads one key.
    std::string inkey();
    bool key_waiting();
    // Moves arrived host input into the keyboard buffer and the mouse driver.
    void pump_input();
    // True when the input has ended and everything that came before its
    // end has reached the keyboard buffer and the mouse driver: a pump
    // would meet nothing but the end again.
    bool input_ended() const { return !m_arrived.empty() && m_arrived.front().kind == InputEvent::Kind::Closed; }
    // Takes a key out of the arrived input that waits behind a full
    // keyboard buffer (the rest keeps its order); false when none waits.
    bool take_arrived_key(std::string_view key);
    // One pass of a polling loop (see Clock::pass).
    void pass() {
        mouse.end_pass();
        clock.pass();
    }
    // The pass that ends a quiet stretch: sleeps through the passes in which
    // the loop says nothing can act, until input comes or the first pass
    // that acts, and returns how many passes it slept through before the one
    // that now runs (0 when it is the next). The loop counts those as if each
    // had run. A key already waiting, input not yet seen or a mouse button
    // held makes it one pass.
    long pass(const QuietPasses& quiet);
    // A wait for a key or the mouse with nothing counted meanwhile.
    void pass_until_input() { pass(QuietPasses{}); }
    // Waits n seconds or until a key is pressed; true when a key ended it.
    bool wait_seconds(double seconds);

    // SOUND frequency, ticks: plays the tone and waits out its length.
    void tone(double frequency, double ticks);
    // BEEP.
    void beep();
    // The refusal of a line input: one BEEP for a run of refused keys that
    // follow one another, so a paste past the end of the line beeps once.
    // in_run is the caller's: set here, cleared by the caller when a key
    // is taken or none is waiting.
    void refusal_beep(bool& in_run);
    Speaker& speaker() { return *m_speaker; }
    Printer& printer() { return *m_printer; }
    void replace_printer(std::unique_ptr<Printer> printer) { m_printer = std::move(printer); }
    void replace_speaker(std::unique_ptr<Speaker> speaker) { m_speaker = std::move(speaker); }

    // LINE INPUT at the cursor: an optional prompt, then a line of up to
    // max_length characters with Backspace editing, ended by Enter.
    std::string line_input(std::string_view prompt = {}, std::size_t max_length = 255);

    // Starts a program of the system that shares the session (its screen
    // and terminal) or a host program through the host, waits for it, and
    // takes the DOS drive and directories as it left them: a CD it made is
    // in force here afterwards. Returns the host's result (its exit code,
    // or -1 when it could not be started).
    int run_session_child(const HostCommand& command);
    int run_host_program(const HostCommand& command);

    // The command processor: runs a command line as a child while the
    // caller waits (an empty line gives the interactive prompt until EXIT).
    // Returns the errorlevel the command left. The command processor lives
    // above the machine and installs itself (cmd::install_command_processor,
    // done by register_system_programs); without it a line raises 5.
    int run_command(std::string_view line);

    // Run in place: the calling program is to end and the named program
    // (a DOS program name such as "QTMENU.EXE", looked up like any command)
    // to start instead. Raises 53 when it does not exist. The caller then
    // ends; the binary's main or the headless harness starts the program.
    void run_in_place(std::string_view dos_program);
    // The program to run in place, once the current one has ended: its DOS
    // name and the host path it was found at.
    struct InPlace {
        std::string dos_name;
        std::string host_path;
    };
    std::optional<InPlace> take_in_place();

    // What the command processor installs: running a line, and the lookup
    // of a program by DOS name (run_in_place uses it).
    struct CommandProcessor {
        std::function<int(Machine&, std::string_view)> run_line;
        std::function<std::optional<InPlace>(Machine&, std::string_view)> find_program;
        // Why a menu entry's command (in its location) cannot start: a DOS
        // program with no emulator to run it; "" when nothing stands in the way.
        std::function<std::string(Machine&, const std::string&, const std::string&)> launch_problem;
    };
    void install_command_processor(CommandProcessor processor) { m_processor = std::move(processor); }
    // The program a DOS name finds, as run_in_place would find it.
    std::optional<InPlace> find_program(std::string_view dos_program);
    // Why the command of a menu entry at location cannot start, as the
    // command processor sees it before the launch; "" when it can.
    std::string launch_problem(const std::string& location, const std::string& command);
    bool has_command_processor() const { return static_cast<bool>(m_processor.run_line); }

    // The programs of the system (the program table of the programs
    // library registers them all): those built run in this process on the
    // headless machine and are found by qtcmd's lookup; one not built has
    // no entry. A program of the system shares the session (its screen
    // and the terminal as it stands) unless its row gives it the terminal
    // as an ordinary program.
    enum class Session { Shared, OwnTerminal };
    struct Program {
        ProgramEntry entry;  // empty: not built
        Session session = Session::Shared;
    };
    void register_program(const std::string& dos_name, ProgramEntry entry, Session session = Session::Shared);
    // The entry of a registered, built program; nullptr otherwise.
    const ProgramEntry* program(const std::string& dos_name) const;
    // The table row of a program of the system, built or not.
    const Program* system_program(std::string_view dos_name) const;
    bool shares_session(std::string_view dos_name) const;

private:
    std::unique_ptr<Speaker> m_speaker;
    std::unique_ptr<Printer> m_printer;
    std::optional<InPlace> m_in_place;
    // Host input that has arrived but not yet reached the keyboard buffer:
    // typed-ahead or pasted text waits here rather than being lost.
    std::deque<InputEvent> m_arrived;
    std::uint64_t m_events_moved = 0;
    static constexpr int kClosedPumpsBeforeEnd = 5000;
    // Keys that may wait beyond the BIOS buffer; the rest of a paste is
    // dropped with one beep.
    static constexpr std::size_t kTypeAheadKeys = 256;
    std::size_t m_arrived_keys = 0;
    bool m_overflow_beeped = false;
    void take_arrived(std::vector<InputEvent>& events);
    int m_closed_pumps = 0;
    std::map<std::string, Program, std::less<>> m_programs;
    CommandProcessor m_processor;
};

// Thrown by the headless machine when its script of input is used up and
// the program keeps waiting; never caught by a program's error handler.
struct ScriptEnded {};
// Thrown by pump_input when the terminal is gone; the binary's main ends
// the program cleanly. Never caught by a program's error handler.
struct TerminalClosed {};

}  // namespace qt
