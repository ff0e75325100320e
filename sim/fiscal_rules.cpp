/*
 * Checks a ticket or a cash placement before the simulated core registers it, and computes the
 * totals its shift reports are built from. SettleTicket validates each position, then the
 * ticket-level modifiers and taxes, and compares its own recomputed total with the client's. It
 * then splits the payments into cash and non-cash and works out the change and the signed effects
 * on drawer and revenue. Every refusal is a SimError with a code, and the order of the checks
 * decides which code a ticket with several problems gets. CollectShiftStats folds registered
 * TicketFacts and PlacementFacts into per-operation counters.
 */
#include "sim/fiscal_rules.h"

#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "sim/sim_error.h"

namespace tellary::sim {

namespace {

// An empty string counts as blank too, since all_of holds over no characters.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    });
}

void CheckTaxes(const std::vector<TaxLine>& taxes, int operation, vat::Day day) {
    for (const TaxLine& tax : taxes)
        if (!TaxAccepted(tax, operation, day)) throw SimError(code::kTaxationIncorrect);
}

// Zero is allowed for both; a modifier is refused only when it is negative or when both are
// positive at once.
void CheckModifiers(Units discount, Units markup) {
    if (discount < 0) throw SimError(code::kDiscountNegative);
    if (markup < 0) throw SimError(code::kMarkupNegative);
    if (discount > 0 && markup > 0) throw SimError(code::kDiscountAndMarkup);
}

// The configurator computes a position's sum as quantity x price rounded half to even to
// 1/10000 tenge, so an honest sum is never more than half a unit away. The product is taken in
// extended precision; the slack covers the binary form of a decimal quantity, which is exact to
// about one part in 2^52.
void CheckPositionSum(const Position& p) {
    const long double product = static_cast<long double>(p.quantity) * p.price.value();
    const long double slack = std::fabs(product) * 0x1p-52L;
    // Example: quantity 1.5 at price 1000 gives 1500, so a sum of 1501 passes and 1502 is refused;
    // the slack only matters for products near 2^52.
    if (std::fabs(static_cast<long double>(p.sum.value()) - product) > 1.0L + slack)
        throw SimError(code::kInvalidFields);
}

void CheckPosition(const Position& p, int operation, vat::Day day) {
    if (p.itemType != kItemCommodity) throw SimError(code::kUnknownItemType);
    if (IsBlank(p.name)) throw SimError(code::kItemNameEmpty);
    if (IsBlank(p.unit)) throw SimError(code::kUnitEmpty);
    if (IsBlank(p.section)) throw SimError(code::kSectionEmpty);
    // Written as a negation so that a NaN quantity, which compares false, is refused too.
    if (!(p.quantity > 0)) throw SimError(code::kQuantityNotPositive);
    if (p.sum < 0 || p.price < 0) throw SimError(code::kInvalidFields);
    CheckPositionSum(p);
    CheckModifiers(p.discount, p.markup);
    // A discount equal to the sum is allowed and leaves the position at zero.
    if (p.discount > p.sum) throw SimError(code::kDiscountAboveTotal);
    CheckTaxes(p.taxes, operation, day);
}

}  // namespace

bool IsValidOperation(int operation) { return operation >= kBuy && operation <= kSellReturn; }

int CashDirection(int operation) { return operation == kSell || operation == kBuyReturn ? 1 : -1; }

Units ComputeTotal(const TicketInput& ticket) {
    Units total = 0;
    // Example: positions of 3000 and 2000, a position discount of 200 and a ticket discount of 100
    // give 5000 - 200 - 100 = 4700.
    for (const Position& p : ticket.positions) total += p.sum - p.discount + p.markup;
    total += ticket.markup - ticket.discount;
    return std::max<Units>(total, 0);
}

Units IncludedVat(Units amount, double percent) {
    if (percent <= 0) return 0;
    // Fractional percents are truncated, so 12.5 counts as 12. The VAT inside a gross amount is
    // amount x p / (100 + p); for example, 11200 at 12 gives 1200.
    const auto p = static_cast<std::int64_t>(percent);
    return money::MulDiv(amount.value(), p, 100 + p);
}

bool TaxAccepted(const TaxLine& tax, int operation, vat::Day day) {
    if (tax.taxationType != kVatTaxationType) return false;
    // A percent that WholePercent maps to vat::kNone is refused before the date rules are
    // consulted.
    const int rate = vat::WholePercent(tax.percent);
    const bool isReturn = operation == kSellReturn || operation == kBuyReturn;
    return rate != vat::kNone && vat::Accepted(rate, day, isReturn);
}

Settlement SettleTicket(const TicketInput& ticket, Units cashInDrawer, vat::Day day) {
    if (!IsValidOperation(ticket.operation)) throw SimError(code::kInvalidFields);
    if (ticket.positions.empty()) throw SimError(code::kItemsEmpty);
    Settlement s;
    for (const Position& p : ticket.positions) {
        CheckPosition(p, ticket.operation, day);
        s.positions += p.sum;
        s.positionDiscounts += p.discount;
        s.positionMarkups += p.markup;
    }
    CheckModifiers(ticket.discount, ticket.markup);
    CheckTaxes(ticket.taxes, ticket.operation, day);

    s.total = ComputeTotal(ticket);
    // The client's total must match exactly, so a client that rounds differently is refused.
    if (s.total != ticket.clientTotal) throw SimError(code::kInvalidFields);

    for (const PaymentLine& pay : ticket.payments) {
        // Only the kinds from kCash to kMobile are accepted.
        if (pay.type < kCash || pay.type > kMobile) throw SimError(code::kInvalidFields);
        if (pay.sum < 0) throw SimError(code::kPaidNegative);
        (pay.type == kCash ? s.cash : s.nonCash) += pay.sum;
    }
    // Change is handed out of the cash only, so the other payments may not exceed the total.
    if (s.nonCash > s.total) throw SimError(code::kCardAboveTotal);
    s.paid = s.cash + s.nonCash;
    if (s.paid < s.total) throw SimError(code::kPaidBelowTotal);
    s.change = s.paid - s.total;

    const int direction = CashDirection(ticket.operation);
    // Change leaves the drawer, so only cash minus change moves it. Example: a sale of 4700 paid
    // with 3000 by card and 2000 in cash gives change 300 and a drawer delta of +1700. The same
    // ticket as a sell return gives -1700 and is refused when the drawer holds less.
    s.drawerDelta = direction * (s.cash - s.change);
    if (cashInDrawer + s.drawerDelta < 0) throw SimError(code::kNotEnoughCash);
    s.revenueDelta = direction * s.total;
    return s;
}

Units SettlePlacement(int operation, Units sum, Units cashInDrawer) {
    if (operation != kDeposit && operation != kWithdrawal) throw SimError(code::kInvalidFields);
    // Zero is refused with its own code before the sign check.
    if (sum == 0) throw SimError(code::kAmountUndefined);
    if (sum < 0) throw SimError(code::kMoneyNegative);
    const Units delta = operation == kDeposit ? sum : -sum;
    // Example: withdrawing 500 from a drawer of 300 would leave -200 and is refused; a drawer left
    // at exactly 0 is accepted.
    if (cashInDrawer + delta < 0) throw SimError(code::kNotEnoughCash);
    return delta;
}

void CheckShiftAge(bool shiftOpen, std::int64_t openedUnixMs, std::int64_t nowUnixMs) {
    // The age must exceed a day strictly, so a shift opened exactly 24 hours ago still passes.
    if (shiftOpen && nowUnixMs - openedUnixMs > kMaxShiftMs) throw SimError(code::kShiftTooLong);
}

void CheckOfflineAge(bool stillOffline, std::int64_t sinceUnixMs, std::int64_t nowUnixMs) {
    if (stillOffline && nowUnixMs - sinceUnixMs > kMaxOfflineMs)
        throw SimError(code::kOfflineTooLong);
}

// Divides by 100 with the rounding MulDiv applies, so 12300 units become 123 tiyn.
std::int64_t UnitsToTiyn(Units units) { return money::MulDiv(units.value(), 1, 100); }

std::string OperatorEntry(std::uint32_t code, const std::string& name) {
    // For example, code 7 and name "Cashier" give "[7] Cashier".
    return "[" + std::to_string(code) + "] " + name;
}

ShiftStats CollectShiftStats(const std::vector<TicketFacts>& tickets,
                             const std::vector<PlacementFacts>& placements) {
    ShiftStats st;
    for (const TicketFacts& t : tickets) {
        // Tickets whose operation is outside the four known ones are skipped, not indexed out of
        // range.
        if (!IsValidOperation(t.operation)) continue;
        const auto op = static_cast<std::size_t>(t.operation);
        auto add = [](CountSum& cs, Units sum) {
            ++cs.count;
            cs.sum += sum;
        };
        add(st.operations[op], t.positions);
        add(st.results[op], t.total);
        // Only tickets with a nonzero discount or markup are added here, so these counts are of
        // tickets that carried one.
        if (t.discounts > 0) add(st.discounts[op], t.discounts);
        if (t.markups > 0) add(st.markups[op], t.markups);

        // A ticket counts once per section it touches, however many positions it has there.
        std::map<std::string, Units> bySection;
        for (const auto& [section, sum] : t.sections) bySection[section] += sum;
        // Example: positions of 100 and 200 in one section count there as one ticket with a sum of
        // 300.
        for (const auto& [section, sum] : bySection) add(st.sections[section][op], sum);
        add(st.operators[OperatorEntry(t.operatorCode, t.operatorName)][op], t.total);

        for (const TaxFact& tax : t.taxes) {
            // Taxes are grouped by rate in thousandths of a percent and then by operation; tax
            // lines add only to turnover and sum, and carry no count.
            TaxStats& ts = st.taxes[tax.percentMilli][op];
            ts.turnover += tax.turnover;
            ts.sum += tax.sum;
        }

        TicketOperationStats& to = st.tickets[op];
        ++to.count;
        if (t.offline) ++to.offlineCount;
        to.sum += t.total;
        to.discounts += t.discounts;
        to.markups += t.markups;
        to.change += t.change;
        for (const PaymentLine& p : t.payments) add(to.payments[p.type], p.sum);
    }
    for (const PlacementFacts& p : placements) {
        // Likewise, only deposits and withdrawals are counted.
        if (p.operation != kDeposit && p.operation != kWithdrawal) continue;
        const auto op = static_cast<std::size_t>(p.operation);
        ++st.placements[op].count;
        st.placements[op].sum += p.sum;
        if (p.offline) ++st.placementsOffline[op];
    }
    return st;
}

Units ReportWeight(const TicketFacts& t) {
    // Example: positions 5000, discounts 300, total 4700, change 300, payments 5000 and one tax
    // line with turnover 4700 and sum 503 weigh 5000+300+4700+300+5000+4700+503 = 20503.
    Units weight = t.positions + t.discounts + t.markups + t.total + t.change;
    for (const PaymentLine& p : t.payments) weight += p.sum;
    for (const TaxFact& tax : t.taxes) weight += tax.turnover + tax.sum;
    return weight;
}

Units ReportWeight(const PlacementFacts& p) { return p.sum; }

}  // namespace tellary::sim
