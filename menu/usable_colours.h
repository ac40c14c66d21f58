// Reading the colour scheme QTL.18 so that garbage in it cannot stop the
// screen from being drawn: an entry outside what the console can show takes
// its default.
#pragma once
#include "platform/machine/shared_files.h"

namespace dos {
class FileView;
}

namespace qtmenu {

// has_record: whether the file held record 1.
qt::ColourScheme read_usable_colours(dos::FileView& files, bool* has_record = nullptr);

}  // namespace qtmenu
