// The CUPS printer backend and the choice of backend from quintrel.conf.
// The queue is asked for its state at the first line of every printout, as
// a program asks the parallel port before it prints; the lines are then
// kept until the printout ends and go to the queue as one job.
#include "platform/devices/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>

#include "platform/codec/cp437.h"
#include "platform/devices/error.h"

namespace qt {

namespace {

// Status bytes of the first parallel port for each fault (DFh is ready).
int status_byte(PrinterFault fault) {
    switch (fault) {
    case PrinterFault::None: return kLptReady;
    case PrinterFault::OutOfPaper: return 0x37;
    case PrinterFault::DeviceFault: return 0x57;
    case PrinterFault::Timeout: return 0x01;
    case PrinterFault::Unavailable: return 0x00;
    }
    return 0x00;
}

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

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class CupsPrinter : public Printer {
public:
    CupsPrinter(std::string queue, std::unique_ptr<CupsScheduler> scheduler)
        : m_queue(std::move(queue)), m_scheduler(std::move(scheduler)) {}

    int status() override { return status_byte(cups_fault(m_scheduler->queue_state(m_queue))); }

    void print(const std::string& text, bool newline) override {
        if (!m_in_job) {
            const PrinterFault fault = cups_fault(m_scheduler->queue_state(m_queue));
            if (fault != PrinterFault::None) raise_error(error_number(fault), "printer " + m_queue);
            m_in_job = true;
        }
        m_job += cp437_to_utf8(text);
        if (newline) m_job += "\n";
    }

    void end_job() override {
        if (!m_in_job) return;
        std::string job;
        job.swap(m_job);
        m_in_job = false;
        if (m_scheduler->submit(m_queue, "Quintrel", job)) return;
        const PrinterFault fault = cups_fault(m_scheduler->queue_state(m_queue));
        raise_error(error_number(fault == PrinterFault::None ? PrinterFault::DeviceFault : fault), "printer " + m_queue);
    }

private:
    std::string m_queue;
    std::unique_ptr<CupsScheduler> m_scheduler;
    bool m_in_job = false;
    std::string m_job;
};

class LibCupsScheduler : public CupsScheduler {
public:
    CupsQueueState queue_state(const std::string& queue) override {
        CupsQueueState state;
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr);
        if (!dest) return state;
        state.found = true;
        if (const char* v = cupsGetOption("printer-state", dest->num_options, dest->options)) state.state = std::atoi(v);
        if (const char* v = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options))
            state.accepting = std::string(v) != "false" && std::string(v) != "0";
        if (const char* v = cupsGetOption("printer-state-reasons", dest->num_options, dest->options)) {
            std::string all = v;
            std::size_t at = 0;
            while (at <= all.size()) {
                const std::size_t comma = std::min(all.find(',', at), all.size());
                if (comma > at) state.reasons.push_back(all.substr(at, comma - at));
                at = comma + 1;
            }
        }
        cupsFreeDests(1, dest);
        return state;
    }

    bool submit(const std::string& queue, const std::string& title, const std::string& text) override {
        std::string name = queue;
        if (name.empty()) {
            cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
            if (!dest) return false;
            name = dest->name;
            cupsFreeDests(1, dest);
        }
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
        if (job == 0) return false;
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), CUPS_FORMAT_TEXT, 1) !=
            HTTP_STATUS_CONTINUE) {
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
            return false;
        }
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
            return false;
        }
        return cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) == IPP_STATUS_OK;
    }
};

}  // namespace

PrinterFault cups_fault(const CupsQueueState& state) {
    if (!state.found || !state.accepting) return PrinterFault::Unavailable;
    PrinterFault fault = PrinterFault::None;
    for (std::string reason : state.reasons) {
        // Reports and warnings leave the printer able to print.
        if (reason == "none" || ends_with(reason, "-report") || ends_with(reason, "-warning")) continue;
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

std::unique_ptr<CupsScheduler> make_cups_scheduler() { return std::make_unique<LibCupsScheduler>(); }

std::unique_ptr<Printer> make_cups_printer(std::string queue, std::unique_ptr<CupsScheduler> scheduler) {
    return std::make_unique<CupsPrinter>(std::move(queue), std::move(scheduler));
}

std::unique_ptr<Printer> make_printer(const Config& config) {
    if (config.printer == "cups") return make_cups_printer(config.printer_queue, make_cups_scheduler());
    return make_file_printer(config.printer_file);
}

}  // namespace qt
