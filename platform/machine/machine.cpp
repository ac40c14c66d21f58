// The machine the programs run on.
#include "platform/machine/machine.h"

#include <unistd.h>

#include <cstring>

#include "platform/devices/error.h"

namespace qt {

Machine::Machine(Config cfg, Host& h, VideoMemory vm, std::unique_ptr<Speaker> speaker,
                 std::unique_ptr<Printer> printer)
    : config(std::move(cfg)),
      host(h),
      video(std::move(vm)),
      console(video),
      mouse(video, config.mouse),
      clock(host, config.timing),
      bios(config.machine_class),
      dos_state(video.shared_path().empty() ? dos::DosStateStore() : dos::DosStateStore::open_session(video.shared_path())),
      files(config, dos_state.record()),
      m_speaker(std::move(speaker)),
      m_printer(std::move(printer)) {
    mouse.set_pump([this] { pump_input(); });
}

// Arrived input joins the queue, but at most kTypeAheadKeys keys wait there:
// a paste of many kilobytes must not keep a prompt busy for minutes. The
// first key dropped beeps (without waiting out the tone); a gone terminal
// takes what was typed ahead with it.
void Machine::take_arrived(std::vector<InputEvent>& events) {
    const std::size_t limit = kTypeAheadKeys + keyboard.room();
    for (InputEvent& e : events) {
        // The end is told at every poll once input has ended; it waits
        // here once.
        if (e.kind == InputEvent::Kind::Closed && !e.typed_ahead_lost && !m_arrived.empty() &&
            m_arrived.back().kind == InputEvent::Kind::Closed)
            continue;
        if (e.kind == InputEvent::Kind::Closed && e.typed_ahead_lost) {
            keyboard.clear();
            m_arrived.clear();
            m_arrived_keys = 0;
            throw TerminalClosed{};
        }
        if (e.kind == InputEvent::Kind::Key) {
            if (m_arrived_keys >= limit) {
                if (!m_overflow_beeped) m_speaker->tone(Tone{800, 4.55});
                m_overflow_beeped = true;
                continue;
            }
            ++m_arrived_keys;
        }
        m_arrived.push_back(std::move(e));
    }
}

void Machine::pump_input() {
    std::vector<InputEvent> events;
    host.poll_input(events);
    take_arrived(events);
    // Events are taken in order; a key waits while the buffer is full, and
    // a closed terminal counts only once everything typed before it is read.
    while (!m_arrived.empty()) {
        InputEvent& e = m_arrived.front();
        if (e.kind == InputEvent::Kind::Key) {
            if (!keyboard.has_room()) break;
            keyboard.push(e.key);
            --m_arrived_keys;
            if (m_arrived_keys == 0) m_overflow_beeped = false;
        } else if (e.kind == InputEvent::Kind::Mouse) {
            mouse.report(e.mouse);
        } else if (e.kind == InputEvent::Kind::Refused) {
            keyboard.note_refused();
        } else {
            // A program that stops reading keys must still end once the
            // terminal is gone.
            if (keyboard.key_waiting() && ++m_closed_pumps < kClosedPumpsBeforeEnd) break;
            throw TerminalClosed{};
        }
        m_arrived.pop_front();
        ++m_events_moved;
    }
}

bool Machine::take_arrived_key(std::string_view key) {
    for (auto e = m_arrived.begin(); e != m_arrived.end(); ++e) {
        if (e->kind != InputEvent::Kind::Key || e->key != key) continue;
        m_arrived.erase(e);
        if (--m_arrived_keys == 0) m_overflow_beeped = false;
        return true;
    }
    return false;
}

long Machine::pass(const QuietPasses& quiet) {
    mouse.end_pass();
    long most = quiet.passes();
    // Input that reached the machine after the loop last looked would not
    // wake the host: the loop sees it at the next pass.
    const std::uint64_t moved_before = m_events_moved;
    try {
        pump_input();
    } catch (const TerminalClosed&) {
        // The loop's own read of the keys meets the end of the terminal.
        most = 1;
    }
    if (m_events_moved != moved_before || keyboard.key_waiting() || !m_arrived.empty() || mouse.buttons() != 0)
        most = 1;
    return clock.passes(most) - 1;
}

std::string Machine::inkey() {
    pump_input();
    return keyboard.inkey();
}

bool Machine::key_waiting() {
    pump_input();
    return keyboard.key_waiting();
}

bool Machine::wait_seconds(double seconds) {
    return clock.wait_seconds(seconds, [this] { return key_waiting(); });
}

void Machine::tone(double frequency, double ticks) {
    if (ticks <= 0) return;
    m_speaker->tone(Tone{frequency, ticks});
    clock.sleep(std::chrono::microseconds(static_cast<std::int64_t>(ticks / 18.2 * 1e6)));
}

void Machine::beep() { tone(800, 4.55); }

void Machine::refusal_beep(bool& in_run) {
    if (!in_run) beep();
    in_run = true;
}

std::string Machine::line_input(std::string_view prompt, std::size_t max_length) {
    console.print(prompt);
    bool cursor_was = video.state().cursor_visible != 0;
    console.cursor(true);
    std::string line;
    bool refusing = false;  // in a run of refused keys
    auto erase_last = [&] {
        line.pop_back();
        int row = console.row(), column = console.column();
        // After a character in column 80 the cursor is still on it.
        if (!console.wrap_pending()) {
            if (column > 1) {
                --column;
            } else if (row > 1) {
                --row;
                column = kScreenColumns;
            }
        }
        console.locate(row, column);
        console.print(" ");
        console.locate(row, column);
    };
    while (true) {
        std::string key = inkey();
        if (keyboard.take_refused()) refusal_beep(refusing);
        if (key.empty()) {
            refusing = false;
            pass_until_input();
            continue;
        }
        if (key.size() == 2 && key[0] == '\0') continue;  // extended keys do nothing here
        unsigned char ch = static_cast<unsigned char>(key[0]);
        if (ch == 13) break;
        if (ch < 32 || line.size() >= max_length) {
            if (ch != 8 && ch != 27) {
                refusal_beep(refusing);
                continue;
            }
        }
        refusing = false;
        if (ch == 8) {
            if (!line.empty()) erase_last();
        } else if (ch == 27) {
            // Esc clears what was typed, as the BIOS line editor does.
            while (!line.empty()) erase_last();
        } else {
            line.push_back(static_cast<char>(ch));
            console.print(key.substr(0, 1));
        }
    }
    console.print_line();
    console.cursor(cursor_was);
    return line;
}

namespace {

// A program that cannot share this process's own record gets a copy of it
// (dos_state.h); what it leaves there, when it changed it, is in force here
// afterwards.
template <class Run>
int run_with_dos_state(dos::DosStateStore& store, const HostCommand& command, Run run) {
    if (store.in_session_file()) return run(command);
    const int fd = dos::open_dos_state_handoff(store.record());
    if (fd < 0) return run(command);
    HostCommand handed = command;
    handed.extra_environment.push_back(std::string(dos::kDosStateHandoffVariable) + "=" + std::to_string(fd));
    const dos::DosStateRecord before = store.record();
    const int code = run(handed);
    dos::DosStateRecord after{};
    if (dos::read_dos_state_handoff(fd, after) && std::memcmp(&after, &before, sizeof after) != 0) store.record() = after;
    ::close(fd);
    return code;
}

}  // namespace

int Machine::run_session_child(const HostCommand& command) {
    const int code = run_with_dos_state(dos_state, command, [this](const HostCommand& c) { return host.run_session_child(c); });
    files.reload_state();
    return code;
}

int Machine::run_host_program(const HostCommand& command) {
    const int code = run_with_dos_state(dos_state, command, [this](const HostCommand& c) { return host.run_host_program(c); });
    files.reload_state();
    return code;
}

int Machine::run_command(std::string_view line) {
    if (!m_processor.run_line) raise_error(err::kIllegalFunctionCall, "no command processor");
    return m_processor.run_line(*this, line);
}

std::optional<Machine::InPlace> Machine::find_program(std::string_view dos_program) {
    if (!m_processor.find_program) return std::nullopt;
    return m_processor.find_program(*this, dos_program);
}

std::string Machine::launch_problem(const std::string& location, const std::string& command) {
    if (!m_processor.launch_problem) return {};
    return m_processor.launch_problem(*this, location, command);
}

void Machine::run_in_place(std::string_view dos_program) {
    std::optional<InPlace> found = find_program(dos_program);
    if (!found) raise_error(err::kFileNotFound, std::string(dos_program));
    m_in_place = std::move(found);
}

std::optional<Machine::InPlace> Machine::take_in_place() {
    auto result = m_in_place;
    m_in_place.reset();
    return result;
}

void Machine::register_program(const std::string& dos_name, ProgramEntry entry, Session session) {
    m_programs[dos_name] = Program{std::move(entry), session};
}

const ProgramEntry* Machine::program(const std::string& dos_name) const {
    auto it = m_programs.find(dos_name);
    return it == m_programs.end() || !it->second.entry ? nullptr : &it->second.entry;
}

const Machine::Program* Machine::system_program(std::string_view dos_name) const {
    auto it = m_programs.find(dos_name);
    return it == m_programs.end() ? nullptr : &it->second;
}

bool Machine::shares_session(std::string_view dos_name) const {
    const Program* p = system_program(dos_name);
    return p && p->session == Session::Shared;
}

}  // namespace qt
