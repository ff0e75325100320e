#pragma once
// The arithmetic of the ticket page and the position editor, without widgets: amounts in units
// of 1/10000 tenge, each step rounded half to even; a position built from the editor's values;
// the page totals; the ticket record sent to the core. The widgets only read and show these.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "core/vat_rates.h"
#include "fiscal/lost_reply_check.h"
#include "fiscal/simple_ticket.h"

namespace tellary::tickets {

// 1/10000 tenge; every sum and multiple is checked (core/money.h).
using Units = money::Units;

// The largest amount the page computes with (10^14 tenge, the limit of typed amounts). Anything
// beyond is refused, never wrapped.
inline constexpr Units kMaxUnits{1'000'000'000'000'000'000LL};

// An amount text of the page or the editor (digits and "." only). An empty text is 0; a text
// that is not a number ("1.2.3") is not valid and counts as 0.
struct TAmountText {
    bool valid = true;
    Units units = 0;
};
TAmountText ReadAmountText(std::string_view text);

// Quantity (tenths of a unit) × price, half to even; nullopt beyond kMaxUnits.
std::optional<Units> PositionAmount(std::int64_t quantityTenths, Units price);
// The VAT included in an amount at `rate` percent: amount × r / (100 + r), half to even; 0 for
// 0 % and for vat::kNone.
Units IncludedVat(Units amount, int rate);
// A record's double amount in units (the wire writes 15 significant digits).
Units UnitsOf(double tenge);

// "1500.50": two decimals, the hundredths rounded half to even from the exact units.
std::string FormatUnits2(Units units);
// "1500.50 ₸"
std::string FormatTengeUnits(Units units);
// "1500", "12.5": at most four decimals and no trailing zeros (the editor's prefill form).
std::string PlainDecimal(double tenge);

// Choice indexes shared by the page and the editor (VAT is chosen by rate, never by index).
enum class TModifierChoice { Discount = 0, Markup = 1 };

// The VAT taxes of a position or a ticket at `rate` (vat::kNone: none) on `amount` tenge; the
// VAT sum is sent unrounded.
std::vector<TSimpleTax> VatTaxes(int rate, double amount);
// The rate of a record's taxes: the first tax's percent, vat::kNone without one.
int RateOf(const std::vector<TSimpleTax>& taxes);

// What the editor hands to the page after OK.
struct TPositionInput {
    std::string name;
    std::string sectionCode;
    std::string barcode;
    std::string marking;      // "Маркировка", sent as excise_stamp
    std::string exciseStamp;  // "Акцизная марка", sent as physical_label
    std::string productId;
    std::string priceText;
    std::int64_t quantityTenths = 0;
    Units amount = 0;  // the editor's position amount, not recomputed here
    std::string measureCode;
    int vatRate = vat::kNone;
    TModifierChoice modifier = TModifierChoice::Discount;
    std::string modifierText;
};

TSimpleItem BuildPosition(const TPositionInput& input);

// A position's amounts read back from its record.
struct TPositionAmounts {
    Units sum = 0;
    Units discount = 0;
    Units markup = 0;
};
TPositionAmounts AmountsOf(const TSimpleItem& item);

// The entry texts of a position, all taken from its record.
struct TPositionTexts {
    std::string quantityPrice;  // "2.00 x 150.00 ₸"
    std::string amount;         // "300.00 ₸"
    std::string discount;
    std::string markup;
    bool hasVat = false;    // false: the title is the "no VAT" choice's text
    double vatPercent = 0;  // the first tax's percent
    std::string vatAmount;
};
TPositionTexts PositionTexts(const TSimpleItem& item);

struct TTotals {
    Units positions = 0;
    Units positionDiscounts = 0;
    Units positionMarkups = 0;
    Units total = 0;           // "Итого к оплате"
    Units ticketModifier = 0;  // m, the ticket modifier text's amount
    Units shownDiscount = 0;
    Units shownMarkup = 0;
    Units vat = 0;
    bool overflow = false;  // some sum went beyond kMaxUnits; the ticket cannot be sent
};
// `taxationRate` is the ticket-wide VAT rate (vat::kNone for none).
TTotals Recalculate(std::span<const TPositionAmounts> positions, TModifierChoice modifier,
                    std::string_view modifierText, int taxationRate);

// Everything the ticket record is filled from, read from the page when the user sends it.
struct TTicketDraft {
    std::uint32_t kkmOfdId = 0;
    std::string pin;
    int operation = -1;
    int taxationRate = vat::kNone;
    std::vector<std::string> positions;  // each position's JSON text, in list order
    Units total = 0;
    TModifierChoice modifier = TModifierChoice::Discount;
    std::string modifierText;
    std::string cash;
    std::string card;
    std::string mobile;
    std::string buyer;
};
// Throws json::ParseError / json::ReadError when a position text does not read back.
TSimpleTicketRequest BuildTicketRequest(const TTicketDraft& draft);

// What the ticket does to its cash box once registered (fiscal/lost_reply_check.h): its
// operation's non-nullable sum grows by the total, the drawer by the cash less the change.
TExpectedEffect ExpectedEffect(const TTicketDraft& draft);

// The taxation-type code sent with every VAT entry.
inline constexpr std::uint32_t kVatTaxationType = 101;

// Texts that travel to the core and onto the receipt; they are data, not window texts, and stay
// the same whatever language the window speaks.
inline constexpr std::string_view kPositionDiscountName = "Скидка на позицию ";
inline constexpr std::string_view kPositionMarkupName = "Наценка на позицию ";
inline constexpr std::string_view kTicketDiscountName = "Сумма общей скидки";
inline constexpr std::string_view kTicketMarkupName = "Сумма общей наценки";
// Section codes are the texts of the editor's 32 sections: "Секция 1" to "Секция 32".
inline constexpr std::string_view kSectionCodePrefix = "Секция ";
inline constexpr int kSectionCount = 32;
std::string SectionCode(int number);

}  // namespace tellary::tickets
