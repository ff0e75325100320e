/*
 * Turns an 8-bit command code into the name of its TCommandTypeEnum enumerator, or into
 * UNKNOWN_COMMAND_TYPE when the code has no enumerator.
 */
#include "fiscal/proto_command.h"

namespace tellary::proto::message {

// Any byte is accepted: the cast to the 8-bit enum keeps every bit, and the switch names only the
// ten listed codes.
std::string CommandTypeName(std::uint8_t code) {
    switch (static_cast<TCommandTypeEnum>(code)) {
        case TCommandTypeEnum::COMMAND_SYSTEM:
            return "COMMAND_SYSTEM";
        case TCommandTypeEnum::COMMAND_TICKET:
            return "COMMAND_TICKET";
        case TCommandTypeEnum::COMMAND_CLOSE_SHIFT:
            return "COMMAND_CLOSE_SHIFT";
        case TCommandTypeEnum::COMMAND_REPORT:
            return "COMMAND_REPORT";
        case TCommandTypeEnum::COMMAND_NOMENCLATURE:
            return "COMMAND_NOMENCLATURE";
        case TCommandTypeEnum::COMMAND_INFO:
            return "COMMAND_INFO";
        case TCommandTypeEnum::COMMAND_MONEY_PLACEMENT:
            return "COMMAND_MONEY_PLACEMENT";
        case TCommandTypeEnum::COMMAND_CANCEL_TICKET:
            return "COMMAND_CANCEL_TICKET";
        case TCommandTypeEnum::COMMAND_AUTH:
            return "COMMAND_AUTH";
        case TCommandTypeEnum::COMMAND_RESERVED:
            return "COMMAND_RESERVED";
    }
    // Reached by every code without an enumerator, such as 9 or 200, because the switch has no
    // default.
    return "UNKNOWN_COMMAND_TYPE";
}

}  // namespace tellary::proto::message
