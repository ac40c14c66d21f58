// Whole-screen dumps for golden tests (see golden_screen.h).
#include "support/golden_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/codec/cp437.h"

namespace qt::test {

// The text and the attribute map come from two passes over the same 25 rows of 80 columns. The
// legend grows during the second pass and is appended after the map.
std::string screen_with_attributes(const HeadlessMachine& hm) {
    std::string dump;
    for (int row = 1; row <= 25; ++row) dump += cp437_to_utf8(hm.row(row)) + "\n";
    dump += "\n";
    std::map<int, char> letters;
    std::string legend;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const int attr = hm.attr(row, column);
            // The letter offered is the one for the current map size, and emplace keeps it only
            // for a new attribute: the first gets a, the second b, and a repeat finds its earlier
            // letter.
            auto [it, added] = letters.emplace(attr, static_cast<char>('a' + letters.size()));
            if (added) {
                char entry[16];
                std::snprintf(entry, sizeof entry, "%c=%02X ", it->second, attr);
                legend += entry;
            }
            dump += it->second;
        }
        dump += "\n";
    }
    return dump + legend + "\n";
}

void expect_golden_screen(const HeadlessMachine& hm, const std::string& path) {
    const std::string dump = screen_with_attributes(hm);
    if (std::getenv("QUINTREL_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << dump;
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    // A dump file that can't be opened reads as empty text, so the comparison fails.
    EXPECT_EQ(dump, golden.str()) << path << ": QUINTREL_UPDATE_GOLDEN=1 saves the screen anew";
}

}  // namespace qt::test
