// The mouse driver's functions, the no-mouse mode and the keyboard buffer.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

TEST(MouseDriver, PositionsArePixelsOfTheTextScreenWithinLimits) {
    qt::VideoMemory video;
    qt::MouseDriver mouse(video, true);
    mouse.call(0);
    mouse.call(7, 0, 25, 600);
    mouse.call(8, 0, 24, 180);
    mouse.report({22, 67, 0});
    auto r = mouse.call(3);
    EXPECT_EQ(r.cx, 528);
    EXPECT_EQ(r.dx, 168);
    mouse.report({1, 1, 0});
    r = mouse.call(3);
    EXPECT_EQ(r.cx, 25);
    EXPECT_EQ(r.dx, 24);
    mouse.call(4, 0, 464, 170);
    r = mouse.call(3);
    EXPECT_EQ(r.cx, 464);
    EXPECT_EQ(r.dx, 170);
}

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
    EXPECT_EQ(mouse.call(5, 0).bx, 0);
    EXPECT_EQ(mouse.call(5, 1).bx, 1);
}

TEST(MouseDriver, ShowAndHideMoveThePointerCell) {
    qt::VideoMemory video;
    qt::MouseDriver mouse(video, true);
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
    for (int ax : {0, 1, 2, 3, 4, 5, 7, 8}) {
        qt::MouseRegisters regs{ax, 11, 22, 33};
        mouse.interrupt(regs);
        EXPECT_EQ(regs.ax, ax);
        EXPECT_EQ(regs.bx, 11);
        EXPECT_EQ(regs.cx, 22);
        EXPECT_EQ(regs.dx, 33);
    }
}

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
    keys.trap_f9_f10(false);
    keys.push(qt::extended_key(qt::scan::kF9));
    EXPECT_EQ(keys.inkey(), qt::extended_key(qt::scan::kF9));
}

}  // namespace
