#pragma once
// Command codes of the fiscal message wrapper (8-bit on the wire).

#include <cstdint>
#include <string>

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

// "COMMAND_TICKET" for 1 and so on; "UNKNOWN_COMMAND_TYPE" for any code not listed.
std::string CommandTypeName(std::uint8_t code);

}  // namespace tellary::proto::message
