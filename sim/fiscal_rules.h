#pragma once
// The fiscal arithmetic of the simulated core, free of HTTP and SQL so that it can be checked
// as tables. Money is held in 1/10000 tenge (the configurator computes its totals at the same
// precision, half to even), so a ticket the configurator accepts is never refused for a
// rounding difference; every sum is checked (sim/units.h).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/vat_rates.h"
#include "sim/units.h"

namespace tellary::sim {

enum Operation : int { kBuy = 0, kBuyReturn = 1, kSell = 2, kSellReturn = 3 };
enum PaymentKind : int { kCash = 0, kCard = 1, kCredit = 2, kTare = 3, kMobile = 4 };
enum PlacementKind : int { kDeposit = 0, kWithdrawal = 1 };
enum ReportKind : int { kReportZ = 0, kReportX = 1, kReportSections = 2, kReportOperators = 3 };

inline constexpr int kItemCommodity = 1;
inline constexpr std::uint32_t kVatTaxationType = 101;

struct TaxLine {
    std::uint32_t taxationType = 0;
    double percent = 0;
};

struct Position {
    int itemType = kItemCommodity;
    std::string name;
    std::string section;
    std::string unit;
    double quantity = 0;  // units of measure, as the wire carries it
    Units price = 0;
    Units sum = 0;
    Units discount = 0;
    Units markup = 0;
    std::vector<TaxLine> taxes;
};

struct PaymentLine {
    int type = kCash;
    Units sum = 0;
};

struct TicketInput {
    int operation = kSell;
    std::vector<Position> positions;
    Units discount = 0;  // on the whole ticket
    Units markup = 0;
    std::vector<TaxLine> taxes;
    std::vector<PaymentLine> payments;
    Units clientTotal = 0;
};

// Every fact of a registered ticket that the drawer, the counters and the reports need.
struct Settlement {
    Units positions = 0;          // sum of the commodity sums
    Units positionDiscounts = 0;  // discounts and markups of the positions
    Units positionMarkups = 0;
    Units total = 0;
    Units cash = 0;  // cash handed over (amounts.taken)
    Units nonCash = 0;
    Units paid = 0;
    Units change = 0;
    Units drawerDelta = 0;   // signed effect on the cash in the drawer
    Units revenueDelta = 0;  // signed effect on the shift's revenue
};

// +1 when the operation brings money into the shop (sale, buy return), -1 when it pays out.
int CashDirection(int operation);
bool IsValidOperation(int operation);

// The amount due recomputed from the positions, clamped at 0.
Units ComputeTotal(const TicketInput& ticket);

// VAT included in `amount` at `percent` (a whole rate of the table), half to even.
Units IncludedVat(Units amount, double percent);

// Whether a ticket of `operation` registered on `day` may carry this tax: VAT (taxation type
// 101) at a rate in force on that day; a return also at a rate of an earlier day, the rate of
// the sale it returns (12 % of a sale made before 2026).
bool TaxAccepted(const TaxLine& tax, int operation, vat::Day day);

// Checks a ticket registered on `day` (the core's own clock) against the drawer and settles it;
// throws SimError with the refusal code.
Settlement SettleTicket(const TicketInput& ticket, Units cashInDrawer, vat::Day day);

// A deposit or withdrawal against the drawer: the signed drawer effect, or SimError.
Units SettlePlacement(int operation, Units sum, Units cashInDrawer);

// A shift older than a day must be closed before new documents.
inline constexpr std::int64_t kMaxShiftMs = 24LL * 60 * 60 * 1000;
void CheckShiftAge(bool shiftOpen, std::int64_t openedUnixMs, std::int64_t nowUnixMs);
// A cash box that has worked without its OFD for more than three days registers nothing until
// it is connected again (`stillOffline`: it would register this document offline too).
inline constexpr std::int64_t kMaxOfflineMs = 72LL * 60 * 60 * 1000;
void CheckOfflineAge(bool stillOffline, std::int64_t sinceUnixMs, std::int64_t nowUnixMs);

// Units to whole tiyn, half to even (the precision of TMoney).
std::int64_t UnitsToTiyn(Units units);

// --- shift statistics ------------------------------------------------------------------------

struct CountSum {
    std::uint32_t count = 0;
    Units sum = 0;
    bool operator==(const CountSum&) const = default;
};
using PerOperation = std::array<CountSum, 4>;

struct TaxFact {
    std::uint32_t percentMilli = 0;  // thousandths of a percent
    Units turnover = 0;
    Units sum = 0;
};

// One registered ticket as the reports see it.
struct TicketFacts {
    int operation = kSell;
    std::uint32_t operatorCode = 0;
    std::string operatorName;
    bool offline = false;
    Units positions = 0;
    Units discounts = 0;  // positions' and ticket's together
    Units markups = 0;
    Units total = 0;
    Units change = 0;
    std::vector<std::pair<std::string, Units>> sections;  // commodity sums by section
    std::vector<PaymentLine> payments;
    std::vector<TaxFact> taxes;
};

struct PlacementFacts {
    int operation = kDeposit;
    Units sum = 0;
    bool offline = false;
};

struct TicketOperationStats {
    std::uint32_t count = 0;
    std::uint32_t offlineCount = 0;
    Units sum = 0;
    Units discounts = 0;
    Units markups = 0;
    Units change = 0;
    std::map<int, CountSum> payments;  // by payment kind
};

struct TaxStats {
    Units turnover = 0;
    Units sum = 0;
};

struct ShiftStats {
    std::map<std::string, PerOperation> sections;
    std::map<std::string, PerOperation> operators;  // "[code] name"
    PerOperation operations{};                      // commodity sums before modifiers
    PerOperation discounts{};
    PerOperation markups{};
    PerOperation results{};  // amounts due
    std::map<std::uint32_t, std::array<TaxStats, 4>> taxes;
    std::array<TicketOperationStats, 4> tickets{};
    std::array<CountSum, 2> placements{};
    std::array<std::uint32_t, 2> placementsOffline{};
};

ShiftStats CollectShiftStats(const std::vector<TicketFacts>& tickets,
                             const std::vector<PlacementFacts>& placements);

// The most a document can add to any one sum of its shift's reports: each amount it brings to
// them, counted once (a tax line counts its turnover again). While the shift's total of these
// stays in range, every report of the shift can be built, so a shift can always be closed; a
// document that would pass the range is refused instead (CashBox::shiftVolume).
Units ReportWeight(const TicketFacts& ticket);
Units ReportWeight(const PlacementFacts& placement);

// The section entry of an operator in the operators report.
std::string OperatorEntry(std::uint32_t code, const std::string& name);

}  // namespace tellary::sim
