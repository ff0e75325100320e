#pragma once
// What a receipt printer says about itself when asked with DLE EOT, and what became of a job.
// The printer answers a status question the moment the question arrives, ahead of whatever it
// is still printing, one byte whose bits 1 and 4 are set and bits 0 and 7 clear; any other
// byte (a printer that sends its status unasked, say) is not an answer to the question.

#include <cstdint>
#include <optional>
#include <string>

namespace tellary::escpos {

// DLE EOT 2, the cause of being offline (cover open, paper out, an error), and DLE EOT 4, the
// paper roll sensor.
inline constexpr char kAskOfflineCause[] = {0x10, 0x04, 0x02};
inline constexpr char kAskPaperSensor[] = {0x10, 0x04, 0x04};

enum class TPrinterState {
    Ready,
    PaperOut,
    CoverOpen,
    Failing,       // reports an error of its own (a cutter jam, an overheated head)
    NoAnswer,      // said nothing within the time-out, or stopped taking the job
    BadAnswer,     // answered, but not as an ESC/POS printer answers
    Refused,       // nothing listens at the address: switched off or another port
    HostNotFound,  // the name of the address is not known to the network
    NoDevice,      // the device file is not there: unplugged or switched off
    NoPermission,  // the device is there, but this user may not open it
    NotADevice,    // the path names something that is not a device
    Busy,          // another program holds the device
    BadAddress,    // the address cannot be read
    Broken,        // the connection broke off while the job was sent
};

// The state an answer to kAskOfflineCause tells; nullopt when the byte is no answer.
std::optional<TPrinterState> StateOfOfflineCause(std::uint8_t answer);
// The same for kAskPaperSensor: Ready or PaperOut.
std::optional<TPrinterState> StateOfPaperSensor(std::uint8_t answer);
bool IsStatusAnswer(std::uint8_t byte);

// What a job came to: Ready when every byte went and the printer said it is fine.
struct TOutcome {
    TPrinterState state = TPrinterState::Ready;
    // The job's bytes all went to the printer (which may still have reported a state after it).
    bool sent = false;
    // What the system said (an errno's text), for the log; never shown as the reason.
    std::string detail;

    bool Printed() const { return state == TPrinterState::Ready && sent; }
};

}  // namespace tellary::escpos
