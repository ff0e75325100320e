#include "escpos/status.h"

namespace tellary::escpos {
namespace {

constexpr std::uint8_t kFixedMask = 0x93;  // bits 0, 1, 4 and 7
constexpr std::uint8_t kFixedBits = 0x12;  // 1 and 4 set, 0 and 7 clear
constexpr std::uint8_t kCoverOpen = 0x04;
constexpr std::uint8_t kPaperEndStop = 0x20;
constexpr std::uint8_t kErrorOccurred = 0x40;
constexpr std::uint8_t kRollEnd = 0x60;  // the two bits of the roll-end sensor

}  // namespace

bool IsStatusAnswer(std::uint8_t byte) { return (byte & kFixedMask) == kFixedBits; }

std::optional<TPrinterState> StateOfOfflineCause(std::uint8_t answer) {
    if (!IsStatusAnswer(answer)) return std::nullopt;
    // An open cover stops the printer whatever else holds; paper out is the next thing a
    // cashier can mend; any other error is the printer's own.
    if ((answer & kCoverOpen) != 0) return TPrinterState::CoverOpen;
    if ((answer & kPaperEndStop) != 0) return TPrinterState::PaperOut;
    if ((answer & kErrorOccurred) != 0) return TPrinterState::Failing;
    return TPrinterState::Ready;
}

std::optional<TPrinterState> StateOfPaperSensor(std::uint8_t answer) {
    if (!IsStatusAnswer(answer)) return std::nullopt;
    return (answer & kRollEnd) != 0 ? TPrinterState::PaperOut : TPrinterState::Ready;
}

}  // namespace tellary::escpos
