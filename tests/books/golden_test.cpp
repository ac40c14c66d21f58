// Whole screens of both books against saved dumps: the text of every row,
// then a map of the attributes (one letter per attribute, in order of first
// appearance, with the legend below), so that a fault in a position or a
// colour shows at a glance. QUINTREL_UPDATE_GOLDEN=1 writes the dumps anew.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "books_fixture.h"
#include "platform/codec/cp437.h"

namespace books_test {
namespace {

std::string screen_with_attributes(const qt::HeadlessMachine& hm) {
    std::string dump;
    for (int row = 1; row <= 25; ++row) dump += qt::cp437_to_utf8(hm.row(row)) + "\n";
    dump += "\n";
    std::map<int, char> letters;
    std::string legend;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const int attr = hm.attr(row, column);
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

void expect_golden(const qt::HeadlessMachine& hm, const std::string& name) {
    const std::string path = std::string(QUINTREL_SOURCE_DIR) + "/tests/books/golden/" + name;
    const std::string dump = screen_with_attributes(hm);
    if (std::getenv("QUINTREL_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << dump;
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(dump, golden.str()) << name;
}

// A scheme whose parts all differ, so that the attribute map tells them
// apart: background 1, text 14, numbers 3, names 11, general 13, border 12.
void distinct_colours(qt::HeadlessMachine& hm) {
    hm.write_file("QTL.18", " 1" + pad(" 14", 4) + pad(" 3", 4) + pad(" 11", 4) + pad(" 13", 4) + " 204" +
                                pad(" 8", 4) + pad(" 12", 4));
}

TEST_F(BooksTest, RostavoListMatchesGoldenDump) {
    distinct_colours(hm);
    std::string bytes;
    for (const char* name : {"Carl Moss", "Adam Quill", "Bea Lund"})
        bytes += pad(name, 30) + pad("555-0101", 20) + pad("12 Harbour Road", 35) + pad("Portsea", 35);
    hm.write_file("ROSTAVO.QTL", bytes);
    keys({qt::extended_key(qt::scan::kDown)});
    run("ROSTAVO.EXE");
    expect_golden(hm, "rostavo_list.txt");
}

TEST_F(BooksTest, ZephrinDayMatchesGoldenDump) {
    distinct_colours(hm);
    hm.write_file("ZEPHRIN.QTL", pad("03-14-2026", 10) + pad("", 60) + pad("Dentist", 60) + std::string(480, ' ') +
                                     pad("Train to the coast", 60));
    run("ZEPHRIN.EXE");
    expect_golden(hm, "zephrin_day.txt");
}

}  // namespace
}  // namespace books_test
