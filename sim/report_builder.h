#pragma once
// Turns shift statistics into the X/Z report message (also the carrier of the sections and
// operators reports).

#include <array>
#include <cstdint>

#include "core/datetime.h"
#include "fiscal/proto_report.h"
#include "sim/fiscal_rules.h"

namespace tellary::sim {

struct ReportFrame {
    int reportType = kReportX;
    DateTime momentLocal;
    std::int32_t shiftNumber = 0;
    DateTime openedLocal;
    DateTime closedLocal;  // zero for an X report
    Units cash = 0;
    Units revenue = 0;
    std::array<Units, 4> startNonNullable{};
    std::array<Units, 4> nonNullable{};
    std::array<std::uint32_t, 4> ticketTotals{};     // over the cash box's life
    std::array<std::uint32_t, 2> placementTotals{};  // over the cash box's life
};

proto::report::TZXReport BuildZXReport(const ShiftStats& stats, const ReportFrame& frame);

}  // namespace tellary::sim
