#pragma once
// Tickets as the configurator composes them, for the simulated core's tests.

#include <cstdint>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/vat_rates.h"
#include "fiscal/simple_ticket.h"

namespace tellary::sim::test {

struct Line {
    const char* name;
    const char* section;
    double quantity;
    double price;
    double discount = 0;
    double markup = 0;
};

// The standard VAT rate of the day the core's clock shows (the machine's, for a core started
// without a fake clock), which it accepts on every ticket.
inline int TodaysStandardRate() { return vat::StandardRate(vat::DayOf(Now())); }

// Totals as the configurator computes them: positions - their discounts + their markups -
// ticket discount + ticket markup; VAT at `vatRate` (vat::kNone: none) on every position and on
// the ticket, as amount * r / (100 + r).
inline TSimpleTicketRequest MakeTicket(const std::string& pin, std::uint32_t kkmOfdId,
                                       TOperationTypeEnum operation, const std::vector<Line>& lines,
                                       const std::vector<TSimplePayment>& payments,
                                       double ticketDiscount = 0, double ticketMarkup = 0,
                                       int vatRate = vat::kNone) {
    const auto vat = [vatRate](double amount) -> std::vector<TSimpleTax> {
        if (vatRate == vat::kNone) return {};
        return {{101, static_cast<double>(vatRate), amount * vatRate / (100 + vatRate), true}};
    };
    TSimpleTicketRequest t;
    t.kkm_ofd_id = kkmOfdId;
    t.pin = pin;
    t.operation = operation;
    double total = 0;
    for (const Line& l : lines) {
        TSimpleItem item;
        item.type = TItemTypeEnum::ITEM_TYPE_COMMODITY;
        item.commodity.name = l.name;
        item.commodity.section_code = l.section;
        item.commodity.quantity = l.quantity;
        item.commodity.price = l.price;
        item.commodity.sum = l.quantity * l.price;
        item.commodity.measure_unit_code = "796";
        item.commodity.taxes = vat(item.commodity.sum);
        if (l.discount > 0)
            item.discount = {std::string("Скидка на позицию ") + l.name, l.discount, {}, {}};
        if (l.markup > 0)
            item.markup = {std::string("Наценка на позицию ") + l.name, l.markup, {}, {}};
        total += item.commodity.sum - l.discount + l.markup;
        t.items.push_back(std::move(item));
    }
    if (ticketDiscount > 0) t.amounts.discount = {"Сумма общей скидки", ticketDiscount, {}, {}};
    if (ticketMarkup > 0) t.amounts.markup = {"Сумма общей наценки", ticketMarkup, {}, {}};
    total += ticketMarkup - ticketDiscount;
    if (total < 0) total = 0;
    t.amounts.total = total;
    t.taxes = vat(total);
    t.payments = payments;
    return t;
}

inline TSimpleTicketRequest CashSale(const std::string& pin, std::uint32_t kkmOfdId, double price,
                                     double cash) {
    return MakeTicket(pin, kkmOfdId, TOperationTypeEnum::OPERATION_SELL, {{"Нан", "1", 1, price}},
                      {{TPaymentTypeEnum::PAYMENT_CASH, cash}});
}

}  // namespace tellary::sim::test
