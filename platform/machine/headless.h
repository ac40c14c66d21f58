// The headless machine of the tests: video memory in memory, keys and mouse
// events from a script with virtual time between them, the virtual clock,
// drives on a temporary directory, the tone recorder and the scripted
// printer. A program runs in-process until it ends, runs another program in
// its place, or its script is used up (ScriptEnded).
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace qt {

class HeadlessHost : public Host {
public:
    HeadlessHost();

    // --- the script -------------------------------------------------
    // Typed text: each byte one key (CP437), "\r" is Enter, "\x1b" Esc.
    HeadlessHost& type(const std::string& text);
    HeadlessHost& key(const std::string& bios_key);  // one BIOS key
    HeadlessHost& extended(int scan_code);            // character 0 + scan code
    // The pointer moves to a text cell with these buttons held.
    HeadlessHost& mouse(int row, int column, int buttons = 0);
    // A click: press and release of the left button at a cell.
    HeadlessHost& click(int row, int column, int buttons = 1);
    // Virtual time before the next scripted event.
    HeadlessHost& wait_passes(int passes);
    HeadlessHost& wait_seconds(double seconds);
    HeadlessHost& close_terminal();
    bool script_done() const { return m_script.empty(); }
    // How long the program may go on waiting after the script is used up
    // before ScriptEnded is thrown (virtual time).
    std::chrono::microseconds grace{std::chrono::seconds(30)};

    // --- the virtual clock -------------------------------------------
    // Sets the wall clock (local time).
    void set_time(int year, int month, int day, int hour, int minute, int second);
    std::chrono::system_clock::time_point virtual_now() const { return m_now; }
    // Every wait of the host so far: one a pass, or one a quiet stretch.
    std::uint64_t passes_waited() const { return m_waits; }
    // Called whenever the program shows its screen (before every wait), so
    // a test can keep what was shown and when.
    std::function<void()> on_present;

    // --- host programs -------------------------------------------------
    std::vector<HostCommand> host_programs_run;
    std::vector<HostCommand> session_children_run;
    // Exit code that started host programs report (they are not started).
    int host_program_exit_code = 0;
    // When set, host programs really run (stdio to /dev/null) instead.
    bool really_run_host_programs = false;
    // What a started host program or session child does to the session
    // while it runs (a test's stand-in for the other process).
    std::function<void(const HostCommand&)> while_child_runs;

    // Host interface.
    std::chrono::system_clock::time_point wall_now() override { return m_now; }
    void wait(std::chrono::microseconds max_wait) override;
    void poll_input(std::vector<InputEvent>& out) override;
    void present() override {
        if (on_present) on_present();
    }
    int run_host_program(const HostCommand& command) override;
    int run_session_child(const HostCommand& command) override;
    bool headless() const override { return true; }

private:
    struct Step {
        std::chrono::microseconds delay{0};  // wait before this event
        InputEvent event;
    };
    void deliver_one();

    std::chrono::system_clock::time_point m_now;
    std::chrono::system_clock::time_point m_last_delivery;
    std::chrono::microseconds m_pending_delay{0};
    std::uint64_t m_polls_without_wait = 0;
    std::deque<Step> m_script;
    std::vector<InputEvent> m_arrived;
    std::chrono::system_clock::time_point m_script_end;
    bool m_script_end_set = false;
    std::uint64_t m_waits = 0;
};

// A temporary data root with A: (removable), C: (home, with \QUINTREL as the
// current directory) and D: under a fresh directory, removed at the end.
class HeadlessMachine {
public:
    HeadlessMachine();
    ~HeadlessMachine();
    HeadlessMachine(const HeadlessMachine&) = delete;
    HeadlessMachine& operator=(const HeadlessMachine&) = delete;

    Machine& machine() { return *m_machine; }
    HeadlessHost& host() { return m_host; }
    RecordingSpeaker& speaker() { return *m_speaker; }
    ScriptedPrinter& printer() { return *m_printer; }
    const std::string& root() const { return m_root; }
    // Host path of a DOS drive's root ("C") or of a path in C:\QUINTREL.
    std::string drive_dir(char drive) const;
    std::string quintrel_dir() const { return drive_dir('C') + "/QUINTREL"; }

    // Files in C:\QUINTREL (or any host path below the root) for fixtures.
    void write_file(const std::string& name, const std::string& bytes);
    std::string read_file(const std::string& name) const;
    bool file_exists(const std::string& name) const;

    // Screen reading.
    std::string row(int row) const;  // 80 characters
    std::string row_text(int row, int column, int length) const;
    int attr(int row, int column) const;
    bool screen_contains(const std::string& text) const;
    std::string screen_dump() const;  // 25 lines of text

    // Runs a registered program (by DOS name) until it ends, following runs
    // in place; stops at ScriptEnded. Returns the DOS names of the programs
    // that ran, in order.
    std::vector<std::string> run(const std::string& dos_name, int max_in_place = 8);
    // The exit code of the last program run, or -1 when the script ended.
    int last_exit_code = 0;
    bool script_ended = false;

private:
    std::string m_root;
    HeadlessHost m_host;
    RecordingSpeaker* m_speaker = nullptr;
    ScriptedPrinter* m_printer = nullptr;
    std::unique_ptr<Machine> m_machine;
};

}  // namespace qt
