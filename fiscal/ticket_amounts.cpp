/*
 * Turns the ticket page's and position editor's amount texts into fixed-point Units, does the page
 * arithmetic on them, and converts them to and from the double tenge fields of the ticket records.
 * Divisions round half to even through DivHalfEven on wide intermediates, and page sums pass
 * through Clamped, which raises a shared overflow flag. BuildPosition writes an editor result into
 * a TSimpleItem, and AmountsOf and PositionTexts read that record back. Recalculate sums the
 * read-back amounts into the page totals. BuildTicketRequest assembles the request from a
 * TTicketDraft, and ExpectedEffect derives the cash-box effect from the same draft.
 */
#include "fiscal/ticket_amounts.h"

#include <algorithm>
#include <cmath>

#include "core/json.h"
#include "core/money.h"

namespace tellary::tickets {
namespace {

using money::Wide;

// a / den rounded half to even, on wide values.
Wide DivHalfEven(Wide a, Wide den) {
    // The quotient truncates toward zero, and the remainder's magnitude decides the rounding; den
    // must be positive. For 35/10, q=3 and r=5, so it is a tie with an odd q and the result
    // becomes 4. For 25/10, q=2 stays. For -35/10, q=-3 and r becomes 5, so q moves away from zero
    // to -4.
    Wide q = a / den;
    Wide r = a % den;
    if (r < 0) r = -r;
    if (2 * r > den || (2 * r == den && q % 2 != 0)) q += a < 0 ? -1 : 1;
    return q;
}

// A sum the page shows: beyond kMaxUnits it is shown as the limit and the ticket cannot be sent.
Units Clamped(Units value, bool& overflow) {
    // The flag is only ever set, never cleared, so the caller starts it false and one flag
    // collects the result of several calls.
    if (value > kMaxUnits) {
        overflow = true;
        return kMaxUnits;
    }
    if (value < -kMaxUnits) {
        overflow = true;
        return -kMaxUnits;
    }
    return value;
}

// The value must not be negative, because callers pass magnitudes. The do-while writes at least
// one digit, so 0 gives "0". Leading zeros pad up to width, so Digits(5, 2) gives "05".
std::string Digits(Wide value, int width) {
    std::string out;
    do {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value > 0 || static_cast<int>(out.size()) < width);
    return out;
}

std::string WithTenge(std::string text) { return text + " " + std::string(money::kTengeSign); }

}  // namespace

std::string SectionCode(int number) {
    // For example, 3 gives "Секция 3".
    return std::string(kSectionCodePrefix) + std::to_string(number);
}

TAmountText ReadAmountText(std::string_view text) {
    // An empty text yields the default: valid, with 0 units.
    if (text.empty()) return {};
    const auto units = money::ParseUnits(text);
    if (!units) return {false, 0};
    return {true, *units};
}

std::optional<Units> PositionAmount(std::int64_t quantityTenths, Units price) {
    // The product is formed in Wide, so a large price times a quantity cannot wrap before the
    // range check. For quantity 25 (2.5) and price 1000005, the product is 25000125; dividing by
    // 10 gives 2500012 remainder 5, a tie with an even q, so the result is 2500012.
    const Wide amount = DivHalfEven(static_cast<Wide>(quantityTenths) * price.value(), 10);
    if (amount > kMaxUnits.value() || amount < -kMaxUnits.value()) return std::nullopt;
    return Units(static_cast<std::int64_t>(amount));
}

Units IncludedVat(Units amount, int rate) {
    // Any rate at or below zero yields no VAT.
    if (rate <= 0) return 0;
    // 1120000 units (112 tenge) at 12 % gives 1120000 × 12 / 112 = 120000 units, which is 12
    // tenge.
    return money::MulDiv(amount.value(), rate, 100 + rate);
}

std::vector<TSimpleTax> VatTaxes(int rate, double amount) {
    if (rate == vat::kNone) return {};
    // Any rate other than vat::kNone produces exactly one entry, so 0 % is still sent as a tax
    // with sum 0, unlike "no VAT".
    const double sum = rate > 0 ? amount * rate / (rate + 100) : 0;
    return {TSimpleTax{kVatTaxationType, static_cast<double>(rate), sum, true}};
}

int RateOf(const std::vector<TSimpleTax>& taxes) {
    if (taxes.empty()) return vat::kNone;
    const int rate = vat::WholePercent(taxes.front().percent);
    // A percent no table has (a fraction) still is VAT: shown and kept as the nearest whole.
    return rate != vat::kNone ? rate : static_cast<int>(std::lround(taxes.front().percent));
}

Units UnitsOf(double tenge) { return money::UnitsFromTenge(tenge); }

std::string FormatUnits2(Units units) {
    // The amount is rounded once, from exact units to hundredths. 15005050 units becomes 150050
    // with remainder 50, a tie with an even q, giving "1500.50". The sign comes from the rounded
    // value, so -40 units prints "0.00" with no minus sign.
    const Wide hundredths = DivHalfEven(units.value(), 100);
    const Wide magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::string text = Digits(magnitude / 100, 1) + "." + Digits(magnitude % 100, 2);
    return hundredths < 0 ? "-" + text : text;
}

std::string FormatTengeUnits(Units units) { return WithTenge(FormatUnits2(units)); }

std::string PlainDecimal(double tenge) {
    const std::int64_t units = UnitsOf(tenge).value();
    // The value is widened before negation, so even the lowest int64 value has a representable
    // magnitude.
    const Wide magnitude = units < 0 ? -static_cast<Wide>(units) : units;
    std::string text = Digits(magnitude / money::kScale, 1);
    // Four fraction digits match the width passed to Digits. 12.5 tenge is 125000 units, giving
    // "12" and "5000", which trims to "12.5". A whole 1500 loses its "0000" and gets no point at
    // all.
    std::string fraction = Digits(magnitude % money::kScale, 4);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return units < 0 ? "-" + text : text;
}

TSimpleItem BuildPosition(const TPositionInput& input) {
    TSimpleItem item;
    item.type = TItemTypeEnum::ITEM_TYPE_COMMODITY;
    TSimpleCommodity& c = item.commodity;
    c.name = input.name;
    c.section_code = input.sectionCode;
    c.quantity = static_cast<double>(input.quantityTenths) / 10.0;
    // An unreadable price text counts as 0. The sum is not price × quantity but the editor's own
    // amount.
    c.price = money::TengeFromUnits(ReadAmountText(input.priceText).units.value());
    c.sum = money::TengeFromUnits(input.amount.value());
    c.excise_stamp = input.marking;
    c.physical_label = input.exciseStamp;
    c.product_id = input.productId;
    c.barcode = input.barcode;
    c.measure_unit_code = input.measureCode;
    c.taxes = VatTaxes(input.vatRate, money::TengeFromUnits(input.amount.value()));
    // A modifier is written only when its text is non-empty, into exactly one of discount or
    // markup. Its name is the fixed prefix followed by the position name.
    if (!input.modifierText.empty()) {
        const bool discount = input.modifier == TModifierChoice::Discount;
        TSimpleModifier& m = discount ? item.discount : item.markup;
        m.name = std::string(discount ? kPositionDiscountName : kPositionMarkupName) + input.name;
        m.sum = money::TengeFromUnits(ReadAmountText(input.modifierText).units.value());
    }
    return item;
}

TPositionAmounts AmountsOf(const TSimpleItem& item) {
    return {UnitsOf(item.commodity.sum), UnitsOf(item.discount.sum), UnitsOf(item.markup.sum)};
}

TPositionTexts PositionTexts(const TSimpleItem& item) {
    TPositionTexts texts;
    const TSimpleCommodity& c = item.commodity;
    texts.quantityPrice =
        FormatUnits2(UnitsOf(c.quantity)) + " x " + FormatTengeUnits(UnitsOf(c.price));
    texts.amount = FormatTengeUnits(UnitsOf(c.sum));
    texts.discount = FormatTengeUnits(UnitsOf(item.discount.sum));
    texts.markup = FormatTengeUnits(UnitsOf(item.markup.sum));
    // Only the first tax is shown, and only its presence decides hasVat.
    texts.hasVat = !c.taxes.empty();
    texts.vatPercent = texts.hasVat ? c.taxes.front().percent : 0;
    texts.vatAmount = FormatTengeUnits(texts.hasVat ? UnitsOf(c.taxes.front().sum) : 0);
    return texts;
}

TTotals Recalculate(std::span<const TPositionAmounts> positions, TModifierChoice modifier,
                    std::string_view modifierText, int taxationRate) {
    TTotals t;
    // m is read outside the try, so the ticket modifier and its shown fields stay filled even when
    // the sums overflow.
    const Units m = ReadAmountText(modifierText).units;
    try {
        Units sum = 0;
        Units discounts = 0;
        Units markups = 0;
        for (const TPositionAmounts& p : positions) {
            sum += p.sum;
            discounts += p.discount;
            markups += p.markup;
        }
        // A negative position sum is floored at 0 before discounts are taken off. The total is
        // floored at 0 again after the ticket modifier.
        if (sum < 0) sum = 0;
        Units total = sum - discounts + markups;
        total += modifier == TModifierChoice::Discount ? -m : m;
        if (total < 0) total = 0;
        // All four share t.overflow, so any one past kMaxUnits marks the whole ticket as
        // unsendable.
        t.positions = Clamped(sum, t.overflow);
        t.positionDiscounts = Clamped(discounts, t.overflow);
        t.positionMarkups = Clamped(markups, t.overflow);
        t.total = Clamped(total, t.overflow);
    } catch (const money::Overflow&) {
        // Sums past even the 64-bit range: shown as the limit, and the ticket is not sent.
        t.overflow = true;
        t.positions = t.positionDiscounts = t.positionMarkups = t.total = kMaxUnits;
    }
    t.ticketModifier = m;
    t.shownDiscount = modifier == TModifierChoice::Discount ? m : 0;
    t.shownMarkup = modifier == TModifierChoice::Markup ? m : 0;
    // VAT is taken from the clamped total, so after an overflow it is the VAT of kMaxUnits.
    t.vat = IncludedVat(t.total, taxationRate);
    return t;
}

TSimpleTicketRequest BuildTicketRequest(const TTicketDraft& draft) {
    TSimpleTicketRequest r;
    r.pin = draft.pin;
    // An out-of-range index, including the draft's default -1, is pulled into 0..3 before the
    // cast. ExpectedEffect clamps the same way.
    r.operation = static_cast<TOperationTypeEnum>(std::clamp(draft.operation, 0, 3));
    r.kkm_ofd_id = draft.kkmOfdId;
    r.customer_iin_or_bin = draft.buyer;
    const double total = money::TengeFromUnits(draft.total.value());
    // Ticket-level VAT is computed on the page total, not summed from the positions.
    r.taxes = VatTaxes(draft.taxationRate, total);
    r.items.reserve(draft.positions.size());
    for (const std::string& text : draft.positions) {
        TSimpleItem item;
        // A parse or read failure propagates out of the function, so no partial request is
        // returned.
        FromJson(json::Parse(text), item, "items");
        r.items.push_back(std::move(item));
    }
    r.amounts.total = total;
    const Units m = ReadAmountText(draft.modifierText).units;
    // A zero or unreadable ticket modifier leaves both ticket modifiers at their defaults.
    if (m > 0) {
        const bool discount = draft.modifier == TModifierChoice::Discount;
        TSimpleModifier& target = discount ? r.amounts.discount : r.amounts.markup;
        target.name = discount ? kTicketDiscountName : kTicketMarkupName;
        target.sum = money::TengeFromUnits(m.value());
    }
    const std::pair<const std::string*, TPaymentTypeEnum> payments[] = {
        {&draft.cash, TPaymentTypeEnum::PAYMENT_CASH},
        {&draft.card, TPaymentTypeEnum::PAYMENT_CARD},
        {&draft.mobile, TPaymentTypeEnum::PAYMENT_MOBILE},
    };
    // Payments keep the order cash, card, mobile, and only positive amounts are added. An empty or
    // invalid text adds nothing.
    for (const auto& [text, type] : payments) {
        const Units amount = ReadAmountText(*text).units;
        if (amount > 0)
            r.payments.push_back(TSimplePayment{type, money::TengeFromUnits(amount.value())});
    }
    return r;
}

TExpectedEffect ExpectedEffect(const TTicketDraft& draft) {
    const Units cash = ReadAmountText(draft.cash).units;
    // Card and mobile are combined into one non-cash amount; only cash is passed to TicketEffect
    // separately.
    const Units others = ReadAmountText(draft.card).units + ReadAmountText(draft.mobile).units;
    return TicketEffect(std::clamp(draft.operation, 0, 3), draft.total.value(), cash.value(),
                        others.value());
}

}  // namespace tellary::tickets
