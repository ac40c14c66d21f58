// The frame of Zephrin's day: two rules, under the headings and under the
// hours, and the title.
#include "zephrin/zephrin_flow.h"

namespace zephrin {

void draw_frame(qt::Machine& m, const Zephrin& s) {
    books::draw_frame(m, s, {4, 18}, 27, " Zephrin - appointment book ");
}

}  // namespace zephrin
