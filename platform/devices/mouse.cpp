// Mouse driver functions over host reports.
#include "platform/devices/mouse.h"

#include <algorithm>

namespace qt {

namespace {

// In text mode the driver gives positions in whole cells of 8 x 8 of its
// virtual screen: a position placed or limited in between reads as the
// cell's corner (464, 170 reads 464, 168).
int cell_corner(int pixels) { return pixels & ~7; }

}  // namespace

int MouseDriver::x() const { return cell_corner(m_x); }
int MouseDriver::y() const { return cell_corner(m_y); }

void MouseDriver::reset() {
    m_presses[0] = m_presses[1] = m_presses[2] = 0;
    m_releases[0] = m_releases[1] = m_releases[2] = 0;
    m_pressed_unseen = m_unseen_clicks = m_seen_clicks = 0;
    m_min_x = 0;
    m_max_x = 639;
    m_min_y = 0;
    m_max_y = 199;
    m_shown = 0;
    m_x = 320;
    m_y = 96;
    update_pointer_cell();
}

void MouseDriver::move_to(int x, int y) {
    m_x = std::clamp(x, m_min_x, m_max_x);
    m_y = std::clamp(y, m_min_y, m_max_y);
    update_pointer_cell();
}

void MouseDriver::update_pointer_cell() {
    ScreenState& s = m_video.state();
    s.pointer_row = std::clamp(m_y / 8 + 1, 1, kScreenRows);
    s.pointer_column = std::clamp(m_x / 8 + 1, 1, kScreenColumns);
    s.pointer_visible = (m_present && m_shown > 0) ? 1 : 0;
    m_video.touch();
}

void MouseDriver::interrupt(MouseRegisters& regs) {
    if (m_pump) m_pump();
    if (!m_present) return;
    switch (regs.ax) {
    case 0:
        reset();
        regs.ax = 0xFFFF;
        regs.bx = 3;
        break;
    case 1:
        if (m_shown < 1) ++m_shown;
        update_pointer_cell();
        break;
    case 2:
        --m_shown;
        update_pointer_cell();
        break;
    case 3:
        // A click that came and went since the last poll still reads as
        // held, for the rest of this pass.
        m_seen_clicks |= m_unseen_clicks;
        m_unseen_clicks = 0;
        m_pressed_unseen = 0;
        regs.bx = m_buttons | m_seen_clicks;
        regs.cx = x();
        regs.dx = y();
        break;
    case 4:
        move_to(regs.cx, regs.dx);
        break;
    case 5: {
        int button = std::clamp(regs.bx, 0, 2);
        regs.ax = m_buttons;
        regs.bx = m_presses[button];
        regs.cx = x();
        regs.dx = y();
        m_presses[button] = 0;
        break;
    }
    case 6: {
        int button = std::clamp(regs.bx, 0, 2);
        regs.ax = m_buttons;
        regs.bx = m_releases[button];
        regs.cx = x();
        regs.dx = y();
        m_releases[button] = 0;
        break;
    }
    case 7:
        m_min_x = std::min(regs.cx, regs.dx);
        m_max_x = std::max(regs.cx, regs.dx);
        move_to(m_x, m_y);
        break;
    case 8:
        m_min_y = std::min(regs.cx, regs.dx);
        m_max_y = std::max(regs.cx, regs.dx);
        move_to(m_x, m_y);
        break;
    default:
        break;
    }
}

void MouseDriver::end_pass() { m_seen_clicks = 0; }

MouseRegisters MouseDriver::call(int ax, int bx, int cx, int dx) {
    MouseRegisters regs{ax, bx, cx, dx};
    interrupt(regs);
    return regs;
}

void MouseDriver::report(const MouseReport& report) {
    if (!m_present) return;
    // Buttons map to the driver's bits: 1 left, 2 right, 4 middle.
    static const int kBit[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const bool down = report.buttons & kBit[i], was_down = m_buttons & kBit[i];
        if (down && !was_down) {
            ++m_presses[i];
            m_pressed_unseen |= kBit[i];
        }
        if (!down && was_down) {
            ++m_releases[i];
            // Released before any poll saw it held: keep it for the next poll.
            if (m_pressed_unseen & kBit[i]) m_unseen_clicks |= kBit[i];
        }
    }
    m_buttons = report.buttons & 7;
    move_to(8 * (report.column - 1), 8 * (report.row - 1));
}

}  // namespace qt
