#include "fiscal/return_ticket.h"

#include <algorithm>
#include <exception>

#include "core/money.h"

namespace tellary::tickets {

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
    for (const TSimplePayment& payment : sent.payments)
        if (payment.type != TPaymentTypeEnum::PAYMENT_CASH) cashShare -= UnitsOf(payment.sum);
    for (const TSimplePayment& payment : sent.payments) {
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
        if (field == &out.cash) amount = std::clamp<Units>(cashShare, 0, amount);
        if (amount > 0) *field = PlainDecimal(money::TengeFromUnits(amount.value()));
    }
    out.buyer = sent.customer_iin_or_bin;
    return out;
}

std::optional<TTicketPrefill> ReturnOf(std::string_view requestBody) {
    try {
        return ReturnOf(TSimpleTicketRequest::FromJSON(json::Parse(requestBody)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tellary::tickets
