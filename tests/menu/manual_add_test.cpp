// Adding entries by hand through the prompt line editor: the editor's
// limits, refused keys and Esc per context, and the four entry files the
// add writes.
#include "launcher/menu_entries.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// SetUp adds no entries, so number 1 is the next free place unless a test calls add_entries first.
class ManualAddTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        return_start();
    }
    // From the main screen to "Enter # to place:".
    qt::HeadlessHost& to_number_prompt() { return host().wait_passes(5).type("a").wait_passes(5).type("m").wait_passes(5); }
    // The five answers and the memory question.
    void add(const std::string& number, const std::string& drive, const std::string& path, const std::string& command,
             const std::string& name, const std::string& memory_key) {
        // These calls only queue input, and nothing is typed until run_menu. The waits let each
        // prompt come up before its answer arrives. The four text answers and the number end with
        // Enter, while the memory question takes a single key.
        to_number_prompt().type(number + "\r").wait_passes(5).type(drive + "\r").wait_passes(5).type(path + "\r");
        host().wait_passes(5).type(command + "\r").wait_passes(5).type(name + "\r").wait_passes(5).type(memory_key);
        host().wait_passes(20);
    }
    qt::MenuEntry entry(long n) { return qt::files::read_menu_entry(files(), n); }
    // The files hold fixed-length records, so size divided by length is the number of entries. The
    // caller has to pass the right length: 25 for QTL.2, 45 for QTL.5, 40 for QTL.6 and 1 for
    // MEMRES.QTL.
    long count(const char* name, int length) {
        return static_cast<long>(hm.read_file(name).size()) / length;
    }
};

TEST_F(ManualAddTest, OfferOfAssistanceComesFirst) {
    host().wait_passes(5).type("a").wait_passes(5);
    run_menu();
    EXPECT_EQ(prompt_line(), " Press (A) for Assistance, any OTHER key for Manual entry.");
}

TEST_F(ManualAddTest, NumberPromptKeepsThreeDigitsAndBeepsAtTheFourth) {
    // The fourth digit is dropped rather than replacing the third, and it costs exactly one beep.
    to_number_prompt().type("1234");
    run_menu();
    EXPECT_EQ(prompt_line(), " Enter # to place: 123");
    EXPECT_EQ(refusal_beeps(), 1);
}

TEST_F(ManualAddTest, RefusedKeysBeepAndChangeNothing) {
    // Backspace on nothing, code 200, F1 and Up; each beep takes a tick.
    host().grace = std::chrono::seconds(1);
    to_number_prompt().type("\b").type("\xc8").key(ext(59)).key(ext(72)).type("7");
    run_menu();
    EXPECT_EQ(prompt_line(), " Enter # to place: 7");
    EXPECT_EQ(refusal_beeps(), 4);
    // The first digit stands in column 24, so after the 7 the cursor is in 25. Had a refused key
    // moved it, the column would differ even with the right text on the line.
    EXPECT_EQ(machine().console.column(), 25);
}

TEST_F(ManualAddTest, BackspaceRemovesTheLastCharacter) {
    to_number_prompt().type("12\b");
    run_menu();
    EXPECT_EQ(prompt_line(), " Enter # to place: 1");
    EXPECT_EQ(machine().console.column(), 25);
    EXPECT_EQ(refusal_beeps(), 0);
}

TEST_F(ManualAddTest, AppendsAnEntryToAllFourFiles) {
    // With twelve entries 13 is the next free place, so the add has to extend each file by one
    // record.
    add_entries(12);
    add("13", "D", "CD\\ACCOUNTS", "BUSINESS.EXE", "The Williams account", "n");
    run_menu();
    EXPECT_EQ(count("QTL.2", 25), 13);
    EXPECT_EQ(count("QTL.5", 45), 13);
    EXPECT_EQ(count("QTL.6", 40), 13);
    EXPECT_EQ(count("MEMRES.QTL", 1), 13);
    const qt::MenuEntry e = entry(13);
    // The location is made of the drive, a colon and the path, all in one field.
    EXPECT_EQ(qt::rtrim(e.location), "D:CD\\ACCOUNTS");
    EXPECT_EQ(qt::rtrim(e.command), "BUSINESS.EXE");
    EXPECT_EQ(qt::rtrim(e.name), "The Williams account");
    // The answer n is stored as 1 and Y as 0, as the next test shows, so the flag is the reverse
    // of what a yes might suggest.
    EXPECT_EQ(e.memory, "1");
    // Entry 12 heads the right column in row 10, so entry 13 appears in row 11 from column 39.
    EXPECT_EQ(row_text(11, 39, 20), "The Williams account");
}

TEST_F(ManualAddTest, ReplacesAnEntryWithinTheCount) {
    add_entries(12);
    // A number within the count overwrites that record in place. The count must stay at 12 and
    // entry 6 must be untouched, which would fail if the record were written at the wrong offset
    // or length.
    add("5", "C", "CD\\", "BIG.EXE", "Big one", "Y");
    run_menu();
    EXPECT_EQ(count("QTL.2", 25), 12);
    EXPECT_EQ(qt::rtrim(entry(5).name), "Big one");
    EXPECT_EQ(entry(5).memory, "0");
    EXPECT_EQ(qt::rtrim(entry(6).name), "PROGRAM 6");
}

TEST_F(ManualAddTest, NumberBeyondTheNextFreePlaceAsksAgain) {
    add_entries(12);
    // With twelve entries 13 would be accepted, but 14 would leave a gap. The add goes back to the
    // offer of assistance and writes nothing.
    to_number_prompt().type("14\r").wait_passes(5);
    run_menu();
    EXPECT_EQ(prompt_line(), " Press (A) for Assistance, any OTHER key for Manual entry.");
    EXPECT_EQ(count("QTL.2", 25), 12);
}

TEST_F(ManualAddTest, EmptyOrZeroNumberAbandonsTheAdd) {
    add_entries(3);
    // Enter without a digit leads back to the date line of the main screen, not to the offer as a
    // number out of range does.
    to_number_prompt().type("\r").wait_passes(5);
    run_menu();
    EXPECT_EQ(prompt_line(), " Mon May 4                Add or Launch Program");
    EXPECT_EQ(count("QTL.2", 25), 3);
}

TEST_F(ManualAddTest, EmptyDriveGivesALocationStartingWithAColon) {
    // The colon is added even when the drive is empty, and the entry is still stored and listed.
    add("1", "", "CD\\X", "X.EXE", "Nowhere", "n");
    run_menu();
    EXPECT_EQ(qt::rtrim(entry(1).location), ":CD\\X");
    EXPECT_EQ(row_text(10, 9, 7), "Nowhere");
}

TEST_F(ManualAddTest, ControlCharactersAreStoredLikeLetters) {
    // Tab and code 11 pass the editor as ordinary characters and must come back unchanged from the
    // file.
    add("1", "C", "CD\\A\tB\x0b", "X.EXE", "Tabs", "n");
    run_menu();
    EXPECT_EQ(qt::rtrim(entry(1).location), "C:CD\\A\tB\x0b");
}

TEST_F(ManualAddTest, PathStopsWhereTheLocationFieldIsFull) {
    const std::string path = "CD\\" + std::string(42, 'P');  // 45 characters typed
    add("1", "C", path, "X.EXE", "Long", "n");
    run_menu();
    // The location field holds 45 characters, and the drive and colon take two of them. That
    // leaves 43 for the path, so of the 45 typed the last two are refused with a beep each.
    EXPECT_EQ(entry(1).location, "C:" + path.substr(0, 43));
    EXPECT_EQ(refusal_beeps(), 2);
}

// Each prompt takes its own number of characters and beeps at the next one.
TEST_F(ManualAddTest, EachPromptKeepsItsMaximumLength) {
    // The column is where the answer starts on row 22, and the answers lead through the earlier
    // prompts, each ended by Enter.
    struct Limit {
        std::string answers;  // the earlier prompts
        int column, length;
    };
    const Limit limits[] = {
        {"", 24, 3},
        {"1\r", 33, 1},
        {"1\rC\r", 18, 43},
        {"1\rC\rCD\\\r", 24, 40},
        {"1\rC\rCD\\\rX.EXE\r", 32, 25},
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.column);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(500);
        m.write_file("QTL.14", "NN 0");
        m.host().wait_passes(5).type("a").wait_passes(5).type("m").wait_passes(5).type(l.answers).wait_passes(5);
        // One character more than the limit is typed. A digit is used because every one of the
        // five prompts accepts it.
        m.host().type(std::string(static_cast<std::size_t>(l.length) + 1, '7'));
        m.run("QTMENU.EXE");
        // One cell beyond the limit is read as well, and it must be blank, which shows that the
        // extra character was not drawn.
        EXPECT_EQ(m.row_text(22, l.column, l.length + 1), std::string(static_cast<std::size_t>(l.length), '7') + " ");
        int beeps = 0;
        // A refusal is a 580 Hz tone of one tick. Matching both keeps other sounds out of the
        // count.
        for (const qt::Tone& t : m.speaker().tones)
            if (t.frequency == 580 && t.ticks == 1) ++beeps;
        EXPECT_EQ(beeps, 1);
    }
}

TEST_F(ManualAddTest, EntryBeyondTheLastPageIsStored) {
    // Ten pages of 22 entries hold 220, so number 221 goes into the files but has no page to
    // appear on.
    add_entries(220);
    add("221", "C", "CD\\X", "X.EXE", "Past the pages", "n");
    run_menu();
    EXPECT_EQ(count("QTL.2", 25), 221);
    EXPECT_EQ(count("MEMRES.QTL", 1), 221);
    EXPECT_EQ(qt::rtrim(entry(221).name), "Past the pages");
    EXPECT_FALSE(hm.screen_contains("Past the pages"));
}

TEST_F(ManualAddTest, MemoryQuestionShowsTheFreeMemory) {
    to_number_prompt().type("1\rC\rCD\\\rX.EXE\rName\r").wait_passes(5);
    run_menu();
    // The free memory in the question is the same 520 k that the F5 description shows.
    EXPECT_EQ(prompt_line(), " Will this program require more then 520 k  (y\\N)");
}

TEST_F(ManualAddTest, PromptsShowTheirExamples) {
    struct Step {
        std::string typed, message, prompt;
    };
    // Each step types the answers from the number prompt onward on a new machine, so it ends at
    // the prompt it checks, with the example above it on the message line.
    const Step steps[] = {
        {"1\r", "Examples: A, B, C, D, E, F, G, H, I", " Enter Drive program is on:"},
        {"1\rC\r", "Examples: CD\\ACCOUNTS  ..or  CD\\ACCOUNTS\\BILLS", " Enter path:"},
        {"1\rC\rCD\\\r", "Examples: BUSINESS.EXE ..or  BUSINESS.COM", " EXE,COM file name:"},
        {"1\rC\rCD\\\rX.EXE\r", "Examples: The Williams account ..or  Spreadsheet", " Enter YOUR name for file:"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.prompt);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        m.write_file("QTL.14", "NN 0");
        m.host().wait_passes(5).type("a").wait_passes(5).type("m").wait_passes(5).type(step.typed).wait_passes(5);
        m.run("QTMENU.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), step.message);
        EXPECT_EQ(qt::rtrim(m.row_text(22, 5, 61)), step.prompt);
    }
}

TEST_F(ManualAddTest, EscAtTheOfferOrTheNumberReturnsToTheMenu) {
    for (const std::string keys : {"a\x1b", "am\x1b"}) {
        SCOPED_TRACE(keys);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        m.write_file("QTL.14", "NN 0");
        // Each key waits for its own prompt, so the Esc reaches the one under test.
        for (char k : keys) m.host().wait_passes(5).type(std::string(1, k));
        m.run("QTMENU.EXE");
        // The script running out shows that Esc at these two prompts only leaves the add, whereas
        // at the path it ends the program.
        EXPECT_TRUE(m.script_ended);
        EXPECT_EQ(qt::rtrim(m.row_text(22, 5, 61)), " Mon May 4                Add or Launch Program");
    }
}

TEST_F(ManualAddTest, EscAtThePathIsAnExitRequest) {
    to_number_prompt().type("1\rC\r").wait_passes(5).type("\x1b");
    run_menu();
    EXPECT_FALSE(hm.script_ended);
    // The first character of QTL.14 turns to Y, the same mark that Esc on the main screen leaves.
    EXPECT_EQ(hm.read_file("QTL.14").substr(0, 1), "Y");
}

TEST_F(ManualAddTest, EscAtThePathIsRefusedWhileExitIsBlocked) {
    return_start("NY 0");
    to_number_prompt().type("1\rC\r").wait_passes(5).type("\x1b").wait_passes(5);
    run_menu();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(message_line(), "Exit to DOS is Blocked");
    // The number and drive were already answered, but no record may be written before the add is
    // complete.
    EXPECT_EQ(count("QTL.2", 25), 0);
}

TEST_F(ManualAddTest, AssistanceStartsQttoolsInModeH) {
    host().wait_passes(5).type("a").wait_passes(5).type("A").wait_passes(20);
    run_menu();
    // The script ends at the assistant's drive question.
    EXPECT_EQ(hm.read_file("QTL.19"), "H");
    EXPECT_TRUE(hm.screen_contains("Enter Drive program is on (A,B,C,D,E,F,G,H,I)")) << hm.screen_dump();
}

TEST_F(ManualAddTest, EscAtTheAssistantsDriveQuestionReturnsToTheMenu) {
    host().wait_passes(5).type("a").wait_passes(5).type("A").wait_passes(20).type("\x1b").wait_passes(20);
    run_menu();
    // QTL.19 held H while the assistant was running, and leaving it must change that to M.
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program")) << hm.screen_dump();
}

// The shell's add writes the bytes the screen writes for the same answers,
// and what the screen added is what the shell lists.
TEST_F(ManualAddTest, TheShellWritesAndListsWhatTheScreenDoes) {
    add("1", "D", "CD\\ACCOUNTS", "BUSINESS.EXE", "The Williams account", "n");
    run_menu();
    launcher::EntryChange change;
    change.number = 2;
    change.name = "The Williams account";
    // The shell takes the directory as D:\ACCOUNTS, while the screen was given D and CD\ACCOUNTS.
    // Both have to end up as the same location bytes.
    change.dir = "D:\\ACCOUNTS";
    change.command = "BUSINESS.EXE";
    ASSERT_EQ(launcher::add_entry(files(), machine().config, change).status, 0);
    // Each file now holds two records, the first from the screen and the second from the shell, so
    // comparing the halves compares the two ways of adding, padding included.
    for (const auto& [name, length] : {std::pair{"QTL.2", 25}, {"QTL.5", 45}, {"QTL.6", 40}, {"MEMRES.QTL", 1}}) {
        const std::string bytes = hm.read_file(name);
        // The size is asserted first because substr throws when its start lies beyond the end of
        // the string.
        ASSERT_EQ(bytes.size(), 2u * static_cast<std::size_t>(length)) << name;
        EXPECT_EQ(bytes.substr(0, static_cast<std::size_t>(length)), bytes.substr(static_cast<std::size_t>(length)))
            << name;
    }
    const std::vector<launcher::ListedEntry> listed = launcher::list_entries(files());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].number, 1);
    EXPECT_EQ(listed[0].name, "The Williams account");
    // The listing turns the stored D:CD\ACCOUNTS back into a plain directory, the form in which
    // the shell accepts it.
    EXPECT_EQ(listed[0].directory, "D:\\ACCOUNTS");
    EXPECT_EQ(listed[0].command, "BUSINESS.EXE");
    EXPECT_EQ(listed[0].memory_flag, "1");
}

}  // namespace
}  // namespace menu_test
