#pragma once
// Command codes of the fiscal message wrapper (8-bit on the wire).

#include <cstdint>

namespace tellary::proto::message {

enum class TCommandTypeEnum : std::uint8_t {
    COMMAND_SYSTEM = 0,
    COMMAND_TICKET = 1,
    COMMAND_CLOSE_SHIFT = 2,
    COMMAND_REPORT = 3,
    COMMAND_NOMENCLATURE = 4,
    COMMAND_INFO = 5,
    COMMAND_MONEY_PLACEMENT = 6,
    COMMAND_CANCEL_TICKET = 7,
    COMMAND_AUTH = 8,
    COMMAND_RESERVED = 127,
};

}  // namespace tellary::proto::message
