// Whole-screen dumps for golden tests: the text of every row (UTF-8), then a
// map of the attributes, one letter per attribute in order of first
// appearance with a legend (a=07 is grey on black: foreground in the low
// digit, background in the high one), so that a fault in a position or a
// colour shows at a glance.
//
// The dumps are files of the source tree (tests/<area>/golden/). To take a
// screen anew on purpose, after a change that moves it, run the test with
// QUINTREL_UPDATE_GOLDEN=1, for example
//     QUINTREL_UPDATE_GOLDEN=1 build-test/bin/help_tests --gtest_filter='*Golden*'
// and read the change with git diff before committing it: the test then
// compares with what it has just written, so it passes whatever the screen.
#pragma once
#include <string>

#include "platform/machine/headless.h"

namespace qt::test {

std::string screen_with_attributes(const HeadlessMachine& hm);
// Compares the screen with the dump saved at a path of the source tree.
void expect_golden_screen(const HeadlessMachine& hm, const std::string& path);

}  // namespace qt::test
