// A small console program for the end-to-end test of the terminal layer:
// draws text in colours, places the cursor, shows each key it reads and the
// mouse, and ends on Esc. H hands the terminal to a shell command, C runs
// this program again as a child of the session (DEMO_ROLE=child), X execs it
// in this process's place (DEMO_ROLE=again), as a run in place does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal/session.h"

namespace {

// A NUL lead byte marks a two-byte extended key, shown by its second byte: NUL and ';' give
// "0;59". Other keys show their first byte, cast to unsigned so that é in the DOS code page gives
// 130 and not a negative number.
std::string describe_key(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') return "0;" + std::to_string(static_cast<unsigned char>(key[1]));
    return std::to_string(static_cast<unsigned char>(key[0]));
}

std::string own_path() {
    char buf[4096];
    // readlink adds no terminating NUL, so the string is built from the returned length. A failure
    // gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

int child(qt::Machine& machine) {
    machine.console.color(15, 2);
    machine.console.print_at(20, 1, "Child here (Esc ends)");
    while (machine.inkey() != "\x1b") machine.pass();
    // The exit code travels back through run_session_child and shows up as "Child ended 7".
    return 7;
}

int again(qt::Machine& machine) {
    machine.console.color(14, 0);
    machine.console.print_at(21, 1, "Again here (Esc ends)");
    while (machine.inkey() != "\x1b") machine.pass();
    return 3;
}

void exec_again(qt::Machine& machine) {
    // What has been drawn must reach the terminal first, because execv throws this process's
    // memory away. If execv fails, it returns and the demo loop goes on.
    machine.host.present();
    std::string path = own_path();
    ::setenv("DEMO_ROLE", "again", 1);
    char* argv[] = {path.data(), nullptr};
    ::execv(path.c_str(), argv);
}

void hand_over(qt::Machine& machine) {
    qt::HostCommand command;
    // Echoing the variable lets the test see that the shell runs outside the session, and read
    // keeps the shell waiting until a line is typed.
    command.argv = {"/bin/sh", "-c", "echo \"HOST [${QUINTREL_SESSION}]\"; read line; echo \"got $line\""};
    int code = machine.host.run_host_program(command);
    machine.console.print_at(16, 1, "Host program ended " + std::to_string(code) + "   ");
}

void session_child(qt::Machine& machine) {
    qt::HostCommand command;
    command.argv = {own_path()};
    // The role is set for the child alone; setenv here would change this process's own environment
    // too.
    command.extra_environment = {"DEMO_ROLE=child"};
    int code = machine.host.run_session_child(command);
    machine.console.print_at(16, 1, "Child ended " + std::to_string(code) + "          ");
}

int demo(qt::Machine& machine) {
    qt::Console& con = machine.console;
    con.color(7, 0);
    con.cls();
    con.color(14, 1);
    con.print_at(1, 1, " Quintrel console demo ");
    con.color(15, 4);
    // Single bytes of the DOS code page, which reach the terminal as ╔════╗.
    con.print_at(3, 1, "\xC9\xCD\xCD\xCD\xCD\xBB");
    con.color(10, 0);
    con.print_at(5, 1, "Press a key (Esc ends)");
    con.color(7, 0);
    machine.mouse.call(0);
    machine.mouse.call(1);
    con.locate(10, 5, 1);
    // Starting at -1 makes the first mouse reading count as a change, so its line is drawn without
    // waiting for movement.
    int last_buttons = -1, last_x = -1, last_y = -1;
    while (true) {
        machine.pass();
        std::string key = machine.inkey();
        if (key == "\x1b") break;
        if (key == "H") hand_over(machine);
        if (key == "C") session_child(machine);
        if (key == "X") exec_again(machine);
        if (!key.empty()) {
            // The trailing blanks wipe what a longer key left behind, as when "8" follows "0;81".
            con.print_at(12, 1, "Key: " + describe_key(key) + "      ");
            con.locate(10, 5, 1);
        }
        qt::MouseRegisters m = machine.mouse.call(3);
        if (m.bx != last_buttons || m.cx != last_x || m.dx != last_y) {
            last_buttons = m.bx, last_x = m.cx, last_y = m.dx;
            // Positions count 8 units to a character cell from zero: row 3, column 11 reads as 80
            // 16.
            con.print_at(14, 1,
                         "Mouse: " + std::to_string(m.cx) + " " + std::to_string(m.dx) + " " + std::to_string(m.bx) +
                             "      ");
            con.locate(10, 5, 1);
        }
    }
    return 0;
}

}  // namespace

int main() {
    const char* role = std::getenv("DEMO_ROLE");
    if (role && std::string(role) == "child") return qt::run_program_binary_with("CHILD.EXE", child, nullptr);
    if (role && std::string(role) == "again") return qt::run_program_binary_with("AGAIN.EXE", again, nullptr);
    return qt::run_program_binary_with("DEMO.EXE", demo, nullptr);
}
