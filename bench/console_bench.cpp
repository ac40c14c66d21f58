// Figures of the terminal layer: bytes the renderer sends for a full redraw
// of a busy 80x25 screen and for a one-line change, and the processor time
// of an idle polling loop (5 ms passes waiting on input that never comes).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_host.h"

namespace {

double cpu_seconds() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// A screen like a busy menu: text and box characters in runs of colours.
void fill_busy(qt::ScreenState& state) {
    std::mt19937 rng(437);
    std::uint8_t attr = 0x1E;
    for (std::size_t i = 0; i < qt::kVisibleBytes; i += 2) {
        if (rng() % 6 == 0) attr = static_cast<std::uint8_t>(rng() % 0x80);
        state.page[i] = static_cast<std::uint8_t>(rng() % 3 ? 'A' + rng() % 26 : 0xB0 + rng() % 48);
        state.page[i + 1] = attr;
    }
}

}  // namespace

int main() {
    qt::ScreenState state;
    qt::clear_page(state);
    fill_busy(state);
    std::size_t full = qt::render::render_state(state).size();
    for (int c = 0; c < qt::kScreenColumns; ++c) state.page[(11 * qt::kScreenColumns + c) * 2] ^= 1;
    std::size_t line = qt::render::render_state(state).size();
    state.page[(11 * qt::kScreenColumns + 40) * 2] ^= 1;
    std::size_t cell = qt::render::render_state(state).size();
    std::printf("full redraw of a busy 80x25 screen: %zu bytes\n", full);
    std::printf("one changed line (80 cells):        %zu bytes\n", line);
    std::printf("one changed cell:                    %zu bytes\n", cell);

    int fds[2];
    if (::pipe(fds) != 0) return 1;
    qt::TerminalHostOptions options;
    options.input_fd = fds[0];
    qt::TerminalHost host(options);
    const auto pass = std::chrono::microseconds(5000);
    const auto run_for = std::chrono::seconds(3);
    std::vector<qt::InputEvent> events;
    double cpu_start = cpu_seconds();
    auto start = std::chrono::steady_clock::now();
    long passes = 0;
    while (std::chrono::steady_clock::now() - start < run_for) {
        host.present();
        host.wait(pass);
        host.poll_input(events);
        ++passes;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = cpu_seconds() - cpu_start;
    std::printf("idle loop: %ld passes in %.2f s (%.2f ms a pass)\n", passes, wall, wall * 1000 / passes);
    std::printf("idle loop processor time: %.1f ms per minute, %.3f %% of one processor\n", cpu / wall * 60000,
                cpu / wall * 100);
    return 0;
}
