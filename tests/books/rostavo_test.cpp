// Rostavo on the headless machine: the list and its paging, adding,
// changing, deleting, finding and printing names, keys and clicks, damaged
// records and a book changed on the host, and the way back to the menu.
#include "books_fixture.h"
#include "rostavo/rostavo_flow.h"

namespace books_test {
namespace {

using qt::scan::kDown;
using qt::scan::kEnd;
using qt::scan::kPgDn;
using qt::scan::kPgUp;
using qt::scan::kUp;

// Four padded fields of 30, 20, 35 and 35 characters make a record of 120 bytes: the phone starts
// at byte 30, the street at 50 and the town at 85. The tests compare whole files with these
// strings, so a changed width would break every expected book.
std::string card_record(const std::string& name, const std::string& phone = "", const std::string& street = "",
                        const std::string& town = "") {
    return pad(name, 30) + pad(phone, 20) + pad(street, 35) + pad(town, 35);
}

// The book and the scripted keys have to be in place before run_book(), because the checks read
// the screen and the file as the finished run left them.
class RostavoTest : public BooksTest {
protected:
    // The records are joined without a separator, so a record is found by its length alone: one
    // that is not 120 bytes long would shift those after it. An empty list writes a file of no
    // bytes, which is not the same as having no file.
    void book(const std::vector<std::string>& records) {
        std::string bytes;
        for (const std::string& r : records) bytes += r;
        hm.write_file("ROSTAVO.QTL", bytes);
    }
    // A missing book and an empty one both give "", so a test that expects "" accepts either.
    std::string book_bytes() const { return hm.file_exists("ROSTAVO.QTL") ? hm.read_file("ROSTAVO.QTL") : ""; }
    // The name shown on a list row (rows 5 to 19).
    std::string listed(int row) const { return qt::rtrim(row_text(row, 3, 30)); }
    std::vector<std::string> run_book() { return run("ROSTAVO.EXE"); }
};

// No book is written first, so the program has to start without its file. The empty list still
// counts as one page.
TEST_F(RostavoTest, AnEmptyBookSaysHowToBegin) {
    run_book();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_TRUE(hm.screen_contains(" Rostavo - phone & address book ")) << hm.screen_dump();
    EXPECT_TRUE(hm.screen_contains("The book is empty. Press A to add a name."));
    EXPECT_EQ(row_text(2, 3, 8), " 0 names");
    EXPECT_EQ(row_text(2, 64, 11), "Page 1 of 1");
    EXPECT_EQ(row_text(24, 3, 5), "A Add");
    EXPECT_EQ(row_text(24, 64, 8), "Esc Menu");
    // Reading the book writes nothing.
    EXPECT_EQ(book_bytes(), "");
}

TEST_F(RostavoTest, NamesInNameOrderInTheColoursOfTheScheme) {
    // QTL.18: background 1, text 14, numbers 3, names 11, general 13,
    // backdrop 204 in 8, border 12.
    hm.write_file("QTL.18", " 1" + pad(" 14", 4) + pad(" 3", 4) + pad(" 11", 4) + pad(" 13", 4) + " 204" +
                                pad(" 8", 4) + pad(" 12", 4));
    // The file order is zoe, Adam, Mira, so the rows below show that the list is sorted after
    // reading. Adam comes first and starts out selected, which is why rows 21 and 22 show his
    // street and town.
    book({card_record("zoe Brandt", "555-0101"), card_record("Adam Quill", "555-0199", "1 Elm Street", "Oakridge"),
          card_record("Mira Holt")});
    run_book();
    EXPECT_EQ(listed(5), "Adam Quill") << hm.screen_dump();
    EXPECT_EQ(listed(6), "Mira Holt");
    EXPECT_EQ(listed(7), "zoe Brandt");
    EXPECT_EQ(row_text(5, 35, 8), "555-0199");
    EXPECT_EQ(row_text(5, 57, 12), "1 Elm Street");
    EXPECT_EQ(row_text(21, 3, 20), "Street: 1 Elm Street");
    EXPECT_EQ(row_text(22, 3, 16), "Town  : Oakridge");
    EXPECT_EQ(row_text(2, 3, 8), " 3 names");
    // The selected name: background colour on the names colour; the others
    // in the names colour; the frame in the border colour; the title in
    // the general colour.
    EXPECT_EQ(hm.attr(5, 3), 1 | (11 << 4) | 0x80);
    // The foreground is in the low four bits and the background above them: names on the
    // background colour are 11 on 1, or 0x1B. The selected row swaps the two to 1 on 11, or 0xB1,
    // where 11 << 4 has already set the top bit.
    EXPECT_EQ(hm.attr(6, 3), 11 | (1 << 4));
    EXPECT_EQ(hm.attr(1, 1), 12 | (1 << 4));
    EXPECT_EQ(hm.attr(1, 26), 13 | (1 << 4));
    EXPECT_EQ(hm.attr(3, 3), 3 | (1 << 4));
}

TEST_F(RostavoTest, PagingFifteenNamesAPage) {
    std::vector<std::string> records;
    // The leading zero keeps name order equal to number order; without it "Name 10" would sort
    // before "Name 2".
    for (int n = 1; n <= 20; ++n) records.push_back(card_record("Name " + std::string(n < 10 ? "0" : "") + std::to_string(n)));
    book(records);
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string first_row, selected, page;
    };
    // PgDn moves the selection by fifteen: from 1 to 16, then to 31, which is held at 20. End,
    // PgUp and Up go from 20 to 5 to 4, back on page 1. Fifteen Downs go from 1 to 16, and the
    // page turns with the selection.
    const std::vector<Case> cases = {
        {"first page", {}, "Name 01", "Name 01", "Page 1 of 2"},
        {"PgDn", {ext(kPgDn)}, "Name 16", "Name 16", "Page 2 of 2"},
        {"PgDn twice stops at the last name", {ext(kPgDn), ext(kPgDn)}, "Name 16", "Name 20", "Page 2 of 2"},
        {"Down past the page", {ext(kEnd), ext(kPgUp), ext(kUp)}, "Name 01", "Name 04", "Page 1 of 2"},
        {"Down", std::vector<std::string>(15, ext(kDown)), "Name 16", "Name 16", "Page 2 of 2"},
    };
    // Each case runs on a machine of its own with the book copied over, so the selection left by
    // one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("ROSTAVO.QTL", hm.read_file("ROSTAVO.QTL"));
        for (const std::string& key : c.keys) m.host().wait_passes(2).key(key);
        m.run("ROSTAVO.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(5, 3, 30)), c.first_row) << m.screen_dump();
        EXPECT_EQ(m.row_text(2, 64, 11), c.page);
        // The selected row is found by its background bits, which needs the other rows to stand on
        // background 0; no QTL.18 is written here to change that. Row 0 is outside the list and so
        // means that no highlight was found.
        int selected_row = 0;
        for (int row = 5; row <= 19; ++row)
            if ((m.attr(row, 3) & 0x70) != 0) selected_row = row;
        ASSERT_NE(selected_row, 0);
        EXPECT_EQ(qt::rtrim(m.row_text(selected_row, 3, 30)), c.selected);
    }
}

// Enter goes to the next field and, on the fourth and last one, saves, so the four Enters in the
// typed text carry the form from the name to the written record.
TEST_F(RostavoTest, AddingANameWritesItsRecord) {
    keys({"a"});
    type("Ines Farrow\r555-0123\r12 Harbour Road\rPortsea\r");
    run_book();
    EXPECT_EQ(book_bytes(), card_record("Ines Farrow", "555-0123", "12 Harbour Road", "Portsea"));
    EXPECT_EQ(listed(5), "Ines Farrow") << hm.screen_dump();
    EXPECT_EQ(message(), "Added Ines Farrow.");
}

// Going back to a field puts the cursor behind its text. Up returns to "Ola", Backspace makes it
// "Ol" and the typing "Olga Berg"; Down returns to "5550", which becomes "555" and then "5559".
// Tab then leaves the phone, and the two Enters pass the street and save from the town.
TEST_F(RostavoTest, TheFormMovesBetweenFieldsAndEditsWithBackspace) {
    keys({"A"});
    type("Ola\r5550");
    keys({ext(kUp), "\x08"});
    type("ga Berg");
    keys({ext(kDown), "\x08"});
    type("9\t\r\r");
    run_book();
    EXPECT_EQ(book_bytes(), card_record("Olga Berg", "5559")) << hm.screen_dump();
}

// The four Enters walk through an empty form. Only one refusal is expected, so an empty name may
// be passed on the way and is turned down when the form would be saved.
TEST_F(RostavoTest, ANameIsNeededAndEscLeavesTheFormWithoutWriting) {
    keys({"a", "\r", "\r", "\r", "\r"});
    run_book();
    EXPECT_TRUE(hm.screen_contains("A name is needed.")) << hm.screen_dump();
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(book_bytes(), "");

    // The second half needs a new start: here a name has been typed and the phone begun when Esc
    // is pressed, so there is something to throw away.
    qt::SystemMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    for (const char* key : {"a", "X", "\r", "5", "\x1b"}) m.host().wait_passes(2).key(key);
    m.run("ROSTAVO.EXE");
    // Either no file or a file of no bytes will do; what matters is that no record was written.
    EXPECT_FALSE(m.file_exists("ROSTAVO.QTL") && !m.read_file("ROSTAVO.QTL").empty());
    EXPECT_TRUE(m.screen_contains("The book is empty.")) << m.screen_dump();
}

TEST_F(RostavoTest, ChangingANameRewritesOnlyItsRecord) {
    book({card_record("Bea Lund", "555-0001"), card_record("Carl Moss", "555-0002", "Old Street", "Ely")});
    // Enter passes the name unchanged and stops in the phone field. "555-0002" has eight
    // characters, so eight Backspaces empty it before the new number is typed.
    keys({ext(kDown), "c", "\r"});
    type(std::string(8, '\x08') + "555-0777\r");
    keys({"\r", "\r"});
    run_book();
    EXPECT_EQ(book_bytes(),
              card_record("Bea Lund", "555-0001") + card_record("Carl Moss", "555-0777", "Old Street", "Ely"));
    EXPECT_EQ(message(), "Changed Carl Moss.");
    EXPECT_EQ(row_text(6, 35, 8), "555-0777") << hm.screen_dump();
}

// With no name to change, Enter leads to the form for adding, not to the one for changing.
TEST_F(RostavoTest, EnterOnAnEmptyBookOpensTheAddForm) {
    keys({"\r"});
    run_book();
    EXPECT_TRUE(hm.screen_contains(" Add a name ")) << hm.screen_dump();
}

TEST_F(RostavoTest, DeletingAsksFirst) {
    struct Case {
        const char* what;
        std::string answer;
        std::string left;
    };
    // Down selects Carl Moss in record 2, the last of the file. Only "y" deletes; Esc counts as a
    // no, and both refusals leave all 240 bytes, while the delete leaves 120.
    const std::vector<Case> cases = {
        {"yes", "y", card_record("Bea Lund")},
        {"no", "n", card_record("Bea Lund") + card_record("Carl Moss")},
        {"Esc", "\x1b", card_record("Bea Lund") + card_record("Carl Moss")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("ROSTAVO.QTL", card_record("Bea Lund") + card_record("Carl Moss"));
        m.host().wait_passes(2).key(ext(kDown)).wait_passes(2).key("d").wait_passes(2);
        m.host().key(c.answer);
        m.run("ROSTAVO.EXE");
        // The last record deleted: the file is cut, not left with a blank.
        EXPECT_EQ(m.read_file("ROSTAVO.QTL"), c.left);
    }
}

// Record 1 cannot be cut off while record 2 follows it, so the delete frees it in place. The add
// then fills that gap instead of growing the file, and Carl Moss stays at byte 120.
TEST_F(RostavoTest, DeletingAFirstNameLeavesAFreeRecordThatTheNextAddTakes) {
    book({card_record("Bea Lund"), card_record("Carl Moss")});
    keys({qt::extended_key(qt::scan::kDel), "y", "a"});
    type("Dora Penn\r\r\r\r");
    run_book();
    EXPECT_EQ(book_bytes(), card_record("Dora Penn") + card_record("Carl Moss"));
}

TEST_F(RostavoTest, FindLooksForTheTextInNamesFromTheNextOne) {
    book({card_record("Anna Smith"), card_record("Bob Jones"), card_record("Cleo Smithers"), card_record("Dan Roe")});
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string selected;
        std::string message;
        int refusals;
    };
    // The search starts behind the selected name, so from Anna Smith "smi" finds Cleo Smithers
    // first. The second prompt still holds the text, so Enter alone repeats it: from Cleo it
    // passes Dan Roe, wraps round and comes to Anna. A failed or cancelled search leaves the
    // selection where it was.
    const std::vector<Case> cases = {
        {"first match", {"f", "s", "m", "i", "\r"}, "Cleo Smithers", "", 0},
        {"again: the next match, round the end", {"f", "s", "m", "i", "\r", "f", "\r"}, "Anna Smith", "", 0},
        {"capitals do not matter", {"f", "J", "O", "N", "\r"}, "Bob Jones", "", 0},
        {"no such name", {"f", "x", "y", "\r"}, "Anna Smith", "No name holds \"xy\".", 1},
        {"Esc", {"f", "d", "\x1b"}, "Anna Smith", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("ROSTAVO.QTL", hm.read_file("ROSTAVO.QTL"));
        for (const std::string& key : c.keys) m.host().wait_passes(2).key(key);
        m.run("ROSTAVO.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(21, 3, 40)).empty(), false);
        int selected_row = 0;
        for (int row = 5; row <= 8; ++row)
            if ((m.attr(row, 3) & 0x70) != 0) selected_row = row;
        ASSERT_NE(selected_row, 0) << m.screen_dump();
        EXPECT_EQ(qt::rtrim(m.row_text(selected_row, 3, 30)), c.selected) << m.screen_dump();
        EXPECT_EQ(qt::rtrim(m.row_text(23, 3, 76)), c.message);
        int refused = 0;
        // A refusal is counted by its tone of frequency 580, so a search that fails must sound
        // exactly once and the other cases not at all.
        for (const qt::Tone& t : m.speaker().tones) refused += t.frequency == 580 ? 1 : 0;
        EXPECT_EQ(refused, c.refusals);
    }
}

TEST_F(RostavoTest, PrintingTheBook) {
    book({card_record("Bea Lund", "555-0001", "Old Street", "Ely"), card_record("Al Ford")});
    keys({"p"});
    run_book();
    // Names print in name order, not file order. Empty fields take no line, so Al Ford is one line
    // and a blank, while Bea Lund has three indented lines before hers.
    const std::vector<std::string> expected = {"Rostavo - phone & address book", "", "Al Ford", "", "Bea Lund",
                                               "    555-0001", "    Old Street", "    Ely", ""};
    EXPECT_EQ(hm.printer().lines, expected);
    EXPECT_EQ(hm.printer().jobs_ended, 1);
    EXPECT_EQ(message(), "Printed 2 names.");
}

TEST_F(RostavoTest, PrinterFaultsBecomeNoticesAndTheListStays) {
    struct Case {
        int error;
        const char* notice;
    };
    const std::vector<Case> cases = {
        {qt::err::kOutOfPaper, "The printer is out of paper."},
        {qt::err::kDeviceFault, "Check the printer: it reports a fault."},
        {qt::err::kDeviceTimeout, "The printer does not answer (time out)."},
        {qt::err::kDeviceUnavailable, "No printer is available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("ROSTAVO.QTL", card_record("Bea Lund") + card_record("Carl Moss"));
        // The whole book would take six lines: the title, a blank, and a name and a blank for each
        // card. A fault after three therefore falls inside the job.
        auto printer = std::make_unique<OneFaultPrinter>(3, c.error);
        // The raw pointer is taken before the move because the machine owns the printer
        // afterwards; it can be used as long as that machine lives and keeps this printer.
        OneFaultPrinter* seen = printer.get();
        m.machine().replace_printer(std::move(printer));
        m.host().wait_passes(2).key("p");
        m.run("ROSTAVO.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(23, 3, 76)), c.notice);
        // Exactly three lines also shows that the job was given up at the fault and not started
        // again.
        EXPECT_EQ(seen->lines.size(), 3u);
        EXPECT_EQ(qt::rtrim(m.row_text(5, 3, 30)), "Bea Lund") << m.screen_dump();
    }
}

// Each of the three keys is refused once, and none of them may open a question or a prompt that
// would swallow the next key.
TEST_F(RostavoTest, AnEmptyBookHasNothingToPrintDeleteOrFind) {
    keys({"p", "d", "f"});
    run_book();
    EXPECT_TRUE(hm.printer().lines.empty());
    EXPECT_EQ(refusals(), 3);
    EXPECT_EQ(book_bytes(), "");
}

TEST_F(RostavoTest, ClicksSelectChangeAndUseTheKeyLabels) {
    book({card_record("Bea Lund"), card_record("Carl Moss")});
    hm.host().wait_passes(2).click(6, 10);
    run_book();
    EXPECT_EQ(row_text(21, 3, 7), "Street:");
    EXPECT_NE(hm.attr(6, 3) & 0x70, 0) << "Carl Moss is selected";

    struct Case {
        const char* what;
        int row, column;
        const char* shown;
    };
    // Bea Lund on row 5 is selected from the start, so a single click there is already a click on
    // the selected name and opens the form. The clicks on row 24 land on the key labels and must
    // do what the keys do.
    const std::vector<Case> cases = {
        {"the selected name again", 5, 10, " Change a name "},
        {"A Add", 24, 4, " Add a name "},
        {"F Find", 24, 35, "Find name:"},
        {"D Delete", 24, 25, "Delete Bea Lund?  (Y - N)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("ROSTAVO.QTL", hm.read_file("ROSTAVO.QTL"));
        m.host().wait_passes(2).click(c.row, c.column);
        m.run("ROSTAVO.EXE");
        EXPECT_TRUE(m.screen_contains(c.shown)) << m.screen_dump();
    }
}

TEST_F(RostavoTest, DamagedRecordsReadAsEmptyAndStayAsTheyAre) {
    std::string damaged = card_record("Bad\x01Name", "555");
    // The size constructor is needed for the zero bytes: a string literal would end at the first
    // one.
    std::string nul(120, '\0');
    // Of the four records only the second, all blanks, is free. The control character and the zero
    // bytes make the first and third unreadable, and unreadable must not be taken for free, or an
    // add would overwrite them.
    book({damaged, card_record(""), nul, card_record("Good One")});
    hm.write_file("ROSTAVO.QTL", book_bytes() + "cut-off tail");
    keys({"a"});
    type("New Name\r\r\r\r");
    run_book();
    EXPECT_EQ(listed(5), "Good One") << hm.screen_dump();
    EXPECT_EQ(listed(6), "New Name");
    EXPECT_EQ(row_text(2, 3, 8), " 2 names");
    // The new name took the free record; the damaged ones are untouched.
    const std::string bytes = book_bytes();
    EXPECT_EQ(bytes.substr(0, 120), damaged);
    EXPECT_EQ(bytes.substr(120, 120), card_record("New Name"));
    EXPECT_EQ(bytes.substr(240, 120), nul);
    EXPECT_EQ(bytes.substr(360, 120), card_record("Good One"));
}

// A record changed on the host between reading the book and writing a
// change is not overwritten: the change goes to a record of its own, and a
// delete leaves the changed record alone.
// A book that ends inside a record (a copy or a full disk cut it short):
// deleting the name before it, and adding names after, leave its bytes as
// they are; the next name after the free ones goes behind it.
TEST_F(RostavoTest, ACutShortLastRecordOutlivesADeleteAndAnAdd) {
    // The cut keeps the 30 bytes of the name and 17 of the phone field, so the file ends 47 bytes
    // into its third record.
    const std::string cut = card_record("Zoe Brandt", "555-0101").substr(0, 47);
    hm.write_file("ROSTAVO.QTL", card_record("Bea Lund") + card_record("Carl Moss") + cut);
    // Carl Moss in record 2 is not the end of the file, since the cut record follows, so he is
    // blanked and Dora Penn takes his place. Emil Roth finds no free record: the 47 bytes are
    // filled up to 120 and he starts at byte 360, on a record boundary.
    keys({ext(kDown), "d", "y", "a"});
    type("Dora Penn\r\r\r\r");
    keys({"a"});
    type("Emil Roth\r\r\r\r");
    run_book();
    EXPECT_EQ(book_bytes(), card_record("Bea Lund") + card_record("Dora Penn") + pad(cut, 120) +
                                card_record("Emil Roth"));
}

TEST(RostavoBookFile, ARecordChangedOnTheHostIsNeverOverwritten) {
    qt::SystemMachine hm;
    hm.write_file("ROSTAVO.QTL", card_record("Bea Lund") + card_record("Carl Moss"));
    std::vector<rostavo::Card> cards = rostavo::read_book(hm.machine().files);
    ASSERT_EQ(cards.size(), 2u);
    // The host puts Eve Host into record 1 while cards[0] still says that Bea Lund is there.
    hm.write_file("ROSTAVO.QTL", card_record("Eve Host") + card_record("Carl Moss"));

    rostavo::Card changed = cards[0];
    changed.phone = "555-1000";
    // The card as it was read goes along so that it can be compared with the file. Record 1 no
    // longer matches it, so the change is added as record 3 and the new number is stored in the
    // card.
    rostavo::write_card(hm.machine().files, changed, &cards[0]);
    EXPECT_EQ(changed.record, 3);
    // The old card still points at record 1, which now holds Eve Host, so this delete must do
    // nothing.
    rostavo::erase_card(hm.machine().files, cards[0]);
    EXPECT_EQ(hm.read_file("ROSTAVO.QTL"),
              card_record("Eve Host") + card_record("Carl Moss") + card_record("Bea Lund", "555-1000"));
}

TEST_F(RostavoTest, EscAndTheRightButtonRunTheMenuInRostavosPlace) {
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "right button" : "Esc");
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 1");
        if (mouse)
            m.host().wait_passes(2).click(10, 10, 2);
        else
            m.host().wait_passes(2).key("\x1b");
        std::vector<std::string> ran = m.run("ROSTAVO.EXE");
        // The length is asserted first because ran[1] does not exist if the program ended without
        // starting the menu.
        ASSERT_GE(ran.size(), 2u) << m.screen_dump();
        EXPECT_EQ(ran[0], "ROSTAVO.EXE");
        EXPECT_EQ(ran[1], "QTMENU.EXE");
    }
}

}  // namespace
}  // namespace books_test
