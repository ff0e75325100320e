/*
 * Converts between catalog goods, ticket positions and the editor's input values. PositionInputOf
 * reads an input either from a good, as one unit at its price, or from an existing position.
 * WithQuantityStep turns a position back into input, changes the quantity and rebuilds the
 * position from it. IsPositionOf compares the two kinds of input to find the position that a
 * repeated scan raises. GoodOf turns editor input back into a catalog good.
 */
#include "tickets/goods_positions.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "store/amount_text.h"

namespace tellary::tickets {

TPositionInput PositionInputOf(const store::Good& good, vat::Day day) {
    TPositionInput in;
    in.name = good.name;
    in.sectionCode = SectionCode(good.section);
    in.barcode = good.barcode;
    in.productId = good.productId;
    in.priceText = store::AmountText(good.priceUnits);
    // Ten tenths is one unit of the good.
    in.quantityTenths = 10;
    // The amount falls back to 0 when PositionAmount yields no value for this price.
    in.amount = PositionAmount(in.quantityTenths, good.priceUnits).value_or(0);
    in.measureCode = good.unitCode;
    in.vatRate = vat::RateOnDay(good.vat, day);
    return in;
}

bool VatRateChanged(const store::Good& good, vat::Day day) {
    return vat::RateOnDay(good.vat, day) != good.vat;
}

TPositionInput PositionInputOf(const TSimpleItem& item) {
    const TSimpleCommodity& c = item.commodity;
    TPositionInput in;
    in.name = c.name;
    in.sectionCode = c.section_code;
    in.barcode = c.barcode;
    in.marking = c.excise_stamp;
    in.exciseStamp = c.physical_label;
    in.productId = c.product_id;
    in.priceText = PlainDecimal(c.price);
    // Rounding absorbs floating error: a stored quantity of 0.3 times 10 may come out as 2.999…,
    // and llround still gives 3 tenths.
    in.quantityTenths = std::llround(c.quantity * 10);
    in.amount = UnitsOf(c.sum);
    in.measureCode = c.measure_unit_code;
    in.vatRate = RateOf(c.taxes);
    // A position with both keeps the markup, as the editor's prefill does.
    if (item.markup.sum > 0) {
        in.modifier = TModifierChoice::Markup;
        in.modifierText = PlainDecimal(item.markup.sum);
    } else if (item.discount.sum > 0) {
        in.modifier = TModifierChoice::Discount;
        in.modifierText = PlainDecimal(item.discount.sum);
    }
    return in;
}

std::optional<TSimpleItem> WithQuantityStep(const TSimpleItem& item, std::int64_t deltaTenths) {
    TPositionInput in = PositionInputOf(item);
    // For example, 15 tenths plus a step of 10 gives 25 tenths; a result of 0 or below, or one
    // past the editor's maximum, gives nullopt.
    const std::int64_t quantity = in.quantityTenths + deltaTenths;
    if (quantity <= 0 || quantity > kMaxQuantityTenths) return std::nullopt;
    // The price is read back from its text, the same way the editor reads it.
    const TAmountText price = ReadAmountText(in.priceText);
    const std::optional<Units> amount = PositionAmount(quantity, price.units);
    // The amount is only used when the price text was valid and the product of price and quantity
    // could be formed.
    if (!price.valid || !amount) return std::nullopt;
    in.quantityTenths = quantity;
    in.amount = *amount;
    // The discount or markup text from PositionInputOf is still in `in`, so the rebuilt position
    // keeps it.
    return BuildPosition(in);
}

bool IsPositionOf(const TSimpleItem& item, const store::Good& good, vat::Day day) {
    const TSimpleCommodity& c = item.commodity;
    // A good with a barcode matches on the barcode alone, whatever the position's other fields
    // are.
    if (!good.barcode.empty()) return c.barcode == good.barcode;
    const TPositionInput mine = PositionInputOf(item);
    const TPositionInput theirs = PositionInputOf(good, day);
    // The price is compared in units straight from the stored price, not through the price text.
    return mine.barcode.empty() && mine.name == theirs.name &&
           UnitsOf(c.price) == good.priceUnits && mine.measureCode == theirs.measureCode &&
           mine.sectionCode == theirs.sectionCode && mine.vatRate == theirs.vatRate &&
           mine.productId == theirs.productId && mine.modifierText.empty() &&
           mine.marking.empty() && mine.exciseStamp.empty();
}

store::Good GoodOf(const TPositionInput& input) {
    store::Good g;
    g.barcode = input.barcode;
    g.name = input.name;
    // Precondition: the price text must read as units, or value() throws.
    g.priceUnits = ReadAmountText(input.priceText).units.value();
    const std::string_view code = input.sectionCode;
    // The section code must be the prefix followed by digits only: prefix then "12" gives section
    // 12, while "12a" or a missing prefix leaves the good's default section.
    if (code.substr(0, kSectionCodePrefix.size()) == kSectionCodePrefix) {
        const std::string_view number = code.substr(kSectionCodePrefix.size());
        int section = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), section);
        if (error == std::errc() && end == number.data() + number.size()) g.section = section;
    }
    g.unitCode = input.measureCode;
    g.vat = input.vatRate;
    g.productId = input.productId;
    g.markingRequired = !input.marking.empty();
    return g;
}

}  // namespace tellary::tickets
