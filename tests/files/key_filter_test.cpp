// The key filter's sets and the field editor: capitals, refused keys and
// their tone, the length limit, Backspace, and ESC out of any field.
#include "files/qtfiles_flow.h"
#include "files_fixture.h"

namespace files_test {
namespace {

using qtfiles::KeySet;

// Tests the key filter by direct calls and the field editor through whole runs of qtfiles. Keys
// are queued first and read afterwards, so a script has to be complete before get_filtered_key()
// or run() is called. Refusals are counted from the tones the speaker recorded. That list lives as
// long as the machine, so a test that counts over two runs clears it in between.
struct FilterCase {
    const char* name;
    KeySet set;
    std::string key;     // the key offered first
    bool accepted;
    char result;         // when accepted
    bool extended;
};

TEST(KeyFilterTest, EachSetAcceptsItsKeys) {
    // An extended key is two bytes, zero and the scan code, and its string is given the length 2
    // because a plain literal would end at the zero. The result is the scan code: "P" is 80, ">"
    // is 62 and "C" is 67.
    const std::vector<FilterCase> cases = {
        {"lower-case letter becomes a capital", KeySet::FileWalk, "t", true, 'T', false},
        {"control code 9 passes every set", KeySet::Name, "\t", true, '\t', false},
        {"ESC passes", KeySet::RootWalk, "\x1b", true, 27, false},
        {"a letter outside the walk's set", KeySet::FileWalk, "x", false, 0, false},
        {"a full stop is no name character", KeySet::Name, ".", false, 0, false},
        {"a full stop renames", KeySet::Rename, ".", true, '.', false},
        {"a backslash is a path character", KeySet::Path, "\\", true, '\\', false},
        {"Down in the file walk", KeySet::FileWalk, std::string("\0P", 2), true, 80, true},
        {"F4 is no key of the file walk", KeySet::FileWalk, std::string("\0>", 2), false, 0, false},
        {"F4 in the root walk", KeySet::RootWalk, std::string("\0>", 2), true, 62, true},
        {"Pg Up only in the root walk", KeySet::DirWalk, std::string("\0I", 2), false, 0, false},
        {"F9 in the file walk", KeySet::FileWalk, std::string("\0C", 2), true, 67, true},
        {"function keys in a field", KeySet::Path, std::string("\0;", 2), false, 0, false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each row, so the number of tones is the number of refusals in that
        // row.
        qt::HeadlessMachine hm;
        // A refused key is followed by ESC, which every set accepts.
        hm.host().key(c.key).type("\x1b");
        const qtfiles::FilteredKey got = qtfiles::get_filtered_key(hm.machine(), c.set);
        const int refusals = static_cast<int>(hm.speaker().tones.size());
        if (c.accepted) {
            EXPECT_EQ(got.key, c.result);
            EXPECT_EQ(got.extended, c.extended);
            EXPECT_EQ(refusals, 0);
        } else {
            // The filter keeps reading until a key is accepted, so a refused key shows as the ESC
            // behind it, 27, and one tone.
            EXPECT_EQ(got.key, 27);
            ASSERT_EQ(refusals, 1);
            EXPECT_EQ(hm.speaker().tones[0].frequency, 45);
        }
    }
}

// The letter P and the scan code of Down are both 80, so the extended flag has to tell them apart.
// P is refused with a tone and the ESC after it is returned.
TEST(KeyFilterTest, ATypedCapitalIsNeverAnExtendedKey) {
    qt::HeadlessMachine hm;
    hm.host().type("P\x1b");  // "P" has the code of Down's scan code
    const qtfiles::FilteredKey got = qtfiles::get_filtered_key(hm.machine(), KeySet::RootWalk);
    EXPECT_FALSE(got.scan(qt::scan::kDown));
    EXPECT_EQ(hm.speaker().tones.size(), 1u) << "P is no letter of the root walk";
}

class FieldTest : public FilesTest {
protected:
    // The extension field (3 characters) on the tree screen of D:.
    qt::HeadlessHost& extension_field() {
        // A test may call this twice: creating a directory that exists does nothing.
        dir('D', "WORK");
        return answer('D').wait_passes(2).extended(kF6).wait_passes(2);
    }
    std::string field_text() const { return text(22, 41, 3); }
};

TEST_F(FieldTest, TheLimitBackspaceAndRefusedKeys) {
    // "ab" becomes AB, Backspace leaves A, and x and y fill the field to AXY. The z is over the
    // limit and Down is no field key, which makes two tones.
    extension_field().type("ab").key("\b").type("xyz").extended(kDown).wait_passes(2);
    run();
    EXPECT_EQ(field_text(), "AXY") << hm.screen_dump();
    EXPECT_EQ(hm.attr(22, 41), attr_of(kNames, 0));
    EXPECT_EQ(tones(45, 1), 2) << "the fourth character and the Down key";

    // Without this the two tones of the first run would be counted again below.
    hm.speaker().tones.clear();
    extension_field().key("\b").wait_passes(2);
    run();
    EXPECT_EQ(tones(45, 1), 1) << "Backspace in an empty field";
}

TEST_F(FieldTest, EscLeavesAnyFieldForViewAnotherDrive) {
    extension_field().type("ex\x1b").wait_passes(2);
    run();
    EXPECT_EQ(prompt_row(), "View Another Drive ( Y - N )");

    extension_field().type("ex\x1b").wait_passes(2).type("n");
    run();
    // The count covers both runs, so 1 also shows that the first run, stopped at the question, had
    // not gone back to the menu.
    EXPECT_EQ(menu_runs, 1);
}

TEST_F(FieldTest, EnterOnAnEmptyFieldKeepsTheFilterOff) {
    file('D', "A.TXT");
    file('D', "B.EXE");
    // The first Enter closes the empty field and the second opens the file walk of the root, where
    // both extensions must be counted.
    extension_field().type("\r").wait_passes(2).type("\r").wait_passes(2);
    run();
    EXPECT_EQ(stat(18), "2");
    EXPECT_EQ(trimmed(5, 27, 30), "");
}

}  // namespace
}  // namespace files_test
