#pragma once
// Enumerations of the cash box records. On the wire every enumeration is its ordinal number.

#include <cstdint>

#include "core/reference_tables.h"  // TKKMOperatorRole

namespace tellary {

enum class TShiftState : std::uint8_t { ssClosed = 0, ssOpened = 1 };
enum class TKKMLocalState : std::uint8_t { lsOK = 0, lsValuesConflict = 1 };
enum class TPrinterType : std::uint8_t { ptUnknown = 0, ptCOM = 1, ptVCL = 2, ptBluetooth = 3 };
enum class TTicketAdTypeEnum : std::uint8_t {
    TICKET_AD_OFD = 0,
    TICKET_AD_ORG = 1,
    TICKET_AD_POS = 2,
    TICKET_AD_KKM = 3,
    TICKET_AD_INFO = 4,
};

// Highest ordinal of each enumeration; a reader refuses anything above it rather than carry
// a value no switch in the program knows.
template <typename E>
struct EnumLimit;
template <>
struct EnumLimit<TShiftState> {
    static constexpr int max = 1;
};
template <>
struct EnumLimit<TKKMLocalState> {
    static constexpr int max = 1;
};
template <>
struct EnumLimit<TPrinterType> {
    static constexpr int max = 3;
};
template <>
struct EnumLimit<TTicketAdTypeEnum> {
    static constexpr int max = 4;
};
template <>
struct EnumLimit<TKKMOperatorRole> {
    static constexpr int max = 3;
};

}  // namespace tellary
