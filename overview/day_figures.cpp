/*
 * Counts one day's receipts into TDayFigures. Purchases are passed over, and sales and returns are
 * counted and summed. Each receipt's request is parsed from JSON to split its total by payment
 * type, with sales adding to byPayment and returns taking from it.
 */
#include "overview/day_figures.h"

#include <exception>

#include "fiscal/simple_ticket.h"

namespace tellary {

TDayFigures CountDay(const std::vector<store::DayReceipt>& receipts) {
    using store::TicketOperation;
    TDayFigures day;
    for (const store::DayReceipt& r : receipts) {
        const bool sale = r.operation == TicketOperation::Sale;
        if (!sale && r.operation != TicketOperation::SaleReturn) continue;  // purchases
        const money::Units total = r.totalUnits;
        if (sale) {
            ++day.sales;
            day.salesSum += total;
        } else {
            ++day.returns;
            day.returnsSum += total;
        }
        std::array<money::Units, 5> parts{};
        try {
            const TSimpleTicketRequest request = TSimpleTicketRequest::FromJSON(r.request);
            // Cash is what remains of the total after the other types. For example, a total of
            // 1000 with 300 by card gives card 300 and cash 700; non-cash above the total leaves
            // cash at 0.
            money::Units nonCash = 0;
            for (const TSimplePayment& p : request.payments) {
                const auto type = static_cast<std::size_t>(p.type);
                // Slot 0 is cash and is derived below, so payments typed as cash and types past
                // the array are not added.
                if (type == 0 || type >= parts.size()) continue;
                const money::Units sum = money::UnitsFromTenge(p.sum);
                parts[type] += sum;
                nonCash += sum;
            }
            // The cash line carries what was handed over; the change went back.
            parts[0] = total > nonCash ? total - nonCash : money::Units(0);
        } catch (const std::exception&) {
            ++day.unreadable;
            continue;
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            day.byPayment[i] += sale ? parts[i] : -parts[i];
    }
    // Half to even: a salesSum of 1001 units over 2 sales is 500.5, which rounds to 500.
    if (day.sales > 0)
        day.averageSale =
            money::RoundHalfEven(static_cast<long double>(day.salesSum.value()) / day.sales);
    return day;
}

}  // namespace tellary
