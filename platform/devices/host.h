// What differs between a run on a real terminal and a run on the headless
// machine of the tests: time, waiting, terminal input, drawing, and handing
// the terminal to a host program.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qt {

// A mouse report in text cells: the buttons held after the event
// (1 left, 2 right, 4 middle) and the pointer cell, 1-based.
struct MouseReport {
    int row = 1;
    int column = 1;
    int buttons = 0;
};

struct InputEvent {
    // Refused: a character was typed that no key can carry (outside code
    // page 437, or not UTF-8 at all); prompts answer it with their refusal.
    enum class Kind { Key, Mouse, Refused, Closed };
    Kind kind = Kind::Key;
    // Closed: the terminal is gone, so the keys typed ahead go with it
    // (input that merely ended, such as a script's, is still read).
    bool typed_ahead_lost = false;
    // A BIOS key: one character, or character 0 and the scan code.
    std::string key;
    MouseReport mouse;
};

// A host program to start with the terminal handed over.
struct HostCommand {
    std::vector<std::string> argv;  // argv[0] is the executable's path
    std::string working_directory;  // host directory
    std::vector<std::string> extra_environment;  // NAME=value
    // Standard input and output as host files the system names (/dev/null,
    // its own scratch files); empty: the terminal. The output file is
    // appended to.
    std::string stdin_path;
    std::string stdout_path;
    // In their place, descriptors the caller opened and keeps (a DOS
    // redirection or pipe, as the file view opened it): never opened again
    // by a path, which a link may have taken meanwhile. -1: none.
    int stdin_fd = -1;
    int stdout_fd = -1;
    // Standard error as a host file, appended to; empty: the terminal.
    std::string stderr_path;
};

class Host {
public:
    virtual ~Host() = default;

    // Wall-clock time of the host (real or virtual).
    virtual std::chrono::system_clock::time_point wall_now() = 0;
    // Waits up to max_wait; returns early when input arrives.
    virtual void wait(std::chrono::microseconds max_wait) = 0;
    // Appends the input that has arrived, without waiting.
    virtual void poll_input(std::vector<InputEvent>& out) = 0;
    // Shows the video memory (the renderer); cheap when nothing changed.
    virtual void present() = 0;
    // A timed delay that reads no keys (a tone, a pause) begins or ends: a
    // cursor the program moved away is not shown for the delay's length
    // alone, since it comes back before the next key is read.
    virtual void delaying(bool) {}
    // Runs a host program in the foreground with the terminal handed over;
    // returns its exit code, or -1 when it could not be started.
    virtual int run_host_program(const HostCommand& command) = 0;
    // Runs a program of the system as a child that shares the session
    // (screen and DOS state) and keeps the terminal as it is.
    virtual int run_session_child(const HostCommand& command) = 0;
    // True for the headless machine of the tests.
    virtual bool headless() const = 0;
};

}  // namespace qt
