// The CUPS printer backend through a fake scheduler: the queue's state and
// reasons as the status byte and the faults of a print, a printout handed
// to the queue as one text job, a refused job, and the backend's choice;
// the real library loaded when first needed, or missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/devices/cups_printer.h"
#include "platform/devices/error.h"

namespace qt {
namespace {

// The scheduler's state for one queue, and the jobs it was given.
struct FakeScheduler : CupsScheduler {
    // In order: the queue exists, its state number, it accepts jobs, and its reasons. This default
    // is an idle queue with nothing wrong.
    CupsQueueState state{true, 3, true, {"none"}};
    bool accept_jobs = true;
    // Counts the questions put to the scheduler, so that a test can tell one per printout from one
    // per line.
    int state_queries = 0;
    std::vector<std::pair<std::string, std::string>> jobs;  // queue, text
    CupsQueueState queue_state(const std::string&) override {
        ++state_queries;
        return state;
    }
    bool submit(const std::string& queue, const std::string&, const std::string& text) override {
        // A refused job is not recorded, so the list holds only what the queue has taken.
        if (!accept_jobs) return false;
        jobs.emplace_back(queue, text);
        return true;
    }
};

// A full queue state and the one fault it must be reduced to.
struct FaultCase {
    const char* name;
    CupsQueueState state;
    PrinterFault fault;
};

TEST(CupsPrinter, QueueStatesMapToTheFaultsOfTheParallelPort) {
    // Reasons that end in "-warning" or "-report" don't stop a print. Paper comes first among the
    // real faults: with "door-open-error" listed before "media-empty" the result is still out of
    // paper. A stopped queue is a fault even without a reason.
    const FaultCase cases[] = {
        {"idle", {true, 3, true, {"none"}}, PrinterFault::None},
        {"printing", {true, 4, true, {}}, PrinterFault::None},
        {"a warning only", {true, 3, true, {"toner-low-warning", "media-low-report"}}, PrinterFault::None},
        {"out of paper", {true, 5, true, {"media-empty-error"}}, PrinterFault::OutOfPaper},
        {"paper needed", {true, 3, true, {"media-needed"}}, PrinterFault::OutOfPaper},
        {"paper named after another fault", {true, 5, true, {"door-open-error", "media-empty"}}, PrinterFault::OutOfPaper},
        {"door open", {true, 5, true, {"door-open-error"}}, PrinterFault::DeviceFault},
        {"stopped without a reason", {true, 5, true, {"none"}}, PrinterFault::DeviceFault},
        {"paused by the administrator", {true, 5, true, {"paused"}}, PrinterFault::DeviceFault},
        {"device not answering", {true, 4, true, {"timed-out"}}, PrinterFault::Timeout},
        {"still connecting", {true, 4, true, {"connecting-to-device"}}, PrinterFault::Timeout},
        {"offline", {true, 3, true, {"offline-error"}}, PrinterFault::Unavailable},
        {"not accepting jobs", {true, 3, false, {"none"}}, PrinterFault::Unavailable},
        {"no such queue", {false, 3, true, {}}, PrinterFault::Unavailable},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The mapping is checked by itself first, then through the status byte of a printer on the
        // same state, which must be ready for no fault and not ready for any other.
        EXPECT_EQ(cups_fault(c.state), c.fault);
        auto scheduler = std::make_unique<FakeScheduler>();
        scheduler->state = c.state;
        auto printer = make_cups_printer("office", std::move(scheduler));
        if (c.fault == PrinterFault::None)
            EXPECT_EQ(printer->status(), kLptReady);
        else
            EXPECT_NE(printer->status(), kLptReady);
    }
}

TEST(CupsPrinter, APrintoutIsOneTextJobInUtf8) {
    auto owned = std::make_unique<FakeScheduler>();
    // The pointer is about to be moved into the printer, so the test keeps a reference to look at
    // the jobs. It is good for as long as the printer lives.
    FakeScheduler& scheduler = *owned;
    auto printer = make_cups_printer("office", std::move(owned));
    // False means no line end, so the next piece goes on in the same line.
    printer->print("  Program ", false);
    // B3h is the vertical line of the PC character set, which has to arrive as U+2502 in UTF-8.
    printer->print("\xB3 Date", true);
    // An empty text with a line end adds a blank line, the second of the two line ends in the job.
    printer->print("", true);
    // Lines are only gathered until end_job(), so that a printout can't be split into several
    // jobs.
    EXPECT_TRUE(scheduler.jobs.empty());
    printer->end_job();
    ASSERT_EQ(scheduler.jobs.size(), 1u);
    EXPECT_EQ(scheduler.jobs[0].first, "office");
    EXPECT_EQ(scheduler.jobs[0].second, "  Program \u2502 Date\n\n");
    // The state is asked once per printout, not per line.
    EXPECT_EQ(scheduler.state_queries, 1);
    // The text was used up by the first call, so a second one must not send an empty job or the
    // same text again.
    printer->end_job();
    EXPECT_EQ(scheduler.jobs.size(), 1u);  // nothing more to hand on
}

// A single queue reason and the number of the BASIC error that print() must raise for it.
struct PrintFaultCase {
    const char* reason;
    int error;
};

TEST(CupsPrinter, APrintoutOnAFaultyQueueRaisesItsFaultAtTheFirstLine) {
    const PrintFaultCase cases[] = {
        {"media-empty-error", err::kOutOfPaper},
        {"door-open-error", err::kDeviceFault},
        {"timed-out", err::kDeviceTimeout},
        {"offline", err::kDeviceUnavailable},
    };
    for (const PrintFaultCase& c : cases) {
        SCOPED_TRACE(c.reason);
        auto owned = std::make_unique<FakeScheduler>();
        owned->state.reasons = {c.reason};
        FakeScheduler& scheduler = *owned;
        auto printer = make_cups_printer("office", std::move(owned));
        try {
            // The fault has to come from the first line, while the caller can still react, and not
            // from end_job() after the whole text was taken.
            printer->print("line", true);
            FAIL() << "no fault raised";
        } catch (const BasicError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        // Mended, the next printout goes through.
        scheduler.state.reasons = {"none"};
        printer->print("again", true);
        printer->end_job();
        ASSERT_EQ(scheduler.jobs.size(), 1u);
        // The job holds only the new line: the one that failed must not be kept and printed later.
        EXPECT_EQ(scheduler.jobs[0].second, "again\n");
    }
}

TEST(CupsPrinter, ARefusedJobIsADeviceFaultOrTheQueuesOwnFault) {
    auto owned = std::make_unique<FakeScheduler>();
    // The queue's state is fine but it turns the job down, so print() succeeds and the trouble
    // first shows in end_job().
    owned->accept_jobs = false;
    FakeScheduler& scheduler = *owned;
    auto printer = make_cups_printer("office", std::move(owned));
    printer->print("line", true);
    try {
        printer->end_job();
        FAIL() << "no fault raised";
    } catch (const BasicError& e) {
        // The state gives no fault to report, so a refused job is raised as a device fault.
        EXPECT_EQ(e.number(), err::kDeviceFault);
    }
    printer->print("line", true);
    // The queue disappears after the line was taken. end_job() must report this state, and not the
    // general device fault or what held when the printout began.
    scheduler.state = {false, 3, true, {}};
    try {
        printer->end_job();
        FAIL() << "no fault raised";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), err::kDeviceUnavailable);
    }
}

// The scheduler through the real library, loaded at the first look at a
// queue: with the library, a queue on a server that is not there is
// unavailable and nothing is wrong with the library; without it (a name no
// library has), every queue is unavailable and a printout's fault names the
// library.
TEST(CupsPrinter, TheLibraryIsLoadedWhenAQueueIsFirstAskedFor) {
    const char* saved = std::getenv("CUPS_SERVER");
    const std::optional<std::string> server = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("CUPS_SERVER", "/nonexistent/quintrel-test/cups.sock", 1);
    std::unique_ptr<CupsScheduler> system = make_cups_scheduler();
    EXPECT_FALSE(system->queue_state("office").found);
    EXPECT_EQ(system->problem(), "");
    if (server) ::setenv("CUPS_SERVER", server->c_str(), 1);
    else ::unsetenv("CUPS_SERVER");

    auto missing = make_cups_printer("office", make_cups_scheduler("libquintrel-no-such-cups.so.2"));
    EXPECT_EQ(missing->status(), 0x00);
    try {
        missing->print("line", true);
        FAIL() << "no fault raised";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), err::kDeviceUnavailable);
        EXPECT_NE(std::string(e.what()).find("libquintrel-no-such-cups.so.2"), std::string::npos) << e.what();
    }
}

TEST(CupsPrinter, QuintrelConfChoosesTheBackend) {
    Config file = parse_config("/tmp/qt-cups-choice", "[system]\nprinter = file\n");
    EXPECT_EQ(file.printer, "file");
    Config cups = parse_config("/tmp/qt-cups-choice", "[system]\nprinter = cups\nprinter_queue = office\n");
    EXPECT_EQ(cups.printer, "cups");
    EXPECT_EQ(cups.printer_queue, "office");
    // The file backend gets a path of its own here, as the parsed text names none.
    file.printer_file = "/tmp/qt-cups-choice-PRN.TXT";
    EXPECT_EQ(make_printer(file)->status(), kLptReady);
    // The default configuration must name the key, so that a user can find it there.
    EXPECT_NE(default_config_text("/tmp/qt-cups-choice").find("printer_queue"), std::string::npos);
}

}  // namespace
}  // namespace qt
