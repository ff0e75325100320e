#pragma once
// Sends a job to a receipt printer: over TCP to a network printer's raw printing port, or by
// writing the device file of a USB printer. Before the job the printer is asked how it is (an
// open cover or an empty roll would swallow the job and print it later, or never); after it the
// printer is asked again, and its answer, which it gives only once every byte before the
// question has reached it, tells that the job arrived whole and whether the paper ran out on
// the way. Nothing here waits longer than its time-out. Blocking: run it on a worker.
//
// Only a character device is ever opened as a device: a path that names a plain file (a typo,
// a path someone else chose) is refused rather than written over. A USB printer's device
// belongs to the group lp; the user who prints must be in it (README).

#include <chrono>
#include <string_view>

#include "escpos/address.h"
#include "escpos/status.h"

namespace tellary::escpos {

struct TTimeouts {
    std::chrono::milliseconds connect{3000};  // a network printer takes the connection
    std::chrono::milliseconds answer{3000};   // the answer to the question before the job
    // The job's bytes go on being taken, and the answer after the job comes: a printer that
    // prints a long strip takes it as fast as it prints, a stuck one not at all.
    std::chrono::milliseconds progress{10000};
};

// Asks the printer, sends `job` when it is ready, asks again. `job` empty: only asks.
TOutcome SendJob(const TAddress& address, std::string_view job, const TTimeouts& timeouts = {});

}  // namespace tellary::escpos
