#pragma once
// Positions of the ticket made from goods of the catalog, and goods made from positions: what a
// scan adds, what a second scan or "+" makes of a position, what "Сохранить в товары" stores.
// Every position is built by BuildPosition from the values the position editor would hand over,
// so that a scanned position and one typed into the editor are computed alike.

#include <cstdint>
#include <optional>

#include "fiscal/ticket_amounts.h"
#include "store/goods.h"

namespace tellary::tickets {

// The editor's quantity field goes up to 999999999 with one decimal.
inline constexpr std::int64_t kMaxQuantityTenths = 9'999'999'990;

// One unit of `good` on a document of `day`: its name, barcode, price, section, unit, VAT and
// product id. The good's VAT rate when it is in force on `day`, else the standard rate of `day`
// (a good kept at 12 % is sold at 16 % from 2026); VatRateChanged tells the cashier.
TPositionInput PositionInputOf(const store::Good& good, vat::Day day);
// Whether a position of `good` on a document of `day` carries another rate than the catalog's.
bool VatRateChanged(const store::Good& good, vat::Day day);

// What the position editor hands back when it is opened on `item` and confirmed unchanged. A
// section the editor does not list is kept as it is.
TPositionInput PositionInputOf(const TSimpleItem& item);

// `item` with its quantity moved by `deltaTenths` and its amount and VAT computed again from
// price and quantity, as the editor does when its quantity changes; the position's discount or
// markup stays. nullopt when the quantity would not stay above 0 and within the editor's range,
// or the amount would go beyond what the page computes.
std::optional<TSimpleItem> WithQuantityStep(const TSimpleItem& item, std::int64_t deltaTenths);

// Whether `item` is a position of `good` on a document of `day`, which a second scan of the
// good raises: one with the good's barcode; for a good without one, a position without barcode,
// discount, markup or codes whose name, price, unit, section, VAT and product id are the good's.
bool IsPositionOf(const TSimpleItem& item, const store::Good& good, vat::Day day);

// The good that "Сохранить в товары" stores for a position entered in the editor, with the
// position's VAT rate ("Без НДС", 0 % or a rate). A marking code typed for the position marks
// the good as one that needs a code.
store::Good GoodOf(const TPositionInput& input);

}  // namespace tellary::tickets
