// The host of a run without a terminal (standard output is a file or a
// pipe): no drawing, standard input as keys, children without a hand-over.
#pragma once
#include <chrono>
#include <vector>

#include "platform/devices/host.h"
#include "platform/terminal/key_decoder.h"

namespace qt {

enum class PlainInput {
    Stdin,  // bytes of standard input are keys; its end reports Closed
    None,   // no input ever comes: Closed at once
};

class PlainHost : public Host {
public:
    // input_fd: where PlainInput::Stdin reads (standard input, or a pipe in tests).
    explicit PlainHost(PlainInput input = PlainInput::Stdin, int input_fd = 0) : m_input(input), m_fd(input_fd) {}

    std::chrono::system_clock::time_point wall_now() override { return std::chrono::system_clock::now(); }
    void wait(std::chrono::microseconds max_wait) override;
    void poll_input(std::vector<InputEvent>& out) override;
    void present() override {}
    int run_host_program(const HostCommand& command) override;
    int run_session_child(const HostCommand& command) override;
    bool headless() const override { return false; }

private:
    bool read_stdin(std::chrono::microseconds timeout);

    PlainInput m_input;
    int m_fd;
    keys::KeyDecoder m_decoder;
    std::vector<InputEvent> m_queue;
    bool m_closed = false;
    bool m_after_cr = false;
};

}  // namespace qt
