// Whole-screen dumps for golden tests: the text of every row (UTF-8), then a
// map of the attributes, one letter per attribute in order of first
// appearance with a legend, so that a fault in a position or a colour shows
// at a glance. QUINTREL_UPDATE_GOLDEN=1 writes the saved dumps anew.
#pragma once
#include <string>

#include "platform/headless.h"

namespace qt::test {

std::string screen_with_attributes(const HeadlessMachine& hm);
// Compares the screen with the dump saved at a path of the source tree.
void expect_golden_screen(const HeadlessMachine& hm, const std::string& path);

}  // namespace qt::test
