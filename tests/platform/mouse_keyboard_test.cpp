// The mouse driver's functions, the no-mouse mode and the keyboard buffer.
#include <gtest/gtest.h>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"

namespace {

// Limits are set in driver units, eight to a cell, and need not fall on a cell's corner. Positions
// are first held within them and then taken down to the corner.
TEST(MouseDriver, PositionsAreCellCornersOfTheTextScreenWithinLimits) {
    qt::VideoMemory video;
    qt::MouseDriver mouse(video, true);
    mouse.call(0);
    // Function 7 sets the limits across and function 8 those down. The upper 180 lies inside the
    // cell that starts at 176, which is row 23, and the lower 25 inside the cell that starts at
    // 24, which is column 4.
    mouse.call(7, 0, 25, 600);
    mouse.call(8, 0, 24, 180);
    // A move to a cell, or a placement (function 4), with qtmenu's limits:
    // the driver gives x = 8 (column - 1), y = 8 (row - 1) of the cell the
    // pointer is in, also where a limit or a placement falls between cells.
    struct Case {
        // For example, a report of row 25, column 80 would be x = 632, y = 192. The limits make
        // that 600 and 180, and the cell corner makes it 600 and 176: row 23, column 76.
        int row, column;  // a host report, or 0 for a placement
        int place_x, place_y;
        int x, y, pointer_row, pointer_column;
    } cases[] = {
        {22, 67, 0, 0, 528, 168, 22, 67}, {1, 1, 0, 0, 24, 24, 4, 4},       {25, 80, 0, 0, 600, 176, 23, 76},
        {0, 0, 464, 170, 464, 168, 22, 59}, {0, 0, 0, 0, 24, 24, 4, 4},     {0, 0, 1000, 1000, 600, 176, 23, 76},
        {11, 71, 0, 0, 560, 80, 11, 71},
    };
    for (const Case& c : cases) {
        if (c.row)
            mouse.report({c.row, c.column, 0});
        else
            mouse.call(4, 0, c.place_x, c.place_y);
        auto r = mouse.call(3);
        EXPECT_EQ(r.cx, c.x) << c.row << "," << c.column << " " << c.place_x << "," << c.place_y;
        EXPECT_EQ(r.dx, c.y) << c.row << "," << c.column << " " << c.place_x << "," << c.place_y;
        // Function 5 returns the position beside its press count, and it must agree with function
        // 3.
        EXPECT_EQ(mouse.call(5, 0).cx, c.x);
        EXPECT_EQ(video.state().pointer_row, c.pointer_row);
        EXPECT_EQ(video.state().pointer_column, c.pointer_column);
    }
}

// Bit 1 is the left button and bit 2 the right. A press is counted when a bit goes from clear to
// set, so the step from 1 to 3 adds a right press and no second left one for the button still
// held.
TEST(MouseDriver, CountsPressesPerButtonAndForgetsThemOnRead) {
    qt::VideoMemory video;
    qt::MouseDriver mouse(video, true);
    mouse.call(0);
    mouse.report({5, 5, 1});
    mouse.report({5, 5, 0});
    mouse.report({5, 5, 1});
    mouse.report({5, 6, 3});  // right pressed while left held
    EXPECT_EQ(mouse.call(3).bx, 3);
    EXPECT_EQ(mouse.call(5, 0).bx, 2);
    // Reading clears the count of the button asked for only: the right button's press is still
    // there afterwards.
    EXPECT_EQ(mouse.call(5, 0).bx, 0);
    EXPECT_EQ(mouse.call(5, 1).bx, 1);
}

TEST(MouseDriver, ShowAndHideMoveThePointerCell) {
    qt::VideoMemory video;
    qt::MouseDriver mouse(video, true);
    // The reset leaves the pointer hidden until function 1 shows it.
    mouse.call(0);
    EXPECT_EQ(video.state().pointer_visible, 0);
    mouse.call(1);
    mouse.report({10, 20, 0});
    EXPECT_EQ(video.state().pointer_visible, 1);
    EXPECT_EQ(video.state().pointer_row, 10);
    EXPECT_EQ(video.state().pointer_column, 20);
    mouse.call(2);
    EXPECT_EQ(video.state().pointer_visible, 0);
}

TEST(MouseDriver, WithoutAMouseEveryCallLeavesTheRegisters) {
    qt::VideoMemory video;
    qt::MouseDriver mouse(video, false);
    mouse.report({3, 3, 7});
    // A caller learns that there is no mouse from function 0 leaving ax at 0, so the registers
    // must come back untouched even after the report above.
    for (int ax : {0, 1, 2, 3, 4, 5, 7, 8}) {
        qt::MouseRegisters regs{ax, 11, 22, 33};
        mouse.interrupt(regs);
        EXPECT_EQ(regs.ax, ax);
        EXPECT_EQ(regs.bx, 11);
        EXPECT_EQ(regs.cx, 22);
        EXPECT_EQ(regs.dx, 33);
    }
}

// While the trap is on, F10 never enters the queue: "a" and F1 come out as if it had not been
// pressed. Taking the noted key clears it, so the second take gives 0.
TEST(Keyboard, TrapNotesF9AndF10InsteadOfQueueingThem) {
    qt::Keyboard keys;
    keys.trap_f9_f10(true);
    keys.push("a");
    keys.push(qt::extended_key(qt::scan::kF10));
    keys.push(qt::extended_key(qt::scan::kF1));
    EXPECT_EQ(keys.inkey(), "a");
    EXPECT_EQ(keys.inkey(), qt::extended_key(qt::scan::kF1));
    EXPECT_EQ(keys.inkey(), "");
    EXPECT_EQ(keys.take_trapped_key(), qt::scan::kF10);
    EXPECT_EQ(keys.take_trapped_key(), 0);
    // With the trap off, F9 is queued like the other keys.
    keys.trap_f9_f10(false);
    keys.push(qt::extended_key(qt::scan::kF9));
    EXPECT_EQ(keys.inkey(), qt::extended_key(qt::scan::kF9));
}

}  // namespace
