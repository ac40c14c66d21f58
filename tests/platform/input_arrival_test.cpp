// Input as it arrives from a real terminal: many keys in one read (a paste),
// a press and release in one read (a touchpad tap), characters no key can
// carry, and a terminal that goes away with keys still queued.
#include <gtest/gtest.h>

#include <deque>

#include "platform/devices/devices.h"
#include "platform/machine/machine.h"

namespace qt {
namespace {

// A host whose every poll hands over the next burst of events at once, as
// one read(2) of a terminal does; an empty burst is a quiet moment.
class BurstHost : public Host {
public:
    std::deque<std::vector<InputEvent>> bursts;

    void keys(const std::string& text) {
        std::vector<InputEvent> burst;
        for (char c : text) burst.push_back(key(std::string(1, c)));
        bursts.push_back(burst);
    }
    static InputEvent key(const std::string& k) {
        InputEvent e;
        e.key = k;
        return e;
    }
    static InputEvent of_kind(InputEvent::Kind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }
    static InputEvent mouse(int buttons) {
        InputEvent e;
        e.kind = InputEvent::Kind::Mouse;
        e.mouse = MouseReport{5, 10, buttons};
        return e;
    }

    std::chrono::system_clock::time_point wall_now() override { return m_now; }
    void wait(std::chrono::microseconds max_wait) override { m_now += max_wait; }
    void poll_input(std::vector<InputEvent>& out) override {
        if (bursts.empty()) return;
        for (InputEvent& e : bursts.front()) out.push_back(e);
        bursts.pop_front();
    }
    void present() override {}
    int run_host_program(const HostCommand&) override { return 0; }
    int run_session_child(const HostCommand&) override { return 0; }
    bool headless() const override { return true; }

private:
    std::chrono::system_clock::time_point m_now{};
};

class InputArrival : public ::testing::Test {
protected:
    InputArrival() {
        auto recording = std::make_unique<RecordingSpeaker>();
        speaker = recording.get();
        machine = std::make_unique<Machine>(Config{}, host, VideoMemory(), std::move(recording),
                                            std::make_unique<ScriptedPrinter>());
    }
    int beeps() const {
        int count = 0;
        for (const Tone& t : speaker->tones) count += t.frequency == 800 ? 1 : 0;
        return count;
    }
    std::string read_all() {
        std::string got;
        for (std::string k = machine->inkey(); !k.empty(); k = machine->inkey()) got += k;
        return got;
    }

    BurstHost host;
    RecordingSpeaker* speaker = nullptr;
    std::unique_ptr<Machine> machine;
};

TEST_F(InputArrival, PasteBeyondTheTypeAheadIsDroppedWithOneBeep) {
    host.keys(std::string(1000, 'a'));
    EXPECT_EQ(read_all().size(), Keyboard::kBufferKeys + 256);
    EXPECT_EQ(beeps(), 1);
    // Once the queue has drained, keys are taken again.
    host.keys("xyz");
    EXPECT_EQ(read_all(), "xyz");
}

TEST_F(InputArrival, GoneTerminalTakesTypedAheadKeysWithIt) {
    host.keys(std::string(40, 'k'));
    InputEvent gone = BurstHost::of_kind(InputEvent::Kind::Closed);
    gone.typed_ahead_lost = true;
    host.bursts.push_back({gone});
    EXPECT_EQ(machine->inkey(), "k");
    EXPECT_THROW(machine->inkey(), TerminalClosed);
    EXPECT_FALSE(machine->keyboard.key_waiting());
}

TEST_F(InputArrival, EndedInputIsStillReadToItsEnd) {
    host.keys("dir\r");
    host.bursts.push_back({BurstHost::of_kind(InputEvent::Kind::Closed)});
    EXPECT_EQ(machine->inkey(), "d");
    EXPECT_EQ(machine->inkey(), "i");
}

struct LineCase {
    const char* what;
    std::vector<std::vector<InputEvent>> bursts;
    std::string line;
    int beeps;
};

std::vector<InputEvent> typed(const std::string& text) {
    std::vector<InputEvent> out;
    for (char c : text) out.push_back(BurstHost::key(std::string(1, c)));
    return out;
}

std::vector<InputEvent> with(std::vector<InputEvent> burst, InputEvent e) {
    burst.push_back(e);
    return burst;
}

TEST_F(InputArrival, LineInputBeepsOnceForARunOfRefusedKeys) {
    const InputEvent refused = BurstHost::of_kind(InputEvent::Kind::Refused);
    const LineCase cases[] = {
        {"paste past the end", {typed("abcdefghij\r")}, "abcd", 1},
        {"two runs apart", {typed("abcdef"), {}, {}, {}, {}, {}, {}, {}, {}, typed("gh\r")}, "abcd", 2},
        {"a character no key carries", {with(typed("ab"), refused), {}, typed("c\r")}, "abc", 1},
        {"nothing refused", {typed("ab\r")}, "ab", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        speaker->tones.clear();
        host.bursts.assign(c.bursts.begin(), c.bursts.end());
        EXPECT_EQ(machine->line_input("", 4), c.line);
        EXPECT_EQ(beeps(), c.beeps);
    }
}

// qtmenu asks the driver twice in a pass and keeps the last answer: a tap
// whose press and release came in one read must read as held in that pass.
TEST_F(InputArrival, TapWithinOneReadReadsAsHeldForThePass) {
    MouseDriver& mouse = machine->mouse;
    mouse.call(0);
    host.bursts.push_back({BurstHost::mouse(1), BurstHost::mouse(0)});
    EXPECT_EQ(mouse.call(3).bx, 1);
    EXPECT_EQ(mouse.call(3).bx, 1);
    machine->pass();
    EXPECT_EQ(mouse.call(3).bx, 0);
    EXPECT_EQ(mouse.call(5, 0).bx, 1) << "one press counted";
    EXPECT_EQ(mouse.call(6, 0).bx, 1) << "one release counted";
    // A press seen held and released later is an ordinary release.
    host.bursts.push_back({BurstHost::mouse(1)});
    EXPECT_EQ(mouse.call(3).bx, 1);
    host.bursts.push_back({BurstHost::mouse(0)});
    EXPECT_EQ(mouse.call(3).bx, 0);
}

}  // namespace
}  // namespace qt
