/*
 * Builds a TZXReport from two inputs. ShiftStats supplies the per-shift counts and sums.
 * ReportFrame supplies the moments, the shift number, the lifetime totals and the cash sums. Each
 * figure's position in its per-operation array is cast directly to the message's enum. The
 * checksum is computed last, over the JSON of everything already set.
 */
#include "sim/report_builder.h"

#include <cstdio>

#include "core/json.h"
#include "sim/ticket_message.h"

namespace tellary::sim {

using namespace proto::report;
using proto::common::TOperationTypeEnum;

namespace {

// Array positions are used as enum values, so every per-operation array must follow the enum's
// order.
TOperationTypeEnum Op(std::size_t i) { return static_cast<TOperationTypeEnum>(i); }

TOperation Operation(std::size_t op, const CountSum& cs) {
    TOperation o;
    o.set_operation(Op(op));
    o.set_count(cs.count);
    o.set_sum(ToMoney(cs.sum));
    return o;
}

std::vector<TOperation> AllOperations(const PerOperation& per) {
    std::vector<TOperation> out;
    // Every operation is emitted, including ones whose count is zero.
    for (std::size_t i = 0; i < per.size(); ++i) out.push_back(Operation(i, per[i]));
    return out;
}

std::vector<TSection> Sections(const std::map<std::string, PerOperation>& entries) {
    std::vector<TSection> out;
    for (const auto& [code, per] : entries) {
        TSection s;
        s.set_section_code(code);
        for (std::size_t i = 0; i < per.size(); ++i)
            if (per[i].count > 0) s.operationsList.push_back(Operation(i, per[i]));
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<TNonNullableSum> NonNullable(const std::array<Units, 4>& sums) {
    std::vector<TNonNullableSum> out;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        TNonNullableSum n;
        n.set_operation(Op(i));
        n.set_sum(ToMoney(sums[i]));
        out.push_back(std::move(n));
    }
    return out;
}

proto::common::TDateTime Moment(DateTime local) {
    proto::common::TDateTime out;
    // A zero moment leaves the message's default value, as for the close time of an X report.
    if (!local.isZero()) proto::common::DateTimeToMessageDateTime(out, local);
    return out;
}

// FNV-1a over the report's JSON: a stable fingerprint that changes with any printed figure.
std::string Checksum(const TZXReport& report) {
    // The hash covers the report as it stands before set_checksum, so every other field must be
    // filled before this is called.
    const std::string text = json::Write(ToJson(report));
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llX", static_cast<unsigned long long>(h));
    return out;
}

}  // namespace

TZXReport BuildZXReport(const ShiftStats& stats, const ReportFrame& frame) {
    TZXReport r;
    r.set_date_time(Moment(frame.momentLocal));
    r.set_shift_number(static_cast<std::uint32_t>(frame.shiftNumber));
    r.sectionsList =
        Sections(frame.reportType == kReportOperators ? stats.operators : stats.sections);
    r.operationsList = AllOperations(stats.operations);
    r.discountsList = AllOperations(stats.discounts);
    r.markupsList = AllOperations(stats.markups);
    r.total_resultList = AllOperations(stats.results);

    for (const auto& [percent, perOp] : stats.taxes) {
        TTax tax;
        tax.set_percent(percent);
        for (std::size_t i = 0; i < perOp.size(); ++i) {
            // An operation is skipped only when both its turnover and its tax are zero. A rate
            // where every operation is skipped still gets an empty TTax entry.
            if (perOp[i].turnover == 0 && perOp[i].sum == 0) continue;
            TTaxOperation t;
            t.set_operation(Op(i));
            t.set_turnover(ToMoney(perOp[i].turnover));
            t.set_sum(ToMoney(perOp[i].sum));
            // For example, a turnover of 1120 with 120 of tax gives 1000 without tax.
            t.set_turnover_without_tax(ToMoney(perOp[i].turnover - perOp[i].sum));
            tax.operationsList.push_back(std::move(t));
        }
        r.taxesList.push_back(std::move(tax));
    }

    r.start_shift_non_nullable_sumsList = NonNullable(frame.startNonNullable);
    for (std::size_t i = 0; i < stats.tickets.size(); ++i) {
        const TicketOperationStats& s = stats.tickets[i];
        TTicketOperation t;
        t.set_operation(Op(i));
        // The lifetime totals are indexed the same way as the tickets, so stats.tickets must hold
        // at most four entries.
        t.set_tickets_total_count(frame.ticketTotals[i]);
        t.set_tickets_count(s.count);
        t.set_tickets_sum(ToMoney(s.sum));
        for (const auto& [kind, cs] : s.payments) {
            TPayment p;
            p.set_payment(static_cast<proto::common::TPaymentTypeEnum>(kind));
            p.set_sum(ToMoney(cs.sum));
            p.set_count(cs.count);
            t.paymentsList.push_back(std::move(p));
        }
        t.set_offline_count(s.offlineCount);
        t.set_discount_sum(ToMoney(s.discounts));
        t.set_markup_sum(ToMoney(s.markups));
        t.set_change_sum(ToMoney(s.change));
        r.ticket_operationsList.push_back(std::move(t));
    }
    for (std::size_t i = 0; i < stats.placements.size(); ++i) {
        TMoneyPlacement m;
        m.set_operation(static_cast<TMoneyPlacementEnum>(i));
        // placementTotals has two entries, which bounds stats.placements in the same way.
        m.set_operations_total_count(frame.placementTotals[i]);
        m.set_operations_count(stats.placements[i].count);
        m.set_operations_sum(ToMoney(stats.placements[i].sum));
        m.set_offline_count(stats.placementsOffline[i]);
        r.money_placementsList.push_back(std::move(m));
    }
    r.annulled_tickets.set_annulled_tickets_total_count(0);
    r.annulled_tickets.set_annulled_tickets_count(0);
    r.MarkField(12);
    r.set_cash_sum(ToMoney(frame.cash));
    TRevenue revenue;
    // A revenue of -500 is sent as a sum of 500 with is_negative set.
    revenue.set_sum(ToMoney(frame.revenue < 0 ? -frame.revenue : frame.revenue));
    revenue.set_is_negative(frame.revenue < 0);
    r.set_revenue(revenue);
    r.non_nullable_sumsList = NonNullable(frame.nonNullable);
    r.set_open_shift_time(Moment(frame.openedLocal));
    r.set_close_shift_time(Moment(frame.closedLocal));
    // Must stay the last field set, for the reason given at the hash.
    r.set_checksum(Checksum(r));
    return r;
}

}  // namespace tellary::sim
