// The CUPS printer backend and the choice of backend from quintrel.conf.
// The queue is asked for its state at the first line of every printout, as
// a program asks the parallel port before it prints; the lines are then
// kept until the printout ends and go to the queue as one job.
#include "platform/devices/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>

#include "platform/codec/cp437.h"
#include "platform/devices/error.h"
#include "platform/devices/host_library.h"

namespace qt {

namespace {

// Status bytes of the first parallel port for each fault (DFh is ready).
int status_byte(PrinterFault fault) {
    // DeviceFault and OutOfPaper keep separate bytes here, while Unavailable gives the same 00h as
    // the fallback after the switch.
    switch (fault) {
    case PrinterFault::None: return kLptReady;
    case PrinterFault::OutOfPaper: return 0x37;
    case PrinterFault::DeviceFault: return 0x57;
    case PrinterFault::Timeout: return 0x01;
    case PrinterFault::Unavailable: return 0x00;
    }
    return 0x00;
}

// None shares the device fault number, so a caller that has no fault to name still raises a real
// error.
int error_number(PrinterFault fault) {
    switch (fault) {
    case PrinterFault::OutOfPaper: return err::kOutOfPaper;
    case PrinterFault::Timeout: return err::kDeviceTimeout;
    case PrinterFault::Unavailable: return err::kDeviceUnavailable;
    case PrinterFault::DeviceFault:
    case PrinterFault::None: break;
    }
    return err::kDeviceFault;
}

// The size test comes first because the subtraction is unsigned: a text shorter than the tail
// would wrap round to a huge offset.
bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Print calls gather one printout in m_job and end_job() hands it over. The scheduler is owned
// here and is the only way to the queue.
class CupsPrinter : public Printer {
public:
    CupsPrinter(std::string queue, std::unique_ptr<CupsScheduler> scheduler)
        : m_queue(std::move(queue)), m_scheduler(std::move(scheduler)) {}

    // Asks the scheduler afresh at each call, also in the middle of a printout.
    int status() override { return status_byte(cups_fault(m_scheduler->queue_state(m_queue))); }

    void print(const std::string& text, bool newline) override {
        if (!m_in_job) {
            const PrinterFault fault = cups_fault(m_scheduler->queue_state(m_queue));
            // The error is raised before m_in_job is set, so the next print asks the queue again
            // instead of adding to a printout that never began.
            if (fault != PrinterFault::None) raise_error(error_number(fault), what_failed());
            m_in_job = true;
        }
        m_job += cp437_to_utf8(text);
        if (newline) m_job += "\n";
    }

    // Without an open printout this does nothing, so calling it twice submits one job.
    void end_job() override {
        if (!m_in_job) return;
        std::string job;
        // The text is taken out and the flag cleared before submitting, so a refused job is
        // dropped and its lines cannot turn up in the next printout.
        job.swap(m_job);
        m_in_job = false;
        if (m_scheduler->submit(m_queue, "Quintrel", job)) return;
        const PrinterFault fault = cups_fault(m_scheduler->queue_state(m_queue));
        // A queue that looks healthy after refusing the job is reported as a device fault, since
        // the printout was lost all the same.
        raise_error(error_number(fault == PrinterFault::None ? PrinterFault::DeviceFault : fault), what_failed());
    }

private:
    std::string what_failed() const {
        const std::string problem = m_scheduler->problem();
        return "printer " + m_queue + (problem.empty() ? "" : ": " + problem);
    }

    std::string m_queue;
    std::unique_ptr<CupsScheduler> m_scheduler;
    // Kept apart from m_job because printing an empty text without a newline opens a printout too,
    // while m_job is still empty.
    bool m_in_job = false;
    std::string m_job;
};

// The functions of libcups that the backend calls.
struct CupsLibrary {
    explicit CupsLibrary(const char* soname) : library(soname) {
        library.find(get_named_dest, "cupsGetNamedDest");
        library.find(get_option, "cupsGetOption");
        library.find(free_dests, "cupsFreeDests");
        library.find(create_job, "cupsCreateJob");
        library.find(start_document, "cupsStartDocument");
        library.find(write_request_data, "cupsWriteRequestData");
        library.find(finish_document, "cupsFinishDocument");
        library.find(cancel_job, "cupsCancelJob2");
    }
    // Must be true before any of the pointers below is called; queue_state() and submit() both
    // test it first.
    bool ready() const { return library.loaded() && library.problem().empty(); }
    HostLibrary library;
    // The types come from the CUPS header through decltype, which does not evaluate its operand,
    // so naming the functions here does not link the program to libcups.
    decltype(&cupsGetNamedDest) get_named_dest = nullptr;
    decltype(&cupsGetOption) get_option = nullptr;
    decltype(&cupsFreeDests) free_dests = nullptr;
    decltype(&cupsCreateJob) create_job = nullptr;
    decltype(&cupsStartDocument) start_document = nullptr;
    decltype(&cupsWriteRequestData) write_request_data = nullptr;
    decltype(&cupsFinishDocument) finish_document = nullptr;
    decltype(&cupsCancelJob2) cancel_job = nullptr;
};

class LibCupsScheduler : public CupsScheduler {
public:
    explicit LibCupsScheduler(std::string soname) : m_soname(std::move(soname)) {}

    CupsQueueState queue_state(const std::string& queue) override {
        CupsQueueState state;
        const CupsLibrary& cups = library();
        // The untouched state has found false, which cups_fault() turns into Unavailable.
        if (!cups.ready()) return state;
        // A null name asks libcups for the default destination.
        cups_dest_t* dest = cups.get_named_dest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr);
        if (!dest) return state;
        state.found = true;
        // An option the destination lacks leaves the default in place, here 3 for idle.
        if (const char* v = cups.get_option("printer-state", dest->num_options, dest->options)) state.state = std::atoi(v);
        if (const char* v = cups.get_option("printer-is-accepting-jobs", dest->num_options, dest->options))
            state.accepting = std::string(v) != "false" && std::string(v) != "0";
        if (const char* v = cups.get_option("printer-state-reasons", dest->num_options, dest->options)) {
            std::string all = v;
            std::size_t at = 0;
            // Splits at commas and skips empty pieces. "media-empty-error,toner-low-warning" has
            // its comma at 17, giving the first reason; the second runs from 18 to the end at 35,
            // and at becomes 36, which ends the loop.
            while (at <= all.size()) {
                const std::size_t comma = std::min(all.find(',', at), all.size());
                if (comma > at) state.reasons.push_back(all.substr(at, comma - at));
                at = comma + 1;
            }
        }
        // The option values point into dest, so it is freed only after they have been parsed or
        // copied.
        cups.free_dests(1, dest);
        return state;
    }

    bool submit(const std::string& queue, const std::string& title, const std::string& text) override {
        const CupsLibrary& cups = library();
        if (!cups.ready()) return false;
        std::string name = queue;
        // Creating a job takes a real queue name, so the default destination is looked up and its
        // name copied before dest is freed.
        if (name.empty()) {
            cups_dest_t* dest = cups.get_named_dest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
            if (!dest) return false;
            name = dest->name;
            cups.free_dests(1, dest);
        }
        const int job = cups.create_job(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
        if (job == 0) return false;
        // The final 1 marks this as the job's last document. If it cannot be started, the job
        // already created is cancelled so that it does not stay in the queue empty.
        if (cups.start_document(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), CUPS_FORMAT_TEXT, 1) !=
            HTTP_STATUS_CONTINUE) {
            cups.cancel_job(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
            return false;
        }
        if (cups.write_request_data(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
            // The document request is still open on the shared connection, so it is finished
            // before the cancel is sent there.
            cups.finish_document(CUPS_HTTP_DEFAULT, name.c_str());
            cups.cancel_job(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
            return false;
        }
        return cups.finish_document(CUPS_HTTP_DEFAULT, name.c_str()) == IPP_STATUS_OK;
    }

    std::string problem() override { return library().ready() ? std::string{} : library().library.problem(); }

private:
    // Loaded at the first look at a queue; the system's library once for
    // the whole run.
    const CupsLibrary& library() {
        // The static is built once and shared by every scheduler with the default name; another
        // name gets a library of its own, kept in m_own.
        if (m_soname == kCupsLibrary) {
            static const CupsLibrary system(kCupsLibrary);
            return system;
        }
        if (!m_own) m_own = std::make_unique<CupsLibrary>(m_soname.c_str());
        return *m_own;
    }

    std::string m_soname;
    std::unique_ptr<CupsLibrary> m_own;
};

}  // namespace

// A missing or refusing queue outranks its reasons, and the stopped state counts only when no
// reason gave a fault.
PrinterFault cups_fault(const CupsQueueState& state) {
    if (!state.found || !state.accepting) return PrinterFault::Unavailable;
    PrinterFault fault = PrinterFault::None;
    // Taken by copy, because the suffix is cut off below.
    for (std::string reason : state.reasons) {
        // Reports and warnings leave the printer able to print.
        if (reason == "none" || ends_with(reason, "-report") || ends_with(reason, "-warning")) continue;
        // Six is the length of "-error": "media-empty-error" becomes "media-empty" and matches the
        // plain keyword.
        if (ends_with(reason, "-error")) reason.resize(reason.size() - 6);
        PrinterFault this_one = PrinterFault::DeviceFault;
        if (reason == "media-empty" || reason == "media-needed") this_one = PrinterFault::OutOfPaper;
        if (reason == "timed-out" || reason == "connecting-to-device") this_one = PrinterFault::Timeout;
        if (reason == "offline" || reason == "shutdown") this_one = PrinterFault::Unavailable;
        // Out of paper is what the user can mend, so it is the one shown.
        if (fault == PrinterFault::None || this_one == PrinterFault::OutOfPaper) fault = this_one;
    }
    if (fault == PrinterFault::None && state.state == 5) fault = PrinterFault::DeviceFault;
    return fault;
}

std::unique_ptr<CupsScheduler> make_cups_scheduler(const std::string& soname) {
    return std::make_unique<LibCupsScheduler>(soname);
}

std::unique_ptr<Printer> make_cups_printer(std::string queue, std::unique_ptr<CupsScheduler> scheduler) {
    return std::make_unique<CupsPrinter>(std::move(queue), std::move(scheduler));
}

// Any setting other than "cups" ends up with the file printer.
std::unique_ptr<Printer> make_printer(const Config& config) {
    if (config.printer == "cups") return make_cups_printer(config.printer_queue, make_cups_scheduler());
    return make_file_printer(config.printer_file);
}

}  // namespace qt
