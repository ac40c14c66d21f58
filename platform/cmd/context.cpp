// Reading the console for the commands: one key (PAUSE, MORE), a typed line
// (TIME, DATE, the prompt) and the keyboard as standard input.
#include "platform/cmd/io.h"
#include "platform/cmd/processor.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/machine.h"

namespace cmd {

void note_terminal_closed(qt::Machine& machine) { machine.command.console.input_closed = true; }
bool terminal_closed(const qt::Machine& machine) { return machine.command.console.input_closed; }
bool terminal_gone(const qt::Machine& machine) {
    return machine.command.console.input_closed && machine.command.console.input_is_terminal;
}
void clear_terminal_closed(qt::Machine& machine) {
    machine.command.console.input_closed = false;
    machine.command.console.close_pending = false;
}

// One key, or "" when none is waiting. The keys that arrived before the
// terminal closed are still handed out; after them the close is passed on.
std::string poll_key(qt::Machine& machine) {
    std::string key = poll_key_raw(machine);
    if (key == "\x03") throw CtrlBreak{};
    return key;
}

void check_break(qt::Machine& machine) {
    // A file or pipe as input that has ended, all it held in the keyboard
    // buffer, has nothing more to give: a pump would meet its end again, a
    // throw each time. A terminal that closed still ends the program.
    if (machine.command.console.input_is_terminal || !machine.input_ended()) {
        try {
            machine.pump_input();
        } catch (const qt::TerminalClosed&) {
            note_terminal_closed(machine);
            if (terminal_gone(machine)) throw;
        }
    }
    std::vector<std::string> kept;
    bool interrupted = false;
    while (machine.keyboard.key_waiting()) {
        std::string key = machine.keyboard.inkey();
        if (key == "\x03")
            interrupted = true;
        else
            kept.push_back(std::move(key));
    }
    for (const std::string& key : kept) machine.keyboard.push(key);
    // A Ctrl-C typed ahead of more keys than the buffer holds counts too.
    if (machine.take_arrived_key("\x03")) interrupted = true;
    if (interrupted) throw CtrlBreak{};
}

std::string poll_key_raw(qt::Machine& machine) {
    if (!machine.command.console.close_pending) {
        try {
            return machine.inkey();
        } catch (const qt::TerminalClosed&) {
            machine.command.console.close_pending = true;
        }
    }
    std::string key = machine.keyboard.inkey();
    if (key.empty()) throw qt::TerminalClosed{};
    return key;
}

std::string Context::wait_key() {
    if (terminal_closed(machine)) return {};
    try {
        while (true) {
            std::string key = poll_key(machine);
            if (!key.empty()) return key;
            machine.pass_until_input();
        }
    } catch (const qt::ScriptEnded&) {
        return {};
    } catch (const qt::TerminalClosed&) {
        note_terminal_closed(machine);
        return {};
    }
}

namespace {

// The DOS line template: the line typed before, from which F1, F2 and F3
// copy characters at the position the new line has reached.
struct LineTemplate {
    std::string_view previous;
    std::size_t max_length;

    // F1: the next character of the template.
    std::string one(const std::string& line) const {
        if (line.size() >= previous.size() || line.size() >= max_length) return {};
        return std::string(1, previous[line.size()]);
    }
    // F2 and a character: the template up to (not including) that
    // character's next place; nothing when it does not come again.
    std::string up_to(const std::string& line, char wanted) const {
        if (line.size() + 1 >= previous.size()) return {};
        const std::size_t found = previous.find(wanted, line.size() + 1);
        if (found == std::string_view::npos) return {};
        return std::string(previous.substr(line.size(), std::min(found, max_length) - std::min(line.size(), max_length)));
    }
    // F3: the rest of the template.
    std::string rest(const std::string& line) const {
        if (previous.size() <= line.size()) return {};
        return std::string(previous.substr(line.size(), max_length - std::min(max_length, line.size())));
    }
};

std::string shown_as(char ch) { return ch == '\x1a' ? std::string("^Z") : std::string(1, ch); }

}  // namespace

std::string read_typed_line(qt::Machine& machine, std::size_t max_length, std::string_view previous) {
    flush_plain_console(machine);
    ConsoleOutput screen(machine, ConsoleOutput::Stream::Screen);
    bool cursor_was = machine.video.state().cursor_visible != 0;
    machine.console.cursor(true);
    const LineTemplate templ{previous, max_length};
    std::string line;
    bool awaiting_f2_character = false;
    auto append = [&](const std::string& text) {
        for (char c : text) screen.write(shown_as(c));
        line += text;
    };
    bool refusing = false;  // in a run of refused keys
    while (true) {
        std::string key = poll_key(machine);
        if (machine.keyboard.take_refused()) machine.refusal_beep(refusing);
        if (key.empty()) {
            refusing = false;
            machine.pass_until_input();
            continue;
        }
        if (key.size() == 2 && key[0] == '\0') {
            awaiting_f2_character = false;
            const auto code = static_cast<unsigned char>(key[1]);
            if (code == qt::scan::kF1) append(templ.one(line));
            else if (code == qt::scan::kF2) awaiting_f2_character = true;
            else if (code == qt::scan::kF3) append(templ.rest(line));
            continue;
        }
        const unsigned char ch = static_cast<unsigned char>(key[0]);
        if (awaiting_f2_character) {
            awaiting_f2_character = false;
            append(templ.up_to(line, static_cast<char>(ch)));
            continue;
        }
        if (ch == '\r') break;
        if (ch == '\b') {
            if (line.empty()) continue;
            const bool shown_as_two = line.back() == '\x1a';
            line.pop_back();
            screen.write(shown_as_two ? "\b\b  \b\b" : "\b \b");
        } else if (ch == 27) {
            // Esc throws the line away as DOS does: a backslash marks the
            // cancelled line and typing goes on on the next one.
            screen.write("\\\r\n");
            line.clear();
        } else if (line.size() >= max_length || (ch < 32 && ch != 0x1a)) {
            machine.refusal_beep(refusing);
            continue;
        } else {
            append(std::string(1, static_cast<char>(ch)));
        }
        refusing = false;
    }
    screen.write("\r\n");
    machine.console.cursor(cursor_was);
    return line;
}

std::string Context::read_console_line(std::size_t max_length) {
    if (terminal_closed(machine)) return {};
    try {
        std::string line = read_typed_line(machine, max_length);
        plain_echo_typed(machine, line);
        return line;
    } catch (const qt::ScriptEnded&) {
        return {};
    } catch (const qt::TerminalClosed&) {
        note_terminal_closed(machine);
        return {};
    }
}

// The keyboard as standard input of a filter (FIND, MORE with nothing
// redirected): lines until one with a Ctrl-Z, or until the input ends.
std::optional<std::string> ConsoleInput::read_line() {
    if (m_ended || terminal_closed(m_machine)) return std::nullopt;
    std::string line;
    try {
        line = read_typed_line(m_machine, 127);
    } catch (const qt::ScriptEnded&) {
        m_ended = true;
        return std::nullopt;
    } catch (const qt::TerminalClosed&) {
        note_terminal_closed(m_machine);
        m_ended = true;
        return std::nullopt;
    }
    // Not copied to plain output: a filter's input is not part of its output.
    std::size_t eof = line.find('\x1a');
    if (eof == std::string::npos) return line;
    m_ended = true;
    if (eof == 0) return std::nullopt;
    return line.substr(0, eof);
}

}  // namespace cmd
