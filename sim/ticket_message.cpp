/*
 * Converts between the client's simple ticket request, the integer Units the core computes with,
 * and the protocol ticket it registers. ToTicketInput turns each client amount into Units and
 * refuses non-finite or oversized values. BuildRegisteredTicket writes the registered ticket from
 * the request, that input, the settlement and the registration numbers, recomputing every tax.
 * FactsFromTicket reads such a ticket back into the sums reports add up. It relies on the order
 * BuildRegisteredTicket writes: each commodity line directly followed by its own markup and
 * discount lines. TMoney carries bills and coins of tiyn, and one tiyn is 100 Units.
 */
#include "sim/ticket_message.h"

#include <cmath>
#include <cstdint>

#include "core/money.h"
#include "sim/sim_error.h"

namespace tellary::sim {

using proto::common::TMoney;
using proto::ticket::TItem;
using proto::ticket::TModifier;
using proto::ticket::TTax;
using proto::ticket::TTicketRequest;

namespace {

// The largest magnitude in tenge that ToUnits accepts; anything beyond it, infinite or NaN is
// refused as invalid fields.
constexpr double kMaxTenge = 1e12;

std::uint32_t ToMilli(double quantity) {
    // Converts a quantity to thousandths, rounded to nearest: 2.3456 becomes 2346. Negative or
    // non-finite values, and values above 4e9, are refused, which keeps the cast to uint32 in
    // range.
    const double milli = std::nearbyint(quantity * 1000.0);
    if (!std::isfinite(milli) || milli < 0 || milli > 4'000'000'000.0)
        throw SimError(code::kInvalidFields);
    return static_cast<std::uint32_t>(milli);
}

std::vector<TaxLine> ToTaxLines(const std::vector<TSimpleTax>& taxes) {
    std::vector<TaxLine> out;
    for (const TSimpleTax& t : taxes) out.push_back({t.taxation_type, t.percent});
    return out;
}

std::uint32_t PercentMilli(double percent) {
    // Converts a percent to thousandths: 12 becomes 12000.
    return static_cast<std::uint32_t>(std::lround(percent * 1000.0));
}

// Taxes are recomputed from the amount they belong to rather than trusted from the client.
std::vector<TTax> RegisteredTaxes(const std::vector<TSimpleTax>& taxes, Units amount) {
    std::vector<TTax> out;
    for (const TSimpleTax& t : taxes) {
        TTax tax;
        tax.set_taxation_type(t.taxation_type);
        tax.set_percent(PercentMilli(t.percent));
        // Each tax carries the VAT included in amount at its percent and is marked as included in
        // the total; the tax sums sent by the client are not read.
        tax.set_sum(ToMoney(IncludedVat(amount, t.percent)));
        tax.set_is_in_total_sum(true);
        out.push_back(std::move(tax));
    }
    return out;
}

TModifier Modifier(const TSimpleModifier& m, Units sum) {
    TModifier out;
    out.set_name(m.name);
    // Keeps the client's modifier name, but the sum is the one passed in, not the client's.
    out.set_sum(ToMoney(sum));
    return out;
}

std::vector<proto::common::TKeyValuePair> Pairs(const std::vector<TSimplePair>& pairs) {
    std::vector<proto::common::TKeyValuePair> out;
    for (const TSimplePair& p : pairs) {
        proto::common::TKeyValuePair kv;
        kv.set_key(p.key);
        kv.set_Value(p.value);
        out.push_back(std::move(kv));
    }
    return out;
}

}  // namespace

Units ToUnits(double tenge) {
    // Negative amounts are not refused here; only non-finite and oversized ones are.
    if (!std::isfinite(tenge) || std::fabs(tenge) > kMaxTenge) throw SimError(code::kInvalidFields);
    return money::UnitsFromTenge(tenge);
}

TMoney ToMoney(Units units) {
    // Negative Units are written as zero, since bills and coins are unsigned.
    const std::int64_t tiyn = UnitsToTiyn(units < 0 ? Units(0) : units);
    TMoney m;
    m.set_bills(static_cast<std::uint64_t>(tiyn / 100));
    m.set_coins(static_cast<std::uint32_t>(tiyn % 100));
    return m;
}

Units FromMoney(const TMoney& money) {
    // Bills above INT64_MAX cannot be held as Units and raise the money overflow. Otherwise bills
    // 12 and coins 34 give 1234 tiyn, which times 100 is 123400 Units.
    if (money.bills > static_cast<std::uint64_t>(INT64_MAX)) ThrowMoneyOverflow();
    const Units tiyn = Units(static_cast<std::int64_t>(money.bills)) * 100 + Units(money.coins);
    return tiyn * 100;
}

TicketInput ToTicketInput(const TSimpleTicketRequest& request) {
    TicketInput in;
    in.operation = static_cast<int>(request.operation);
    // Positions keep the request's order, and the quantity stays a double. The first amount out of
    // range throws kInvalidFields, so no input is returned.
    for (const TSimpleItem& item : request.items) {
        Position p;
        p.itemType = static_cast<int>(item.type);
        p.name = item.commodity.name;
        p.section = item.commodity.section_code;
        p.unit = item.commodity.measure_unit_code;
        p.quantity = item.commodity.quantity;
        p.price = ToUnits(item.commodity.price);
        p.sum = ToUnits(item.commodity.sum);
        p.discount = ToUnits(item.discount.sum);
        p.markup = ToUnits(item.markup.sum);
        p.taxes = ToTaxLines(item.commodity.taxes);
        in.positions.push_back(std::move(p));
    }
    in.discount = ToUnits(request.amounts.discount.sum);
    in.markup = ToUnits(request.amounts.markup.sum);
    in.taxes = ToTaxLines(request.taxes);
    for (const TSimplePayment& pay : request.payments)
        in.payments.push_back({static_cast<int>(pay.type), ToUnits(pay.sum)});
    in.clientTotal = ToUnits(request.amounts.total);
    return in;
}

TTicketRequest BuildRegisteredTicket(const TSimpleTicketRequest& request, const TicketInput& input,
                                     const Settlement& settlement,
                                     const Registration& registration) {
    TTicketRequest t;
    t.set_operation(request.operation);
    proto::common::DateTimeToMessageDateTime(t.date_time, registration.momentLocal);
    t.MarkField(2);
    t.operator_.set_code(registration.operatorCode);
    t.operator_.set_name(registration.operatorName);
    t.MarkField(3);
    t.domain.set_type(request.domain.type);
    t.MarkField(4);

    // input must come from ToTicketInput on this same request, because positions are looked up by
    // the request's item index.
    for (std::size_t i = 0; i < request.items.size(); ++i) {
        const TSimpleItem& src = request.items[i];
        const Position& pos = input.positions[i];
        TItem line;
        // Every request item is written as a commodity line, whatever type the request gives it.
        line.set_type(proto::ticket::TItemTypeEnum::ITEM_TYPE_COMMODITY);
        auto& c = line.commodity;
        c.set_name(src.commodity.name);
        c.set_section_code(src.commodity.section_code);
        c.set_quantity(ToMilli(src.commodity.quantity));
        c.set_price(ToMoney(pos.price));
        c.set_sum(ToMoney(pos.sum));
        // Position taxes are on the amount after the position's own discount and markup. Sum 1000
        // with discount 100 and no markup gives taxes on 900.
        c.taxesList = RegisteredTaxes(src.commodity.taxes, pos.sum - pos.discount + pos.markup);
        c.set_excise_stamp(src.commodity.excise_stamp);
        c.auxiliaryList = Pairs(src.commodity.auxiliary);
        c.set_physical_label(src.commodity.physical_label);
        c.set_product_id(src.commodity.product_id);
        c.set_barcode(src.commodity.barcode);
        c.set_measure_unit_code(src.commodity.measure_unit_code);
        line.MarkField(2);
        t.itemsList.push_back(std::move(line));
        // Markup and discount lines follow their commodity only when positive. FactsFromTicket
        // adjusts the preceding commodity's tax turnover from them, so they must stay directly
        // after it.
        if (pos.markup > 0) {
            TItem m;
            m.set_type(proto::ticket::TItemTypeEnum::ITEM_TYPE_MARKUP);
            m.set_markup(Modifier(src.markup, pos.markup));
            t.itemsList.push_back(std::move(m));
        }
        if (pos.discount > 0) {
            TItem d;
            d.set_type(proto::ticket::TItemTypeEnum::ITEM_TYPE_DISCOUNT);
            d.set_discount(Modifier(src.discount, pos.discount));
            t.itemsList.push_back(std::move(d));
        }
    }
    for (const PaymentLine& pay : input.payments) {
        // Payments with a zero sum are left out of the registered ticket.
        if (pay.sum == 0) continue;
        proto::ticket::TPayment p;
        p.set_type(static_cast<proto::common::TPaymentTypeEnum>(pay.type));
        p.set_sum(ToMoney(pay.sum));
        t.paymentsList.push_back(std::move(p));
    }
    // Ticket-level taxes are on the settled total. When any are present, FactsFromTicket ignores
    // the position taxes.
    t.taxesList = RegisteredTaxes(request.taxes, settlement.total);

    auto& a = t.amounts;
    a.set_total(ToMoney(settlement.total));
    a.set_taken(ToMoney(settlement.cash));
    a.set_change(ToMoney(settlement.change));
    if (input.markup > 0) a.set_markup(Modifier(request.amounts.markup, input.markup));
    if (input.discount > 0) a.set_discount(Modifier(request.amounts.discount, input.discount));
    t.MarkField(8);

    t.extension_options.set_customer_iin_or_bin(request.customer_iin_or_bin);
    t.extension_options.auxiliaryList = Pairs(request.auxiliary);
    t.MarkField(9);

    // An offline ticket carries its offline number, an online one the fiscal sign. FactsFromTicket
    // treats any nonzero offline number as offline.
    if (registration.offline) {
        t.set_offline_ticket_number(static_cast<std::uint32_t>(registration.offlineNumber));
    } else {
        t.set_printed_document_number_old(registration.fiscalSign);
    }
    t.set_fr_shift_number(static_cast<std::uint32_t>(registration.shiftNumber));
    t.set_shift_document_number(static_cast<std::uint32_t>(registration.documentNumber));
    t.set_printed_document_number(static_cast<std::uint64_t>(registration.printedNumber));
    return t;
}

TicketFacts FactsFromTicket(const TTicketRequest& ticket) {
    using proto::ticket::TItemTypeEnum;
    TicketFacts f;
    f.operation = static_cast<int>(ticket.operation);
    f.operatorCode = ticket.operator_.code;
    f.operatorName = ticket.operator_.name;
    f.offline = ticket.offline_ticket_number > 0;
    std::vector<TaxFact> positionTaxes;
    // A position's tax is on its amount after its own discount or markup (the lines that follow
    // it), so its turnover is that amount too.
    std::size_t positionFirstTax = 0;
    // Adds delta to the turnover of the latest commodity's taxes only; before any commodity the
    // range is empty and nothing changes.
    const auto adjustTurnover = [&](Units delta) {
        for (std::size_t i = positionFirstTax; i < positionTaxes.size(); ++i)
            positionTaxes[i].turnover += delta;
    };
    for (const TItem& item : ticket.itemsList) {
        switch (item.type) {
            case TItemTypeEnum::ITEM_TYPE_COMMODITY: {
                const Units sum = FromMoney(item.commodity.sum);
                f.positions += sum;
                f.sections.emplace_back(item.commodity.section_code, sum);
                positionFirstTax = positionTaxes.size();
                for (const TTax& tax : item.commodity.taxesList)
                    positionTaxes.push_back({tax.percent, sum, FromMoney(tax.sum)});
                break;
            }
            case TItemTypeEnum::ITEM_TYPE_DISCOUNT:
                f.discounts += FromMoney(item.discount.sum);
                // A commodity of 1000 with one tax starts at turnover 1000; a discount line of 100
                // after it lowers that to 900.
                adjustTurnover(-FromMoney(item.discount.sum));
                break;
            case TItemTypeEnum::ITEM_TYPE_MARKUP:
                f.markups += FromMoney(item.markup.sum);
                adjustTurnover(FromMoney(item.markup.sum));
                break;
            default:
                break;
        }
    }
    // Ticket-level discount and markup are added to the line totals; they do not touch the
    // turnover of position taxes.
    f.discounts += FromMoney(ticket.amounts.discount.sum);
    f.markups += FromMoney(ticket.amounts.markup.sum);
    f.total = FromMoney(ticket.amounts.total);
    f.change = FromMoney(ticket.amounts.change);
    for (const auto& p : ticket.paymentsList)
        f.payments.push_back({static_cast<int>(p.type), FromMoney(p.sum)});
    // The ticket's own tax is on the amount due; position taxes count only without one.
    if (!ticket.taxesList.empty()) {
        for (const TTax& tax : ticket.taxesList)
            f.taxes.push_back({tax.percent, f.total, FromMoney(tax.sum)});
    } else {
        f.taxes = std::move(positionTaxes);
    }
    return f;
}

}  // namespace tellary::sim
