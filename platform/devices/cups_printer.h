// PRN on a CUPS queue: the queue's state and reasons, as the scheduler
// reports them, give the status byte and the fault a print raises; a
// printout is collected and handed to the queue as one text job.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/config.h"
#include "platform/devices/devices.h"

namespace qt {

// What the scheduler says about one queue.
struct CupsQueueState {
    bool found = false;       // the queue exists
    int state = 3;            // printer-state: 3 idle, 4 processing, 5 stopped
    bool accepting = true;    // printer-is-accepting-jobs
    std::vector<std::string> reasons;  // printer-state-reasons, "none" when all is well
};

// The scheduler, behind an interface so that the tests need no cupsd.
class CupsScheduler {
public:
    virtual ~CupsScheduler() = default;
    // An empty queue name means the default destination.
    virtual CupsQueueState queue_state(const std::string& queue) = 0;
    // Hands a text job (UTF-8) to the queue; false when it was refused.
    virtual bool submit(const std::string& queue, const std::string& title, const std::string& text) = 0;
    // Why no queue can be asked at all (the CUPS library is missing), for
    // the message of the fault; "" otherwise.
    virtual std::string problem() { return {}; }
};

// The scheduler of this machine, through libcups, which is loaded at the
// first look at a queue (a run that never prints does without it). Without
// the library every queue is unavailable, the library's problem named.
inline constexpr const char* kCupsLibrary = "libcups.so.2";
std::unique_ptr<CupsScheduler> make_cups_scheduler(const std::string& soname = kCupsLibrary);

// The fault a queue in this state gives (None when it can print).
PrinterFault cups_fault(const CupsQueueState& state);

std::unique_ptr<Printer> make_cups_printer(std::string queue, std::unique_ptr<CupsScheduler> scheduler);

// The backend that quintrel.conf names: "cups" (printer_queue, empty for
// the default destination) or "file" (printer_file).
std::unique_ptr<Printer> make_printer(const Config& config);

}  // namespace qt
