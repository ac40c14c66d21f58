// The password lock: setting a typed or clicked password from the utilities
// menu, the check at every start (typed, clicked, the complete-system
// flag's endless refusal), the earlier 13-character record and its
// replacement by the digest form, and records of neither form.
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "menu/main_screen.h"
#include "menu/prompt_editor.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// BIOS scan code of F10. ext() puts the zero character before it, and the bare 73 and 81 in these
// sessions reach the menu the same way as PgUp and PgDn.
constexpr int kF10 = 68;
// Two flag characters and then libsodium's whole string buffer of 128 bytes, so 130 in all. The
// length matters as much as the content, because a record one byte longer is refused.
constexpr std::size_t kDigestRecord = 2 + crypto_pwhash_STRBYTES;

// A lock record in the digest form for this secret (capitals for a typed
// password, "L"/"R" for clicks).
std::string digest_record(const std::string& secret, char complete_system, char mouse_flag) {
    // sodium_init() returns 0 the first time and 1 when the library is already set up, so both
    // pass and only -1 fails. That allows a call for each record made.
    EXPECT_GE(sodium_init(), 0);
    char digest[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so two records for one secret differ. Tests that expect an
    // unchanged file must compare with a saved copy, not with a second digest_record(). The lowest
    // cost limits keep the many digests quick, and a check still works because the limits are
    // written into the string itself.
    EXPECT_EQ(crypto_pwhash_str(digest, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN),
              0);
    // Appending the char array stops at its terminating zero, so neither that zero nor the unused
    // bytes after it get into the record.
    std::string record = std::string(1, complete_system) + mouse_flag + digest;
    // Pads with blanks to the fixed 130 bytes; without this the record would have the digest's own
    // shorter length and count as neither form.
    record.resize(kDigestRecord, ' ');
    return record;
}

// Scripts the keys that lead to the password item and reads back what the lock file holds. The
// steps only queue input, so they must come before run_menu().
class PasswordTest : public MenuTest {
protected:
    void SetUp() override {
        // The base step sets the grace time and the clock. The entries come on top of it, so that
        // "PROGRAM 1" can show that a start got past the lock.
        MenuTest::SetUp();
        add_entries(3);
    }
    // F10 and the item " Enter New Password ", two PgUps above the first.
    qt::HeadlessHost& set_password_item() {
        // The two PgUps move from the first item back round to the password item, and Enter takes
        // it. The host is returned so that a test can chain the answers to the prompts that
        // follow.
        return host().wait_passes(5).key(ext(kF10)).wait_passes(2).key(ext(73)).key(ext(73)).key("\r").wait_passes(2);
    }
    std::string lock() const { return hm.read_file("QTL.17"); }
    // Either sign proves the lock was passed: a return start lists the entries, while another
    // start may still be showing its welcome.
    bool opened() const { return hm.screen_contains("PROGRAM 1") || hm.screen_contains("W E L C O M E"); }
};

// A fresh machine at a start with this lock record, typing or clicking.
struct Start {
    // Every Start owns its machine, so one test can try several entries against the same record
    // without the files or keys of one try reaching the next.
    MenuMachine m;
    // Repeats the set-up of MenuTest, because this struct stands outside the fixture. An empty
    // lock_record still creates the file, with nothing in it.
    explicit Start(const std::string& lock_record, const std::string& flags = "NN 0") {
        m.host().grace = std::chrono::milliseconds(300);
        m.host().set_time(2026, 5, 4, 10, 30, 0);
        m.write_file("QTL.14", flags);
        m.write_file("QTL.17", lock_record);
        qt::files::write_menu_entry(m.machine().files, 1, {"PROGRAM 1", "C:CD\\", "ONE.EXE", "1"});
    }
    void run() { m.run("QTMENU.EXE"); }
    bool opened() const { return m.screen_contains("PROGRAM 1") || m.screen_contains("W E L C O M E"); }
    // Only trailing blanks are trimmed, so the six leading ones are part of the match. The
    // complete-system text in the same 25 cells, "   Total Access Denied   ", therefore does not
    // count as this refusal.
    bool denied() const { return qt::rtrim(m.row_text(22, 5, 25)) == "      Access Denied"; }
};

TEST_F(PasswordTest, FirstPasswordIsStoredAsADigestAndOpensTheLockInAnyCase) {
    return_start();
    // No password is typed here: the script runs out with the prompt open, which leaves its text
    // on the screen to be compared.
    set_password_item().wait_passes(2);
    run_menu();
    EXPECT_EQ(prompt_line(), " Enter password (       ) Copy this down!");
    // The file may already exist at this point as long as it is empty, since an empty QTL.17 is no
    // lock.
    EXPECT_FALSE(hm.file_exists("QTL.17") && !lock().empty());

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(300);
    m.write_file("QTL.14", "NN 0");
    m.host().wait_passes(5).key(ext(kF10)).wait_passes(2).key(ext(73)).key(ext(73)).key("\r").wait_passes(2)
        .type("Open1\r").wait_passes(5);
    m.run("QTMENU.EXE");
    const std::string record = m.read_file("QTL.17");
    // Stops the test on a wrong size, because substr(2, 10) below throws on a record shorter than
    // two characters.
    ASSERT_EQ(record.size(), kDigestRecord);
    // Complete-system flag first, mouse flag second. A first password is stored with both off, and
    // the script answers no question about either.
    EXPECT_EQ(record.substr(0, 2), "00");
    // The digest string starts at index 2, right after the flags, and names its own algorithm.
    EXPECT_EQ(record.substr(2, 10), "$argon2id$");
    // Both spellings are searched for, the one typed and the capitals that the digest is made
    // from.
    EXPECT_EQ(record.find("OPEN1"), std::string::npos);
    EXPECT_EQ(record.find("Open1"), std::string::npos);
    EXPECT_FALSE(m.file_exists("QTL.BLP"));
    EXPECT_TRUE(m.screen_contains("Add or Launch Program"));

    // These starts carry "Y" in the first field of QTL.14 where the others here are return starts,
    // so the lock is checked at that kind of start too.
    for (std::string typed : {"OPEN1", "open1", "Open1"}) {
        SCOPED_TRACE(typed);
        Start start(record, "YN 0");
        start.m.host().wait_passes(5).type(typed + "\r").wait_passes(5);
        start.run();
        EXPECT_TRUE(start.opened());
    }
}

TEST_F(PasswordTest, EscAtANewPasswordStoresNothing) {
    return_start();
    set_password_item().type("abc\x1b").wait_passes(5);
    run_menu();
    // Stricter than the check on the open prompt: after Esc not even an empty file may remain.
    EXPECT_FALSE(hm.file_exists("QTL.17"));
    EXPECT_FALSE(hm.file_exists("QTL.BLP"));
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program"));
}

TEST_F(PasswordTest, LockScreenMasksTheTypedPassword) {
    Start start(digest_record("SECRET", '0', '0'));
    // Without Enter the entry is never checked, so the run ends with the lock screen still up.
    start.m.host().wait_passes(5).type("sec");
    start.run();
    EXPECT_EQ(start.m.row_text(19, 9, 18), "Access to Quintrel");
    EXPECT_EQ(start.m.row_text(21, 4, 28), std::string(28, '?'));
    // Seven places between the brackets, three stars and four blanks: the longest typed password
    // is seven characters.
    EXPECT_EQ(start.m.row_text(22, 4, 28), "? Enter Password (***    ) ?");
    EXPECT_EQ(start.m.row_text(23, 4, 28), std::string(28, '?'));
    EXPECT_EQ(start.m.attr(19, 9), 0x06);
    EXPECT_EQ(start.m.machine().video.state().cursor_visible, 0);
}

TEST_F(PasswordTest, WrongPasswordEndsQtmenuWithoutTouchingAnyFile) {
    Start start(digest_record("SECRET", '0', '0'));
    // Gives the log some content, with the last field of the entry blank, so that a write by the
    // refused start would show as a difference.
    qt::files::append_log(start.m.machine().files, {"PROGRAM 1", "05-04-2026", "10:00:00", ""});
    const std::string log = start.m.read_file("QTL.LOG");
    const std::string record = start.m.read_file("QTL.17");
    // One letter short of the password, so a matching beginning is not enough.
    start.m.host().wait_passes(5).type("secre\r").wait_passes(5);
    start.run();
    // The program ended by itself while the script still had passes to wait. At the
    // complete-system refusal the same flag is true.
    EXPECT_FALSE(start.m.script_ended);
    EXPECT_TRUE(start.denied());
    EXPECT_FALSE(start.opened());
    EXPECT_EQ(start.m.read_file("QTL.LOG"), log);
    EXPECT_EQ(start.m.read_file("QTL.14"), "NN 0");
    EXPECT_EQ(start.m.read_file("QTL.17"), record);
}

TEST_F(PasswordTest, EscAtTheLockChecksTheEntryAsTyped) {
    {
        Start start(digest_record("SECRET", '0', '0'));
        // Esc works like Enter here and submits what has been typed, unlike at the new password
        // prompt, where it drops the entry.
        start.m.host().wait_passes(5).type("secret\x1b").wait_passes(5);
        start.run();
        EXPECT_TRUE(start.opened());
    }
    Start start(digest_record("SECRET", '0', '0'));
    // Esc alone submits an empty entry, which is checked and refused like a wrong one.
    start.m.host().wait_passes(5).type("\x1b").wait_passes(5);
    start.run();
    EXPECT_TRUE(start.denied());
}

TEST_F(PasswordTest, EmptyFirstPasswordMatchesOnlyAnEmptyEntry) {
    return_start();
    // Enter alone stores a digest of the empty string. The lock is then set, and differs from an
    // empty file.
    set_password_item().type("\r").wait_passes(5);
    run_menu();
    const std::string record = lock();
    ASSERT_EQ(record.size(), kDigestRecord);
    // The single blank shows that the entry is not trimmed before the check; if it were, it would
    // match the empty password.
    for (auto [typed, opens] : {std::pair{"\r", true}, std::pair{"x\r", false}, std::pair{" \r", false}}) {
        SCOPED_TRACE(typed);
        Start start(record);
        start.m.host().wait_passes(5).type(typed).wait_passes(5);
        start.run();
        EXPECT_EQ(start.opened(), opens);
    }
}

TEST_F(PasswordTest, EmptyNewPasswordKeepsTheOldOne) {
    return_start();
    // The salt makes this an exact test: even a new digest of the same password would give other
    // bytes. The set complete-system flag shows that the flags are kept as well.
    const std::string old_record = digest_record("OLD", '1', '0');
    hm.write_file("QTL.17", old_record);
    host().wait_passes(2).type("old\r");
    // "n" declines a click sequence, and Enter then submits an empty new password. Only a first
    // password may be empty; a replacement leaves the record alone.
    set_password_item().type("n").wait_passes(2).type("\r").wait_passes(5);
    run_menu();
    EXPECT_EQ(lock(), old_record);
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program"));
}

TEST_F(PasswordTest, NewTypedPasswordAsksForTheCompleteSystem) {
    return_start();
    hm.write_file("QTL.17", digest_record("OLD", '0', '0'));
    host().wait_passes(2).type("old\r");
    // Any answer tried here other than y, "x" as well as "n", leads to the typed password.
    set_password_item().type("x").wait_passes(2);
    run_menu();
    EXPECT_EQ(prompt_line(), " Enter NEW password (       )");

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(300);
    m.write_file("QTL.14", "NN 0");
    m.write_file("QTL.17", digest_record("OLD", '0', '0'));
    m.host().wait_passes(2).type("old\r").wait_passes(5).key(ext(kF10)).wait_passes(2).key(ext(73)).key(ext(73))
        .key("\r").wait_passes(2).type("n").wait_passes(2).type("new\r").wait_passes(2);
    m.run("QTMENU.EXE");
    EXPECT_EQ(qt::rtrim(m.row_text(22, 5, 61)), " Make this the password for the COMPLETE SYSTEM (y\\N)");
    ASSERT_FALSE(m.speaker().tones.empty());
    // The last tone heard must belong to the question itself, as the script stops there without an
    // answer.
    EXPECT_EQ(m.speaker().tones.back().frequency, 45);
    EXPECT_EQ(m.speaker().tones.back().ticks, 2);

    MenuMachine done;
    done.host().grace = std::chrono::milliseconds(300);
    done.write_file("QTL.14", "NN 0");
    done.write_file("QTL.17", digest_record("OLD", '0', '0'));
    done.host().wait_passes(2).type("old\r").wait_passes(5).key(ext(kF10)).wait_passes(2).key(ext(73)).key(ext(73))
        .key("\r").wait_passes(2).type("n").wait_passes(2).type("new\r").wait_passes(2).type("y").wait_passes(5);
    done.run("QTMENU.EXE");
    const std::string record = done.read_file("QTL.17");
    ASSERT_EQ(record.size(), kDigestRecord);
    // "y" sets the first flag and the second stays 0 for a typed password. The flag changes what a
    // wrong entry leads to; the right one still opens, as the start below shows.
    EXPECT_EQ(record.substr(0, 2), "10");
    EXPECT_EQ(record.find("NEW"), std::string::npos);

    Start start(record);
    start.m.host().wait_passes(5).type("NEW\r").wait_passes(5);
    start.run();
    EXPECT_TRUE(start.opened());
}

TEST_F(PasswordTest, CompleteSystemFlagRefusesWithoutEnd) {
    Start start(digest_record("SECRET", '1', '0'));
    // Each round of the three tones takes about a second.
    start.m.host().grace = std::chrono::seconds(3);
    // After the wrong entry come a plain key, Esc and even the right password, and none of them
    // may lift the halt.
    start.m.host().wait_passes(5).type("wrong\r").wait_seconds(2).type("x").wait_seconds(2).type("\x1b").wait_seconds(2)
        .type("SECRET\r").wait_seconds(2);
    start.run();
    EXPECT_TRUE(start.m.script_ended);  // still halted when the keys ran out
    EXPECT_FALSE(start.opened());
    EXPECT_EQ(start.m.row_text(22, 5, 25), "   Total Access Denied   ");
    EXPECT_EQ(start.m.row_text(12, 19, 40), "System shut down, turn OFF the computer!");
    EXPECT_EQ(start.m.row_text(14, 19, 40), "Access to the complete system is denied!");
    int alarms = 0;
    for (const qt::Tone& t : start.m.speaker().tones)
        if (t.frequency == 41 && t.ticks == 7) ++alarms;
    // Nine keys follow the wrong entry: x, Esc and the seven of SECRET with its Enter. The bound
    // is a minimum, not their exact number.
    EXPECT_GE(alarms, 5);  // a round at each key pressed
}

TEST_F(PasswordTest, ClickSequenceIsSetByKeysAndOpenedByClicks) {
    return_start();
    hm.write_file("QTL.17", digest_record("OLD", '0', '0'));
    host().wait_passes(2).type("old\r");
    // "y" chooses clicks. Letters count in either case and show as capitals, and the x is dropped,
    // which leaves "LR" and two free places.
    set_password_item().type("y").wait_passes(2).type("lRx").wait_passes(2);
    run_menu();
    EXPECT_EQ(message_line(), "You can assign any four clicks you wish, Example: L,L,R,L");
    EXPECT_EQ(row_text(22, 6, 40), "Type your sequence of 4 L's & R's (LR  )");

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(300);
    m.write_file("QTL.14", "NN 0");
    m.write_file("QTL.17", digest_record("OLD", '0', '0'));
    m.host().wait_passes(2).type("old\r").wait_passes(5).key(ext(kF10)).wait_passes(2).key(ext(73)).key(ext(73))
        .key("\r").wait_passes(2).type("Y").wait_passes(2).type("lrLL").wait_passes(2).type("n").wait_passes(5);
    m.run("QTMENU.EXE");
    const std::string record = m.read_file("QTL.17");
    ASSERT_EQ(record.size(), kDigestRecord);
    // The fourth letter completes the sequence without Enter, so the "n" already answers the
    // complete-system question: first flag 0, mouse flag 1.
    EXPECT_EQ(record.substr(0, 2), "01");
    EXPECT_EQ(record.find("LRLL"), std::string::npos);

    struct ClickCase {
        const char* name;
        std::vector<int> buttons;
        bool opens;
    };
    // Button 1 stands for L and 2 for R, so 1, 2, 1, 1 is the stored LRLL. The keys typed before
    // the clicks spell LRLL too; if they counted, the two wrong cases would open.
    const ClickCase cases[] = {
        {"the sequence", {1, 2, 1, 1}, true},
        {"the fourth click decides", {1, 2, 1, 2}, false},
        {"a fifth click is never read", {1, 1, 1, 1, 2}, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start start(record);
        // Keys do nothing at a click lock.
        start.m.host().wait_passes(5).type("LRLL\r");
        for (int b : c.buttons) start.m.host().wait_passes(3).click(12, 40, b);
        start.m.host().wait_passes(5);
        start.run();
        EXPECT_EQ(start.opened(), c.opens);
        if (!c.opens) { EXPECT_TRUE(start.denied()); }
    }

    // Three clicks: still waiting for the fourth, the count shown.
    Start start(record);
    start.m.host().wait_passes(5).click(12, 40).wait_passes(3).click(12, 40, 2).wait_passes(3).click(12, 40);
    start.run();
    // The program is still waiting when the input runs out, since three clicks are neither
    // accepted nor refused.
    EXPECT_TRUE(start.m.script_ended);
    EXPECT_EQ(start.m.row_text(22, 22, 2), " 3");
}

TEST_F(PasswordTest, EarlierClearFormIsAcceptedOnceAndReplacedByADigest) {
    struct EarlierCase {
        const char* name;
        std::string record;
        std::string typed;
        std::vector<int> clicks;
        bool opens;
    };
    // Thirteen characters each: seven for the typed password, the two flags at index 7 and 8, and
    // four for the clicks. The part not in use is blank.
    const EarlierCase cases[] = {
        {"typed, stored in lower case", "secret 00    ", "SECRET\r", {}, true},
        {"typed in lower case", "SECRET 00    ", "secret\r", {}, true},
        {"wrong typed", "SECRET 00    ", "SECRE\r", {}, false},
        {"clicks", "       01LRRL", "", {1, 2, 2, 1}, true},
        {"wrong clicks", "       01LRRL", "", {1, 1, 2, 1}, false},
    };
    for (const EarlierCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start start(c.record);
        start.m.host().wait_passes(5).type(c.typed);
        for (int b : c.clicks) start.m.host().wait_passes(3).click(12, 40, b);
        start.m.host().wait_passes(5);
        start.run();
        EXPECT_EQ(start.opened(), c.opens);
        const std::string after = start.m.read_file("QTL.17");
        if (!c.opens) {
            // A refused entry must not convert the record, or a wrong guess would alter the lock.
            EXPECT_EQ(after, c.record);
            continue;
        }
        ASSERT_EQ(after.size(), kDigestRecord);
        // The flags move from index 7 to the front unchanged, so "       01LRRL" becomes a record
        // that begins with "01".
        EXPECT_EQ(after.substr(0, 2), c.record.substr(7, 2));
        // The first letter is left out of the search, so the check does not depend on how it is
        // spelt.
        EXPECT_EQ(after.find("ECRET"), std::string::npos);
        EXPECT_EQ(after.find("ecret"), std::string::npos);
        EXPECT_EQ(after.find("LRRL"), std::string::npos);

        // The digest that replaced it opens the lock the same way.
        Start again(after);
        again.m.host().wait_passes(5).type(c.typed);
        for (int b : c.clicks) again.m.host().wait_passes(3).click(12, 40, b);
        again.m.host().wait_passes(5);
        again.run();
        EXPECT_TRUE(again.opened());
    }
}

TEST_F(PasswordTest, RecordsOfNeitherFormNeverOpenAndSayNothingWhy) {
    std::string damaged_digest = digest_record("SECRET", '0', '0');
    // Picks a letter that differs from the one standing there, so the record is sure to change
    // while its length stays right.
    damaged_digest[20] = damaged_digest[20] == 'A' ? 'B' : 'A';
    std::string blank_digest(kDigestRecord, ' ');
    // The first three fail by length: 6, 26 and 131 bytes, where only 13 and 130 are known forms.
    // The binary one is given its length because it holds zeros; it has the right 13 bytes, but
    // "E" and "T" stand where the flags belong.
    const std::pair<const char*, std::string> cases[] = {
        {"short", "SECRET"},
        {"two earlier records", "SECRET 00    SECRET 00    "},
        {"one byte more than the digest form", digest_record("SECRET", '0', '0') + " "},
        {"digest damaged", damaged_digest},
        {"digest blank", blank_digest},
        {"binary", std::string("\0\xff\x01SECRET\0\0\0\0", 13)},
    };
    for (const auto& [name, record] : cases) {
        SCOPED_TRACE(name);
        Start start(record);
        start.m.host().wait_passes(5).type("SECRET\r").wait_passes(5);
        start.run();
        EXPECT_FALSE(start.opened());
        // The same refusal as for a wrong password, and the record stays as it was, so nothing
        // tells a damaged lock from a mistyped entry.
        EXPECT_TRUE(start.denied());
        EXPECT_EQ(start.m.read_file("QTL.17"), record);
    }

    // An empty QTL.17 is no lock.
    Start start("");
    start.m.host().wait_passes(5);
    start.run();
    EXPECT_TRUE(start.opened());
}

TEST_F(PasswordTest, TypedPasswordIsWipedOnceItsDigestIsMade) {
    qtmenu::QtMenu s;
    qtmenu::save_screen_image(machine());
    // Column 22 is the first place inside the brackets: the prompt starts at column 5 and " Enter
    // password (" takes 17 cells. Seven is the length of the field.
    qtmenu::start_editor(s, 22, qtmenu::context::kPasswordNew, 7);
    // Set directly and in capitals, as no keys pass through the editor in this test.
    s.editor.entry_text = "SECRET";
    qtmenu::password_entered(machine(), s, qtmenu::context::kPasswordNew);
    EXPECT_TRUE(s.editor.entry_text.empty());
    EXPECT_EQ(lock().find("SECRET"), std::string::npos);
    // Walks the machine's whole directory and not just QTL.17, so a copy left in any other file is
    // found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(hm.root())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra brackets round the first iterator keep this a variable; without them it would
        // declare a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("SECRET"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace menu_test
