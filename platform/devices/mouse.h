// The mouse driver of software interrupt 33h: functions 0, 1, 2, 3, 4, 5, 7
// and 8 over the pointer state the host reports. Without a mouse every call
// leaves its registers as they were.
#pragma once
#include <functional>

#include "platform/devices/host.h"
#include "platform/devices/video_memory.h"

namespace qt {

struct MouseRegisters {
    int ax = 0, bx = 0, cx = 0, dx = 0;
};

class MouseDriver {
public:
    MouseDriver(VideoMemory& video, bool present) : m_video(video), m_present(present) {}

    void interrupt(MouseRegisters& regs);
    // Shorthand: call function ax with bx, cx, dx and return the registers.
    MouseRegisters call(int ax, int bx = 0, int cx = 0, int dx = 0);

    // A report from the host (position in text cells, buttons held).
    void report(const MouseReport& report);
    // The end of a pass of the program's polling loop. A button pressed and
    // released between two polls (a tap whose press and release arrived in
    // one read) reads as held until the pass after the one that saw it, as
    // with a real driver that saw the press at its own interrupt.
    void end_pass();
    bool present() const { return m_present; }
    // Called before every function, so the driver sees the host's latest
    // reports (the machine moves arrived input in).
    void set_pump(std::function<void()> pump) { m_pump = std::move(pump); }
    void set_present(bool present) { m_present = present; }

    // The position as functions 3 and 5 give it (whole cells).
    int x() const;
    int y() const;
    int buttons() const { return m_buttons; }
    bool shown() const { return m_shown > 0; }

private:
    void reset();
    void move_to(int x, int y);
    void update_pointer_cell();

    VideoMemory& m_video;
    bool m_present;
    int m_x = 0, m_y = 0;
    int m_buttons = 0;
    int m_presses[3] = {0, 0, 0};
    int m_releases[3] = {0, 0, 0};
    int m_pressed_unseen = 0;  // pressed since the last poll of function 3
    int m_unseen_clicks = 0;  // buttons released before function 3 saw them down
    int m_seen_clicks = 0;    // those that function 3 has reported, held for this pass
    int m_min_x = 0, m_max_x = 639, m_min_y = 0, m_max_y = 199;
    int m_shown = 0;  // the driver's show counter: visible when 1
    std::function<void()> m_pump;
};

}  // namespace qt
