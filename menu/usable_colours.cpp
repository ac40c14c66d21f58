// The colour scheme as qtmenu draws with it: each entry of QTL.18 that lies
// outside the console's range (foreground 0-31, background 0-15, character
// 0-255) falls back to its default, so a damaged file still gives a screen.
#include "menu/usable_colours.h"

namespace qtmenu {

qt::ColourScheme read_usable_colours(dos::FileView& files, bool* has_record) {
    const qt::ColourScheme read = qt::files::read_colour_scheme(files, has_record);
    const qt::ColourScheme defaults;
    auto within = [](int value, int low, int high, int fallback) {
        return value >= low && value <= high ? value : fallback;
    };
    qt::ColourScheme s;
    s.background = within(read.background, 0, 15, defaults.background);
    s.text = within(read.text, 0, 31, defaults.text);
    s.numbers = within(read.numbers, 0, 31, defaults.numbers);
    s.names = within(read.names, 0, 31, defaults.names);
    s.general = within(read.general, 0, 31, defaults.general);
    s.backdrop_char = within(read.backdrop_char, 0, 255, defaults.backdrop_char);
    s.backdrop = within(read.backdrop, 0, 31, defaults.backdrop);
    s.border = within(read.border, 0, 31, defaults.border);
    return s;
}

}  // namespace qtmenu
