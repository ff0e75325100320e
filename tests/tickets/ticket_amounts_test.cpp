// The ticket arithmetic without widgets: position amounts, the VAT share, the page totals with
// their rounding, amounts as shown, and a position's record.

#include "fiscal/ticket_amounts.h"

#include <gtest/gtest.h>

#include "core/json.h"

namespace tellary::tickets {
namespace {

// Converts whole tenge to Units at 10000 per tenge: T(300) = 3000000. Raw expected values such as
// 321429 are 32.1429 tenge.
constexpr Units T(std::int64_t tenge) { return tenge * 10000; }

struct TotalsCase {
    const char* name;
    std::vector<TPositionAmounts> positions;
    TModifierChoice modifier;
    const char* modifierText;
    int taxationRate;  // a percent, or vat::kNone
    Units total;
    // VAT included in the total, in units.
    Units vat;
    Units shownDiscount;
    Units shownMarkup;
};

class TotalsTable : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsTable, addsUpAsThePageShowsIt) {
    const TotalsCase& c = GetParam();
    const TTotals t = Recalculate(c.positions, c.modifier, c.modifierText, c.taxationRate);
    EXPECT_EQ(t.total, c.total);
    EXPECT_EQ(t.vat, c.vat);
    EXPECT_EQ(t.shownDiscount, c.shownDiscount);
    EXPECT_EQ(t.shownMarkup, c.shownMarkup);
    // No row comes near kMaxUnits, so the overflow flag stays clear.
    EXPECT_FALSE(t.overflow);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TotalsTable,
    ::testing::Values(
        TotalsCase{
            "vat12", {{T(300), 0, 0}}, TModifierChoice::Discount, "", 12, T(300), 321429, 0, 0},
        TotalsCase{
            "vat16", {{T(300), 0, 0}}, TModifierChoice::Discount, "", 16, T(300), 413793, 0, 0},
        // The positions' own discounts count in the total but not in the two labels.
        TotalsCase{"positionDiscountTicketMarkup",
                   {{T(300), T(50), 0}},
                   TModifierChoice::Markup,
                   "10",
                   vat::kNone,
                   T(260),
                   0,
                   0,
                   T(10)},
        TotalsCase{"ticketDiscountAboveTotal",
                   {{T(300), 0, 0}},
                   TModifierChoice::Discount,
                   "500",
                   16,
                   0,
                   0,
                   T(500),
                   0},
        TotalsCase{"unreadableModifierCountsZero",
                   {{T(300), 0, 0}},
                   TModifierChoice::Discount,
                   "1.2.3",
                   0,
                   T(300),
                   0,
                   0,
                   0},
        // 14 units x 12 / 112 = 1.5 and 42 units give 4.5: each goes to the even neighbour.
        TotalsCase{"vatTieUp", {{14, 0, 0}}, TModifierChoice::Discount, "", 12, 14, 2, 0, 0},
        TotalsCase{"vatTieDown", {{42, 0, 0}}, TModifierChoice::Discount, "", 12, 42, 4, 0, 0},
        TotalsCase{
            "noVat", {{T(112), 0, 0}}, TModifierChoice::Discount, "", vat::kNone, T(112), 0, 0, 0},
        TotalsCase{"empty", {}, TModifierChoice::Markup, "", 16, 0, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// The VAT a position or a ticket shows (rounded half to even to 1/10000 tenge, then shown to the
// tiyn) and the one it sends (unrounded, as the core recomputes it), for every rate a document
// can carry.
TEST(TicketAmounts, vatForEachRateShownRoundedAndSentUnrounded) {
    // Worked shares of 300 tenge: × 10 / 110 = 27.2727 and × 5 / 105 = 14.2857, shown as 27.27 and
    // 14.29. The sent sum keeps the unrounded share.
    struct Case {
        int rate;
        Units included;     // of 300 tenge
        const char* shown;  // as the page shows it
        const char* sent;   // the tax entry of the position
    } const cases[] = {
        {16, 413793, "41.38 \u20B8",
         R"({"taxation_type":101,"percent":16,"sum":41.3793103448276,"is_in_total_sum":true})"},
        {12, 321429, "32.14 \u20B8",
         R"({"taxation_type":101,"percent":12,"sum":32.1428571428571,"is_in_total_sum":true})"},
        {10, 272727, "27.27 \u20B8",
         R"({"taxation_type":101,"percent":10,"sum":27.2727272727273,"is_in_total_sum":true})"},
        {5, 142857, "14.29 \u20B8",
         R"({"taxation_type":101,"percent":5,"sum":14.2857142857143,"is_in_total_sum":true})"},
        {0, 0, "0.00 \u20B8",
         R"({"taxation_type":101,"percent":0,"sum":0,"is_in_total_sum":true})"},
        {vat::kNone, 0, "0.00 \u20B8", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // vat::kNone and 0 % both include no VAT.
        EXPECT_EQ(IncludedVat(T(300), c.rate), c.included);
        EXPECT_EQ(FormatTengeUnits(IncludedVat(T(300), c.rate)), c.shown);
        TPositionInput in;
        in.name = "Дәрі";
        in.priceText = "300";
        // Quantity is in tenths, so 10 is 1, and price 300 agrees with amount T(300).
        in.quantityTenths = 10;
        in.amount = T(300);
        in.vatRate = c.rate;
        const TSimpleItem item = BuildPosition(in);
        // RateOf reads the rate back, and gives vat::kNone for an empty tax list.
        EXPECT_EQ(RateOf(item.commodity.taxes), c.rate);
        // vat::kNone sends no tax entry at all, whereas 0 % sends one with sum 0.
        if (c.sent == nullptr) {
            EXPECT_TRUE(item.commodity.taxes.empty());
            continue;
        }
        ASSERT_EQ(item.commodity.taxes.size(), 1u);
        EXPECT_EQ(json::Write(ToJson(item.commodity.taxes.front())), c.sent);
    }
}

TEST(TicketAmounts, positionAmountRoundsHalfToEvenAndRefusesOverflow) {
    EXPECT_EQ(PositionAmount(20, T(150)), T(300));
    EXPECT_EQ(PositionAmount(5, 1), 0);  // 0.5 unit
    EXPECT_EQ(PositionAmount(5, 3), 2);  // 1.5 units
    EXPECT_EQ(PositionAmount(0, T(150)), 0);
    // 999999999 units of quantity at a thousandth of kMaxUnits exceed kMaxUnits, so the result is
    // nullopt rather than a wrapped value.
    EXPECT_EQ(PositionAmount(9999999990, kMaxUnits.value() / 1000), std::nullopt);
}

TEST(TicketAmounts, overflowingTotalsAreFlaggedNotWrapped) {
    // Twenty positions at kMaxUnits each cannot be summed: overflow is set and the total is held
    // at kMaxUnits.
    const std::vector<TPositionAmounts> many(20, TPositionAmounts{kMaxUnits, 0, 0});
    const TTotals t = Recalculate(many, TModifierChoice::Discount, "", 16);
    EXPECT_TRUE(t.overflow);
    EXPECT_EQ(t.total, kMaxUnits);
}

// 11350 units is 1.135 tenge and goes up to 1.14; 11250 is 1.125 and goes down to 1.12. 321429 is
// no tie and shows 32.14.
TEST(TicketAmounts, shownAmountsRoundTheHundredthsHalfToEven) {
    EXPECT_EQ(FormatUnits2(11350), "1.14");
    EXPECT_EQ(FormatUnits2(11250), "1.12");
    EXPECT_EQ(FormatUnits2(321429), "32.14");
    EXPECT_EQ(FormatUnits2(0), "0.00");
    EXPECT_EQ(FormatTengeUnits(T(300)), "300.00 \u20B8");
}

TEST(TicketAmounts, amountTextsAndThePrefillForm) {
    // Empty text is valid, "12.5" reads as 125000 units, and "1.2.3" is invalid and reads as 0.
    EXPECT_TRUE(ReadAmountText("").valid);
    EXPECT_EQ(ReadAmountText("12.5").units, 125000);
    EXPECT_FALSE(ReadAmountText("1.2.3").valid);
    EXPECT_EQ(ReadAmountText("1.2.3").units, 0);
    // PlainDecimal writes the prefill form, with no trailing zeros and no exponent, as these four
    // values show.
    EXPECT_EQ(PlainDecimal(1500), "1500");
    EXPECT_EQ(PlainDecimal(12.5), "12.5");
    EXPECT_EQ(PlainDecimal(0.0001), "0.0001");
    EXPECT_EQ(PlainDecimal(0), "0");
}

TEST(TicketAmounts, positionRecordFromTheEditorValues) {
    TPositionInput in;
    in.name = "Сахар";
    // SectionCode(3) gives the name "Секция 3" that the record carries.
    in.sectionCode = SectionCode(3);
    in.priceText = "150";
    in.quantityTenths = 20;
    in.amount = T(300);
    in.measureCode = "116";
    in.marking = "MARK";
    in.exciseStamp = "STAMP";
    in.vatRate = 12;
    in.modifier = TModifierChoice::Discount;
    in.modifierText = "50";
    // With the Discount choice and text 50, only the discount is filled, named after the position.
    // The tax entry carries the unrounded 300 × 12 / 112.
    const TSimpleItem item = BuildPosition(in);
    EXPECT_EQ(item.type, TItemTypeEnum::ITEM_TYPE_COMMODITY);
    EXPECT_EQ(item.commodity.section_code, "Секция 3");
    EXPECT_EQ(item.commodity.excise_stamp, "MARK");
    EXPECT_EQ(item.commodity.physical_label, "STAMP");
    EXPECT_EQ(item.discount.name, "Скидка на позицию Сахар");
    EXPECT_EQ(item.markup, TSimpleModifier{});
    EXPECT_EQ(
        json::Write(ToJson(item.commodity.taxes.at(0))),
        R"({"taxation_type":101,"percent":12,"sum":32.1428571428571,"is_in_total_sum":true})");

    // Rate 0 still sends an entry with sum 0. The Markup choice moves the same 50 into a markup
    // and leaves the discount empty.
    in.vatRate = 0;
    in.modifier = TModifierChoice::Markup;
    const TSimpleItem zero = BuildPosition(in);
    EXPECT_EQ(json::Write(ToJson(zero.commodity.taxes.at(0))),
              R"({"taxation_type":101,"percent":0,"sum":0,"is_in_total_sum":true})");
    EXPECT_EQ(zero.markup.name, "Наценка на позицию Сахар");
    EXPECT_EQ(zero.discount, TSimpleModifier{});

    // vat::kNone drops the tax entry, and empty modifier text leaves both modifiers empty.
    in.vatRate = vat::kNone;
    in.modifierText.clear();
    const TSimpleItem plain = BuildPosition(in);
    EXPECT_TRUE(plain.commodity.taxes.empty());
    EXPECT_EQ(plain.discount, TSimpleModifier{});
    EXPECT_EQ(plain.markup, TSimpleModifier{});
}

TEST(TicketAmounts, entryTextsComeFromTheRecord) {
    TSimpleItem item;
    item.commodity.quantity = 2;
    item.commodity.price = 150;
    item.commodity.sum = 300;
    item.discount.sum = 50;
    item.commodity.taxes.push_back({101, 12, 32.1428571428571, true});
    // The record's sums drive the texts: two decimals with the tenge sign, and an unset markup as
    // 0.00. The VAT is shown from the unrounded 32.1428... as 32.14.
    const TPositionTexts texts = PositionTexts(item);
    EXPECT_EQ(texts.quantityPrice, "2.00 x 150.00 \u20B8");
    EXPECT_EQ(texts.amount, "300.00 \u20B8");
    EXPECT_EQ(texts.discount, "50.00 \u20B8");
    EXPECT_EQ(texts.markup, "0.00 \u20B8");
    EXPECT_TRUE(texts.hasVat);
    EXPECT_EQ(texts.vatPercent, 12);
    EXPECT_EQ(texts.vatAmount, "32.14 \u20B8");
}

}  // namespace
}  // namespace tellary::tickets
