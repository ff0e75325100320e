/*
 * Builds the prefilled page for returning a registered sale or purchase, and works out what of
 * such a receipt is still left to return after earlier returns. LedgerOf matches returned
 * positions to the receipt's positions by a goods key, counts quantities in thousandths, and
 * shrinks the unreturned positions and the ticket's discount, markup, total, taxes and payments in
 * proportion. RemainingReturnOf passes that smaller receipt to ReturnOf, which maps the operation
 * to its return and turns the ticket modifier and payments into page texts. The string overload
 * parses a sent body first.
 */
#include "fiscal/return_ticket.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <tuple>

#include "core/money.h"

namespace tellary::tickets {

// Any operation other than a sale or a purchase, returns included, gives none before any field is
// filled; returnOf is never set here and stays 0.
std::optional<TTicketPrefill> ReturnOf(const TSimpleTicketRequest& sent) {
    TTicketPrefill out;
    switch (sent.operation) {
        case TOperationTypeEnum::OPERATION_SELL:
            out.operation = TOperationTypeEnum::OPERATION_SELL_RETURN;
            break;
        case TOperationTypeEnum::OPERATION_BUY:
            out.operation = TOperationTypeEnum::OPERATION_BUY_RETURN;
            break;
        default:
            return std::nullopt;
    }
    out.kkmOfdId = sent.kkm_ofd_id;
    out.taxationRate = RateOf(sent.taxes);
    out.positions = sent.items;
    // The page holds one ticket modifier: a positive discount wins over a markup, and with neither
    // modifierText stays empty.
    if (sent.amounts.discount.sum > 0) {
        out.modifier = TModifierChoice::Discount;
        out.modifierText = PlainDecimal(sent.amounts.discount.sum);
    } else if (sent.amounts.markup.sum > 0) {
        out.modifier = TModifierChoice::Markup;
        out.modifierText = PlainDecimal(sent.amounts.markup.sum);
    }
    // The cash paid in covers the change too; what is given back is only the cash share of the
    // total, what the card and the phone did not pay.
    Units cashShare = UnitsOf(sent.amounts.total);
    // Every payment that is not cash, of any type, comes off the total. Example: total 1000, card
    // 300, cash 1000 handed in with 300 change: the cash share is 700.
    for (const TSimplePayment& payment : sent.payments)
        if (payment.type != TPaymentTypeEnum::PAYMENT_CASH) cashShare -= UnitsOf(payment.sum);
    for (const TSimplePayment& payment : sent.payments) {
        // Zero or negative payments, and types other than cash, card and mobile, leave their text
        // empty.
        if (payment.sum <= 0) continue;
        std::string* field = nullptr;
        switch (payment.type) {
            case TPaymentTypeEnum::PAYMENT_CASH:
                field = &out.cash;
                break;
            case TPaymentTypeEnum::PAYMENT_CARD:
                field = &out.card;
                break;
            case TPaymentTypeEnum::PAYMENT_MOBILE:
                field = &out.mobile;
                break;
            default:
                break;
        }
        if (field == nullptr) continue;
        Units amount = UnitsOf(payment.sum);
        // The cash text is the cash share, capped at the cash paid and floored at 0; in the
        // example above clamp(700, 0, 1000) gives 700.
        if (field == &out.cash) amount = std::clamp<Units>(cashShare, 0, amount);
        if (amount > 0) *field = PlainDecimal(money::TengeFromUnits(amount.value()));
    }
    out.buyer = sent.customer_iin_or_bin;
    return out;
}

namespace {

// Quantities travel as doubles; the ledger counts them in thousandths so that 0.1 + 0.2 returned
// of 0.3 leaves nothing.
std::int64_t Thousandths(double quantity) { return std::llround(quantity * 1000.0); }

using GoodsKey =
    std::tuple<std::string, std::int64_t, std::string, std::string, std::string, std::string>;

// Two positions are the same goods only when all six members match; the price is compared in money
// units, not as a double.
GoodsKey KeyOf(const TSimpleCommodity& c) {
    return {c.name,      UnitsOf(c.price).value(), c.section_code, c.measure_unit_code, c.barcode,
            c.product_id};
}

// Scales a tenge amount by part/whole in money units; whole 0 returns the amount unchanged instead
// of dividing by zero, and part == whole keeps it exact. Example: 1500 with 1000 of 3000
// thousandths left gives 500.
double Scaled(double tenge, std::int64_t part, std::int64_t whole) {
    if (whole == 0 || part == whole) return tenge;
    return money::TengeFromUnits(money::MulDiv(UnitsOf(tenge).value(), part, whole));
}

void ScaleModifier(TSimpleModifier& modifier, std::int64_t part, std::int64_t whole) {
    modifier.sum = Scaled(modifier.sum, part, whole);
    for (TSimpleTax& tax : modifier.taxes) tax.sum = Scaled(tax.sum, part, whole);
}

}  // namespace

TReturnLedger LedgerOf(const TSimpleTicketRequest& sent,
                       const std::vector<TSimpleTicketRequest>& returns) {
    TReturnLedger ledger;
    std::map<GoodsKey, std::int64_t> returned;
    // Pools the returned quantity per goods key over all returns; a negative quantity adds
    // nothing.
    for (const TSimpleTicketRequest& r : returns)
        for (const TSimpleItem& item : r.items)
            returned[KeyOf(item.commodity)] +=
                std::max<std::int64_t>(0, Thousandths(item.commodity.quantity));

    TSimpleTicketRequest left = sent;
    left.items.clear();
    Units soldNet = 0;
    Units leftNet = 0;
    for (const TSimpleItem& item : sent.items) {
        const std::int64_t sold = Thousandths(item.commodity.quantity);
        // Pools drain in the receipt's position order: with the same goods sold as 2 and then 3
        // and 4 returned, the first takes 2, the second 2, and 1 is left. A key no return named
        // gets an empty pool.
        std::int64_t& pool = returned[KeyOf(item.commodity)];
        const std::int64_t taken =
            std::clamp<std::int64_t>(pool, 0, std::max<std::int64_t>(sold, 0));
        pool -= taken;
        if (taken > 0) ledger.anyReturned = true;
        const TPositionAmounts amounts = AmountsOf(item);
        // soldNet sums every position's net, those returned in whole too, and is the base of the
        // ticket-level share.
        soldNet += amounts.sum - amounts.discount + amounts.markup;
        const std::int64_t remains = sold - taken;
        if (remains <= 0) continue;
        TSimpleItem rest = item;
        rest.commodity.quantity = static_cast<double>(remains) / 1000.0;
        // The price stays; sum, taxes, discount and markup follow remains/sold.
        rest.commodity.sum = Scaled(item.commodity.sum, remains, sold);
        for (TSimpleTax& tax : rest.commodity.taxes) tax.sum = Scaled(tax.sum, remains, sold);
        ScaleModifier(rest.discount, remains, sold);
        ScaleModifier(rest.markup, remains, sold);
        const TPositionAmounts restAmounts = AmountsOf(rest);
        leftNet += restAmounts.sum - restAmounts.discount + restAmounts.markup;
        left.items.push_back(std::move(rest));
    }
    // All returned: remaining stays none, while anyReturned is set.
    if (left.items.empty()) return ledger;
    // With nothing returned each position keeps its own numbers, so the ticket amounts stay as
    // sent. Example: soldNet 3000 and leftNet 1000 turn a total of 2700 into 900.
    if (ledger.anyReturned) {
        // The ticket's own discount, markup, taxes and payments follow the share of the
        // positions that is left.
        const std::int64_t part = leftNet.value();
        const std::int64_t whole = soldNet.value();
        ScaleModifier(left.amounts.discount, part, whole);
        ScaleModifier(left.amounts.markup, part, whole);
        left.amounts.total = Scaled(sent.amounts.total, part, whole);
        for (TSimpleTax& tax : left.taxes) tax.sum = Scaled(tax.sum, part, whole);
        for (TSimplePayment& payment : left.payments)
            payment.sum = Scaled(payment.sum, part, whole);
    }
    ledger.remaining = std::move(left);
    return ledger;
}

std::optional<TTicketPrefill> RemainingReturnOf(const TSimpleTicketRequest& sent,
                                                const std::vector<TSimpleTicketRequest>& returns) {
    const TReturnLedger ledger = LedgerOf(sent, returns);
    // None when every position is returned; ReturnOf also answers none for a receipt that is no
    // sale or purchase.
    if (!ledger.remaining) return std::nullopt;
    return ReturnOf(*ledger.remaining);
}

std::optional<TTicketPrefill> ReturnOf(std::string_view requestBody) {
    // A body that does not parse or does not read as a ticket ends in none instead of a thrown
    // std::exception.
    try {
        return ReturnOf(TSimpleTicketRequest::FromJSON(json::Parse(requestBody)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tellary::tickets
