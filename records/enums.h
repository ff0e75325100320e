#pragma once
// Enumerations of the cash box records. On the wire every enumeration is its ordinal number.
// Every enumeration that travels is 32 bits wide, so an ordinal that a newer core sends and
// this program does not know is held as read and written back unchanged.

#include <cstdint>

#include "core/reference_tables.h"  // TKKMOperatorRole

namespace tellary {

enum class TShiftState : std::int32_t { ssClosed = 0, ssOpened = 1 };
enum class TKKMLocalState : std::int32_t { lsOK = 0, lsValuesConflict = 1 };
enum class TPrinterType : std::int32_t { ptUnknown = 0, ptCOM = 1, ptVCL = 2, ptBluetooth = 3 };
enum class TTicketAdTypeEnum : std::int32_t {
    TICKET_AD_OFD = 0,
    TICKET_AD_ORG = 1,
    TICKET_AD_POS = 2,
    TICKET_AD_KKM = 3,
    TICKET_AD_INFO = 4,
};

// Highest ordinal of each enumeration that this program knows. Readers keep higher ordinals
// (a newer core's additions), so whatever shows, prints or acts on a value must expect one that
// is not known: it shows and prints nothing for it.
template <typename E>
struct EnumLimit;

template <typename E>
constexpr bool IsKnown(E value) {
    const auto ordinal = static_cast<long long>(value);
    return ordinal >= 0 && ordinal <= EnumLimit<E>::max;
}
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
