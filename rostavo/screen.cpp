// The frame of Rostavo's list: two rules, under the headings and above the
// address of the selected name, and the title.
#include "rostavo/rostavo_flow.h"

namespace rostavo {

void draw_frame(qt::Machine& m, const Rostavo& s) {
    books::draw_frame(m, s, {4, 20}, 25, " Rostavo - phone & address book ");
}

}  // namespace rostavo
