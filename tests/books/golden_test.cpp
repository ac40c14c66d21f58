// Whole screens of both books against saved dumps of their text and
// attributes (support/golden_screen.h); QUINTREL_UPDATE_GOLDEN=1 writes the
// dumps anew.
#include "books_fixture.h"
#include "support/golden_screen.h"

namespace books_test {
namespace {

void expect_golden(const qt::HeadlessMachine& hm, const std::string& name) {
    qt::test::expect_golden_screen(hm, std::string(QUINTREL_SOURCE_DIR) + "/tests/books/golden/" + name);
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
