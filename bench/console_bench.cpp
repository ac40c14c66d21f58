// Figures of the renderer alone: the bytes it sends for a full redraw of a
// busy 80x25 screen, for a one-line change and for one cell. What the real
// programs send on a terminal is screen_bytes_bench's and idle_bench's; an
// idle screen's processor time, idle_bench's.
#include <cstdio>
#include <random>

#include "platform/terminal/renderer.h"

namespace {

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

    return 0;
}
