// The colour scheme as qtmenu draws with it: each entry of QTL.18 that lies
// outside the console's range (foreground 0-31, background 0-15, character
// 0-255) falls back to its default, so a damaged file still gives a screen.
#include "menu/usable_colours.h"

namespace qtmenu {

qt::ColourScheme read_usable_colours(dos::FileView& files, bool* has_record) {
    return qt::usable_colours(qt::files::read_colour_scheme(files, has_record));
}

}  // namespace qtmenu
