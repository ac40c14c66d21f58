// The plain host: waits in poll(2) on standard input, decodes what comes as
// keys, and runs children in the same process group.
#include "platform/terminal/plain_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/terminal/terminal_host.h"

namespace qt {

bool PlainHost::read_stdin(std::chrono::microseconds timeout) {
    if (m_input == PlainInput::None || m_closed) {
        m_closed = true;
        if (timeout.count() > 0) {
            struct timespec ts {static_cast<time_t>(timeout.count() / 1000000),
                                static_cast<long>((timeout.count() % 1000000) * 1000)};
            ::nanosleep(&ts, nullptr);
        }
        return false;
    }
    struct pollfd p {m_fd, POLLIN, 0};
    struct timespec ts {static_cast<time_t>(timeout.count() / 1000000),
                        static_cast<long>((timeout.count() % 1000000) * 1000)};
    if (::ppoll(&p, 1, &ts, nullptr) <= 0) return false;
    char buf[4096];
    ssize_t got = ::read(m_fd, buf, sizeof buf);
    if (got > 0) {
        std::size_t before = m_queue.size();
        // A script written on DOS ends its lines in CR LF: that is one
        // Enter, not two (the LF may come in the next read).
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(got));
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buf[i];
            if (!(c == '\n' && m_after_cr)) bytes.push_back(c);
            m_after_cr = c == '\r';
        }
        m_decoder.feed(bytes, std::chrono::steady_clock::now(), m_queue);
        return m_queue.size() > before;
    }
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        m_closed = true;
        return true;
    }
    return false;
}

void PlainHost::wait(std::chrono::microseconds max_wait) {
    auto end = std::chrono::steady_clock::now() + max_wait;
    while (true) {
        auto now = std::chrono::steady_clock::now();
        std::size_t before = m_queue.size();
        m_decoder.expire(now, m_queue);
        if (m_queue.size() > before || now >= end) return;
        auto until = end;
        if (auto deadline = m_decoder.deadline(); deadline && *deadline < until) until = *deadline;
        auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(until - now);
        if (read_stdin(std::max(timeout, std::chrono::microseconds(1)))) return;
    }
}

void PlainHost::poll_input(std::vector<InputEvent>& out) {
    while (!m_closed && read_stdin(std::chrono::microseconds(0))) {
    }
    // At the end of input a waiting Esc is complete.
    if (m_closed) m_decoder.expire(std::chrono::steady_clock::time_point::max(), m_queue);
    else m_decoder.expire(std::chrono::steady_clock::now(), m_queue);
    for (auto& event : m_queue) out.push_back(std::move(event));
    m_queue.clear();
    if (m_closed) {
        InputEvent closed;
        closed.kind = InputEvent::Kind::Closed;
        out.push_back(closed);
    }
}

int PlainHost::run_host_program(const HostCommand& command) {
    return spawn_and_wait(command, ChildGroup::Same, SessionEnvironment::Strip);
}

int PlainHost::run_session_child(const HostCommand& command) {
    return spawn_and_wait(command, ChildGroup::Same, SessionEnvironment::Keep);
}

}  // namespace qt
