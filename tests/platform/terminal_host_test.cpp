// The hosts' waits and input on a pipe in place of the terminal: input is
// read as it comes, a lone Esc waits for its timeout, an ended input is
// reported as closed, and waiting never returns at once for input that has
// already been taken in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/terminal/plain_host.h"
#include "platform/terminal/terminal_host.h"

namespace qt {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Turns events into plain texts so that a single comparison checks kind, content and order.
// Whatever is neither a key nor the end of input becomes "mouse".
std::vector<std::string> keys_of(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.kind == InputEvent::Kind::Key ? e.key
                                               : e.kind == InputEvent::Kind::Closed ? "closed" : "mouse");
    return out;
}

// Holds both ends of a pipe: the host under test reads one and the test writes to the other, so it
// decides when input comes and when it ends.
class PipeInput : public ::testing::Test {
protected:
    PipeInput() {
        EXPECT_EQ(::pipe(m_fds), 0);
    }
    ~PipeInput() override {
        if (m_fds[0] >= 0) ::close(m_fds[0]);
        close_writer();
    }
    // A short write counts as a failure. The assertion leaves only this method, so a test goes on
    // after it, already marked as failed.
    void send(const std::string& bytes) { ASSERT_EQ(::write(m_fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void close_writer() {
        if (m_fds[1] >= 0) ::close(m_fds[1]);
        // A test may close the writer itself and the destructor calls this again; the -1 prevents
        // a second close, which could hit another file that has since been given the same number.
        m_fds[1] = -1;
    }
    int reader() const { return m_fds[0]; }

    TerminalHost terminal_host() {
        TerminalHostOptions options;
        options.input_fd = reader();
        // Short enough to keep the tests quick, yet it leaves time to poll a begun sequence before
        // it turns into a key.
        options.escape_timeout = 30ms;
        return TerminalHost(options);
    }

    int m_fds[2] = {-1, -1};
};

TEST_F(PipeInput, WaitEndsWhenKeysArriveAndPollHandsThemOver) {
    TerminalHost host = terminal_host();
    // A plain letter and the terminal's sequence for cursor up. The latter arrives as a
    // two-character key, a NUL and "H"; its length is given below because the NUL would otherwise
    // end the text.
    send("a\x1b[A");
    auto start = SteadyClock::now();
    host.wait(10s);
    // The ten seconds are only the limit. With input ready the wait ends almost at once, and five
    // seconds leave ample room for a slow machine.
    EXPECT_LT(SteadyClock::now() - start, 5s);
    std::vector<InputEvent> events;
    host.poll_input(events);
    EXPECT_EQ(keys_of(events), (std::vector<std::string>{"a", std::string("\0H", 2)}));
}

TEST_F(PipeInput, InputTakenInDoesNotCutLaterWaitsShort) {
    TerminalHost host = terminal_host();
    send("xyz");
    host.wait(10s);  // reads the keys into the host's queue
    // The keys have left the pipe but nobody has polled them. If the queue cut waits short, a
    // program that is slow to poll would spin, so every wait must last its full time.
    for (int i = 0; i < 3; ++i) {
        auto start = SteadyClock::now();
        host.wait(20ms);
        EXPECT_GE(SteadyClock::now() - start, 20ms);
    }
    std::vector<InputEvent> events;
    host.poll_input(events);
    EXPECT_EQ(keys_of(events), (std::vector<std::string>{"x", "y", "z"}));
}

// A lone Esc is a key at once; the start of a sequence arrives as a key
// (here Alt+O) once its timeout has passed, and the wait ends for it.
TEST_F(PipeInput, EscAtOnceAndABegunSequenceWhenItsTimeoutHasPassed) {
    TerminalHost host = terminal_host();
    send("\x1b");
    std::vector<InputEvent> events;
    host.poll_input(events);
    EXPECT_EQ(keys_of(events), std::vector<std::string>{"\x1b"});

    events.clear();
    send("\x1bO");
    // This poll takes both bytes out of the pipe yet hands over nothing. The wait below must
    // therefore end by the timeout of 30 ms, as no more input is coming.
    host.poll_input(events);
    EXPECT_TRUE(events.empty());  // could still be the start of SS3
    auto start = SteadyClock::now();
    host.wait(10s);  // ends once the timeout has made it a key
    EXPECT_LT(SteadyClock::now() - start, 5s);
    host.poll_input(events);
    // Alt+O has no character of its own: it comes as a NUL followed by the key's scan code,
    // hexadecimal 18.
    EXPECT_EQ(keys_of(events), std::vector<std::string>{std::string("\0\x18", 2)});
}

TEST_F(PipeInput, EndOfInputIsReportedAsClosed) {
    TerminalHost host = terminal_host();
    send("q");
    // The key sent before must still come out ahead of the close. A pipe without a writer stays
    // readable for good, so a host that kept watching it would return from each later wait at
    // once.
    close_writer();
    host.wait(10s);
    std::vector<InputEvent> events;
    host.poll_input(events);
    EXPECT_EQ(keys_of(events), (std::vector<std::string>{"q", "closed"}));
    // Once closed, waiting sleeps rather than spins.
    auto start = SteadyClock::now();
    host.wait(20ms);
    EXPECT_GE(SteadyClock::now() - start, 20ms);
}

TEST_F(PipeInput, PlainHostReadsKeysUntilTheEndOfInput) {
    PlainHost host(PlainInput::Stdin, reader());
    // Bytes become keys one by one, and the Esc at the end is handed over as a key before the
    // close is reported.
    send("dir\r\x1b");
    close_writer();
    host.wait(10s);
    std::vector<InputEvent> events;
    host.poll_input(events);
    EXPECT_EQ(keys_of(events), (std::vector<std::string>{"d", "i", "r", "\r", "\x1b", "closed"}));
}

// With no input to read there is nothing to wait for, so the first poll already reports the end.
TEST(PlainHostWithoutInput, ReportsClosedAtOnce) {
    PlainHost host(PlainInput::None);
    std::vector<InputEvent> events;
    host.poll_input(events);
    EXPECT_EQ(keys_of(events), std::vector<std::string>{"closed"});
}

// The exit status of the script becomes that of the shell, so a test inside the script reports its
// result through spawn_and_wait.
HostCommand shell(const std::string& script, const std::string& directory = {}) {
    HostCommand command;
    command.argv = {"/bin/sh", "-c", script};
    command.working_directory = directory;
    return command;
}

TEST(SpawnAndWait, ExitCodesDirectoryAndEnvironment) {
    // Exits with 4 only if EXTRA has arrived and the session variable has not; if either test
    // fails, the status is 1.
    HostCommand extra = shell("test \"$EXTRA\" = yes && test -z \"$QUINTREL_SESSION\" && exit 4");
    extra.extra_environment = {"EXTRA=yes"};
    ::setenv("QUINTREL_SESSION", "/tmp/some-session", 1);
    EXPECT_EQ(spawn_and_wait(extra, ChildGroup::Same, SessionEnvironment::Strip), 4);
    EXPECT_EQ(spawn_and_wait(shell("test \"$QUINTREL_SESSION\" = /tmp/some-session"), ChildGroup::Same,
                             SessionEnvironment::Keep),
              0);
    ::unsetenv("QUINTREL_SESSION");
    EXPECT_EQ(spawn_and_wait(shell("test \"$(pwd)\" = /tmp", "/tmp"), ChildGroup::Same, SessionEnvironment::Keep), 0);
    HostCommand missing;
    missing.argv = {"/nonexistent/program"};
    // A program that cannot be started gives -1, which no exit status from 0 to 255 can be
    // mistaken for.
    EXPECT_EQ(spawn_and_wait(missing, ChildGroup::Same, SessionEnvironment::Keep), -1);
    // The shell ends itself by SIGTERM, number 15. A death by signal is reported as 128 plus the
    // number, here 143, as shells do.
    EXPECT_EQ(spawn_and_wait(shell("kill -TERM $$"), ChildGroup::Same, SessionEnvironment::Keep), 128 + 15);
}

TEST(SpawnAndWait, RedirectsStandardInputAndAppendsOutput) {
    // mkdtemp writes the name it chose over the X's, so this has to be an array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/qt-spawn-XXXXXX";
    std::string dir = ::mkdtemp(pattern);
    std::string in = dir + "/in.txt", out = dir + "/out.txt";
    FILE* f = std::fopen(in.c_str(), "w");
    std::fputs("from the file\n", f);
    std::fclose(f);
    f = std::fopen(out.c_str(), "w");
    // This line must still be there afterwards: it tells appending from overwriting.
    std::fputs("before\n", f);
    std::fclose(f);
    HostCommand command = shell("read line; echo \"got $line\"");
    command.stdin_path = in;
    command.stdout_path = out;
    EXPECT_EQ(spawn_and_wait(command, ChildGroup::Same, SessionEnvironment::Keep), 0);
    char buf[128] = {};
    f = std::fopen(out.c_str(), "r");
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "before\ngot from the file\n");
    // rmdir removes only an empty directory, so both files have to go first.
    std::remove(in.c_str());
    std::remove(out.c_str());
    ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace qt
