// The key decoder: sequences of the usual terminals to BIOS keys, the Esc
// timeout, mouse reports, and a fuzz run over random bytes.
#include <gtest/gtest.h>

#include <random>

#include "platform/terminal/key_decoder.h"

namespace qt {
namespace {

using keys::KeyDecoder;
using namespace std::chrono_literals;

// These tests feed terminal byte sequences to the key decoder and compare the resulting events
// with BIOS keys, where an extended key is a zero byte followed by its scan code. Most cases are
// table rows: a fresh decoder takes all the bytes in one read, its timeout is made to pass, and
// the events, turned into strings, must equal the row's list. The timing tests call the decoder
// directly with made-up time points, so nothing sleeps. The fuzz test has no expected output and
// checks the form of each raw event instead.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Readable form of the events: keys as themselves, mice as "M row,col,buttons".
std::vector<std::string> describe(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        // Key bytes go out unchanged, so an extended key stays a two-byte string with its leading
        // zero. A mouse event is written row first although SGR reports send the column first: ESC
        // [<0;10;5M becomes "M 5,10,1". A kind not named here comes out as "closed" and so fails
        // the comparison instead of vanishing.
        if (e.kind == InputEvent::Kind::Key)
            out.push_back(e.key);
        else if (e.kind == InputEvent::Kind::Mouse)
            out.push_back("M " + std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.column) + "," +
                          std::to_string(e.mouse.buttons));
        else if (e.kind == InputEvent::Kind::Refused)
            out.push_back("refused");
        else
            out.push_back("closed");
    }
    return out;
}

// All bytes arrive at once; then the escape timeout passes.
std::vector<std::string> decode_all(const std::string& bytes, keys::DecoderOptions options = {}) {
    // A new decoder for each call keeps held mouse buttons and half-read sequences from leaking
    // into the next table row.
    KeyDecoder decoder(options);
    std::vector<InputEvent> events;
    auto t0 = KeyDecoder::TimePoint{} + 1h;
    decoder.feed(bytes, t0, events);
    // The second must be longer than the timeout in the options. Otherwise a case such as a lone
    // ESC O would still be waiting, its Alt+O would be missing, and the check below would fail.
    decoder.expire(t0 + 1s, events);
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_FALSE(decoder.pending());
    return describe(events);
}

// One table row, used for both keyboard and mouse cases.
struct KeyCase {
    const char* name;
    // A std::string rather than a C string, so that a row can hold a zero byte; such a row must
    // give its length, as "nul dropped" does.
    std::string bytes;
    // The expected events in the form describe() gives them. An empty list means the bytes are
    // consumed without any event.
    std::vector<std::string> keys;
};

// The function keys fill four runs of ten scan codes: plain from 59, Shift from 84, Ctrl from 94
// and Alt from 104. The modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4. So in ESC [15;7~
// the 15 is F5 and the 7 is Alt with Ctrl; Alt wins, which gives 104 + 4 = 108.
TEST(KeyDecoder, SequencesBecomeBiosKeys) {
    // A hex escape in a literal takes in every hex digit that follows it. That is why Alt+A and
    // Alt+1 are written as two adjoining literals: "\x1ba" would be a single, overlong escape.
    const KeyCase cases[] = {
        {"plain", "aZ1 ", {"a", "Z", "1", " "}},
        {"enter", "\r\n", {"\r", "\r"}},
        {"backspace", "\x7f\x08", {"\x08", "\x08"}},
        {"tab", "\t", {"\t"}},
        {"ctrl letter", "\x01", {"\x01"}},
        {"lone esc", "\x1b", {"\x1b"}},
        {"two escs", "\x1b\x1b", {"\x1b", "\x1b"}},
        {"F1 ss3", "\x1bOP", {ext(59)}},
        {"F4 ss3", "\x1bOS", {ext(62)}},
        {"F1 rxvt", "\x1b[11~", {ext(59)}},
        {"F1 linux", "\x1b[[A", {ext(59)}},
        {"F5 linux", "\x1b[[E", {ext(63)}},
        {"F5", "\x1b[15~", {ext(63)}},
        {"F6", "\x1b[17~", {ext(64)}},
        {"F10", "\x1b[21~", {ext(68)}},
        {"shift F1", "\x1b[1;2P", {ext(84)}},
        {"shift F1 old xterm", "\x1bO2P", {ext(84)}},
        {"shift F2 ss3 with parameters", "\x1bO1;2Q", {ext(85)}},
        {"shift F5", "\x1b[15;2~", {ext(88)}},
        {"shift F10", "\x1b[21;2~", {ext(93)}},
        {"shift F3 linux", "\x1b[25~", {ext(86)}},
        {"shift F10 linux", "\x1b[34~", {ext(93)}},
        {"ctrl F1", "\x1b[1;5P", {ext(94)}},
        {"ctrl F10", "\x1b[21;5~", {ext(103)}},
        {"alt F1", "\x1b[1;3P", {ext(104)}},
        {"alt F10", "\x1b[21;3~", {ext(113)}},
        {"alt wins over ctrl", "\x1b[15;7~", {ext(108)}},
        {"F11 xterm", "\x1b[23~", {ext(133)}},
        {"up csi", "\x1b[A", {ext(72)}},
        {"up ss3", "\x1bOA", {ext(72)}},
        {"down", "\x1b[B", {ext(80)}},
        {"right", "\x1b[C", {ext(77)}},
        {"left", "\x1b[D", {ext(75)}},
        {"shift up is up", "\x1b[1;2A", {ext(72)}},
        {"ctrl left", "\x1b[1;5D", {ext(115)}},
        {"ctrl right rxvt", "\x1bOc", {ext(116)}},
        {"home", "\x1b[H", {ext(71)}},
        {"home ss3", "\x1bOH", {ext(71)}},
        {"home linux", "\x1b[1~", {ext(71)}},
        {"end", "\x1b[F", {ext(79)}},
        {"end linux", "\x1b[4~", {ext(79)}},
        {"pgup", "\x1b[5~", {ext(73)}},
        {"pgdn", "\x1b[6~", {ext(81)}},
        {"ctrl pgdn", "\x1b[6;5~", {ext(118)}},
        {"ins", "\x1b[2~", {ext(82)}},
        {"del", "\x1b[3~", {ext(83)}},
        {"shift ins rxvt", "\x1b[2$", {ext(82)}},
        {"shift tab", "\x1b[Z", {ext(15)}},
        {"keypad enter", "\x1bOM", {"\r"}},
        {"keypad 7", "\x1bOw", {"7"}},
        {"alt q", "\x1bq", {ext(16)}},
        {"alt a", "\x1b" "a", {ext(30)}},
        {"alt shift m", "\x1bM", {ext(50)}},
        {"alt x", "\x1bx", {ext(45)}},
        {"alt l", "\x1bl", {ext(38)}},
        {"alt 1", "\x1b" "1", {ext(120)}},
        {"alt o once the timeout passed", "\x1bO", {ext(24)}},
        {"alt with other keys dropped", "\x1b.\x1b\r", {}},
        {"csi u alt", "\x1b[100;3u", {ext(32)}},
        {"csi u ctrl", "\x1b[99;5u", {"\x03"}},
        {"modifyOtherKeys alt", "\x1b[27;3;113~", {ext(16)}},
        {"unicode in cp437", "é☺╔", {"\x82", "\x01", "\xC9"}},
        // Characters no key can carry are refused, never typed (not even as 0).
        {"unicode outside cp437 refused", "€x", {"refused", "x"}},
        {"emoji refused", "\xF0\x9F\x98\x80z", {"refused", "z"}},
        {"invalid utf8 refused", "\xFF\xC3y", {"refused", "refused", "y"}},
        {"utf8 cut off at the end refused", "a\xE2\x95", {"a", "refused"}},
        // A broken X10 prefix goes; the sequence after it is decoded as usual.
        {"x10 prefix then sgr", "\x1b[M\x1b[<0;5;3M", {"M 3,5,1"}},
        {"x10 prefix then arrow", "\x1b[M\x1b[A", {ext(72)}},
        {"x10 prefix then a key", "\x1b[M\rq", {"\r", "q"}},
        {"x10 whole", "\x1b[M #!", {"M 1,3,1"}},
        // Terminal replies are consumed whole and ignored.
        {"osc ended by bel", "\x1b]11;rgb:0000/0000/0000\x07x", {"x"}},
        {"osc ended by st", "\x1b]52;c;aGVsbG8=\x1b\\x", {"x"}},
        {"dcs", "\x1bP1$r0m\x1b\\y", {"y"}},
        {"apc", "\x1b_Gi=1;OK\x1b\\z", {"z"}},
        {"osc cut off by a key sequence", "\x1b]11;rgb\x1b[B", {ext(80)}},
        {"osc never ended", "\x1b]11;rgb:00", {}},
        {"alt shift p alone", "\x1bP", {ext(25)}},
        {"nul dropped", std::string("\0q", 2), {"q"}},
        {"unknown number dropped", "\x1b[99~", {}},
        {"private reply dropped", "\x1b[?1;2c", {}},
        {"intermediate dropped", "\x1b[1 q", {}},
        {"cut-off then a key", "\x1b[1;\x1b[A", {ext(72)}},
        {"cut-off at the end", "\x1b[15;", {}},
        {"cut-off linux", "\x1b[[", {}},
        {"several", "ab\x1b[Bc\x1bOQ", {"a", "b", ext(80), "c", ext(60)}},
        // Overlong or cut-off sequences go whole: no part of them is typed.
        {"overlong csi", "\x1b[" + std::string(60, '1') + "~x", {"x"}},
        {"overlong csi with parameters", "\x1b[1" + std::string(30, ';') + "2" + std::string(30, ';') + "Mx", {"x"}},
        {"overlong ss3", "\x1bO" + std::string(50, '1') + "Px", {"x"}},
        {"ss3 cut off", "\x1bO12\x1b[A", {ext(72)}},
        {"esc o then another sequence", "\x1bO\x1b[B", {ext(24), ext(80)}},
        {"cut-off linux then a key", "\x1b[[\x1b[C", {ext(77)}},
        {"unknown final byte", "\x1b[5X\x1b[5Yz", {"z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, LinuxConsoleShiftF1AndF2) {
    keys::DecoderOptions linux_keys;
    // The same bytes mean different keys on different terminals: ESC [23~ is F11 (133) in the
    // table above, with default options, and Shift+F1 (84) with this one set.
    linux_keys.linux_function_keys = true;
    // The parentheses around the vector are needed, since the preprocessor would otherwise split
    // the macro's arguments at the comma inside the braces.
    EXPECT_EQ(decode_all("\x1b[23~\x1b[24~", linux_keys), (std::vector<std::string>{ext(84), ext(85)}));
    EXPECT_TRUE(keys::term_uses_linux_function_keys("linux"));
    EXPECT_TRUE(keys::term_uses_linux_function_keys("rxvt-unicode-256color"));
    EXPECT_FALSE(keys::term_uses_linux_function_keys("xterm-256color"));
}

// An Esc that ends a read is the Esc key at once; only the start of a
// sequence (ESC [, ESC O) waits for its rest, up to the timeout.
TEST(KeyDecoder, OnlyABegunSequenceWaitsForItsTimeout) {
    KeyDecoder decoder({40ms});
    std::vector<InputEvent> events;
    auto t0 = KeyDecoder::TimePoint{} + 1h;
    decoder.feed("\x1b", t0, events);
    EXPECT_EQ(describe(events), std::vector<std::string>{"\x1b"}) << "no wait for a lone Esc";
    // With no deadline set, a caller has nothing to wait for after a lone Esc.
    EXPECT_FALSE(decoder.deadline());

    events.clear();
    decoder.feed("\x1b[", t0, events);
    EXPECT_TRUE(events.empty());
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(decoder.deadline());
    EXPECT_EQ(*decoder.deadline(), t0 + 40ms);
    // The deadline itself counts as expired: at 39 ms the sequence still waits, at 40 ms it is
    // given up.
    decoder.expire(t0 + 39ms, events);
    EXPECT_TRUE(events.empty());
    decoder.expire(t0 + 40ms, events);
    EXPECT_FALSE(decoder.deadline());

    events.clear();
    decoder.feed("\x1bO", t0, events);
    EXPECT_TRUE(events.empty()) << "ESC O may be the start of SS3";
    decoder.expire(t0 + 40ms, events);
    EXPECT_EQ(describe(events), std::vector<std::string>{ext(24)}) << "Alt+O";
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheTimeout) {
    KeyDecoder decoder({40ms});
    std::vector<InputEvent> events;
    auto t0 = KeyDecoder::TimePoint{} + 1h;
    decoder.feed("\x1b[1", t0, events);
    // The decoder has to keep the unfinished bytes between calls. The three reads join to ESC
    // [1;2P, which is Shift+F1 (84), and only the last of them may produce an event.
    decoder.feed(";2", t0 + 5ms, events);
    EXPECT_TRUE(events.empty());
    decoder.feed("P\x1bq", t0 + 10ms, events);  // Esc and q in one read: Alt+Q
    decoder.feed("\x1b", t0 + 20ms, events);
    decoder.feed("q", t0 + 30ms, events);  // Esc ending a read, then q: two keys
    EXPECT_EQ(describe(events), (std::vector<std::string>{ext(84), ext(16), "\x1b", "q"}));
}

TEST(KeyDecoder, SgrMouseReportsKeepTheButtonsHeld) {
    // SGR numbers the buttons left 0, middle 1, right 2, while the expected mask has left 1, right
    // 2, middle 4. Pressing left, then right, then releasing left therefore gives 1, 3, 2. Motion
    // adds 32 to the code, so 35 is motion with no button. The X10 form adds 32 to each value:
    // bytes 32, 42 and 37 are button 0, column 10, row 5.
    const KeyCase cases[] = {
        {"left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {"M 5,10,1", "M 5,10,0"}},
        {"right", "\x1b[<2;3;4M", {"M 4,3,2"}},
        {"middle", "\x1b[<1;1;1M", {"M 1,1,4"}},
        {"drag with left", "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;2M", {"M 1,1,1", "M 1,2,1", "M 2,3,1"}},
        {"motion without buttons", "\x1b[<35;12;6M", {"M 6,12,0"}},
        {"two buttons", "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m", {"M 1,1,1", "M 1,1,3", "M 1,1,2"}},
        {"outside 80x25 is clamped", "\x1b[<35;200;100M", {"M 25,80,0"}},
        {"wheel keeps the buttons", "\x1b[<64;5;5M", {"M 5,5,0"}},
        {"x10 form", std::string("\x1b[M") + char(32) + char(32 + 10) + char(32 + 5), {"M 5,10,1"}},
        {"malformed dropped", "\x1b[<0;10M", {}},
        {"cut-off dropped", "\x1b[<0;10;", {}},
        {"cut-off then a key", "\x1b[<0;10;\x1b[A", {ext(72)}},
        {"overlong dropped whole", "\x1b[<0;10;5" + std::string(50, '0') + "Mq", {"q"}},
        {"other final byte dropped whole", "\x1b[<0;10;5Xq", {"q"}},
        {"sub-parameters dropped whole", "\x1b[<0:1;10;5Mq", {"q"}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

// States what an event may look like whatever bytes went in: a mouse position on the 80x25 screen
// with a three-bit button mask, a refusal without a key, or a well-formed key. A closed event
// fails, as bytes alone must not cause one.
bool valid_event(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Mouse)
        return e.mouse.row >= 1 && e.mouse.row <= 25 && e.mouse.column >= 1 && e.mouse.column <= 80 &&
               e.mouse.buttons >= 0 && e.mouse.buttons <= 7;
    if (e.kind == InputEvent::Kind::Refused) return e.key.empty();
    if (e.kind != InputEvent::Kind::Key) return false;
    // A one-byte key may not be zero, since a leading zero marks an extended key.
    if (e.key.size() == 1) return e.key[0] != 0;
    if (e.key.size() != 2 || e.key[0] != 0) return false;
    // Without the cast, scan codes above 127 would turn negative where char is signed: 133 would
    // read as -123 and fail the range check.
    int scan = static_cast<unsigned char>(e.key[1]);
    return scan >= 15 && scan <= 163;
}

TEST(KeyDecoder, RandomBytesGiveOnlyValidKeys) {
    // The seed is fixed and the generator's output is set by the C++ standard, so a failing run
    // repeats exactly. It is not reseeded for each round: to reach a given round again, the ones
    // before it must run too.
    std::mt19937 rng(2026);
    // Bytes that sequences are made of come often, so the fuzz reaches deep.
    const std::string alphabet = "\x1b\x1b\x1b[[[OOO<<;;;;0123456789~~MmPABCDHFu$^@ \x7f\r\t\xc3\xa9\xe2\x95";
    for (int round = 0; round < 3000; ++round) {
        KeyDecoder decoder({40ms});
        std::vector<InputEvent> events;
        auto now = KeyDecoder::TimePoint{} + 1h;
        int chunks = 1 + static_cast<int>(rng() % 8);
        for (int chunk = 0; chunk < chunks; ++chunk) {
            std::string bytes;
            // Lengths run from 0 to 23, so empty reads are tried as well.
            int length = static_cast<int>(rng() % 24);
            // About three bytes in four come from the alphabet; the rest can have any value, zero
            // included.
            for (int i = 0; i < length; ++i)
                bytes.push_back(rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256));
            // Steps of 0 to 59 ms fall on both sides of the 40 ms timeout, so some sequences
            // continue in the next read and others run out first.
            now += std::chrono::milliseconds(rng() % 60);
            // Expiry comes before the new bytes, so that a sequence whose time has passed is
            // settled before they can be joined to it.
            decoder.expire(now, events);
            decoder.feed(bytes, now, events);
        }
        decoder.expire(now + 1s, events);
        EXPECT_FALSE(decoder.pending());
        // The ASSERT ends the whole test at the first bad event, so one fault does not fill the
        // log with thousands of failures.
        for (const auto& e : events) ASSERT_TRUE(valid_event(e)) << "round " << round;
    }
}

}  // namespace
}  // namespace qt
