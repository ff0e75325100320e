// A return prefilled from a registered receipt's request: the operation turned into its return,
// everything else carried over in the page's terms, and only sales and purchases returnable.

#include "fiscal/return_ticket.h"

#include <gtest/gtest.h>

namespace tellary::tickets {
namespace {

// Request of a registered receipt: bread 2 × 150 = 300 with its own discount of 20, a ticket
// discount of 30, 12 % VAT, and card 100 plus cash 500. The parameterised cases vary only the
// operation.
TSimpleTicketRequest Receipt(TOperationTypeEnum operation) {
    TSimpleTicketRequest r;
    r.kkm_ofd_id = 48213;
    r.pin = "1234";
    r.operation = operation;
    TSimpleItem bread;
    bread.type = TItemTypeEnum::ITEM_TYPE_COMMODITY;
    bread.commodity.name = "Нан ақ / Хлеб белый";
    bread.commodity.section_code = "Секция 1";
    bread.commodity.quantity = 2;
    bread.commodity.price = 150;
    bread.commodity.sum = 300;
    bread.discount = {"Скидка на позицию 1", 20, {}, {}};
    // A sale of 2025: its positions and the ticket carry 12 %, which a return keeps.
    bread.commodity.taxes = {TSimpleTax{kVatTaxationType, 12, 30.5357142857143, true}};
    r.items = {bread};
    r.taxes = {TSimpleTax{kVatTaxationType, 12, 26.79, true}};
    // 250 = 300 − 20 position discount − 30 ticket discount. Payments are split against this
    // total, so cash prefills as 250 − 100 card = 150.
    r.amounts.total = 250;
    r.amounts.discount = {std::string(kTicketDiscountName), 30, {}, {}};
    r.payments = {{TPaymentTypeEnum::PAYMENT_CARD, 100}, {TPaymentTypeEnum::PAYMENT_CASH, 500}};
    r.customer_iin_or_bin = "900101300123";
    return r;
}

// A receipt's operation and the return ReturnOf should make of it, or nullopt where it must
// refuse.
struct ReturnCase {
    TOperationTypeEnum original;
    std::optional<TOperationTypeEnum> returned;
};

class ReturnTable : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnTable, saleAndPurchaseTurnIntoTheirReturnOthersAreRefused) {
    const ReturnCase& c = GetParam();
    const TSimpleTicketRequest sent = Receipt(c.original);
    const std::optional<TTicketPrefill> prefill = ReturnOf(sent);
    // Presence is compared first, so a refused case stops here instead of dereferencing an empty
    // optional below.
    ASSERT_EQ(prefill.has_value(), c.returned.has_value());
    // This runs before the early return, so the stored JSON text must give the same prefill,
    // refusals included.
    EXPECT_EQ(ReturnOf(sent.AsJSON()), prefill);  // the stored text reads the same
    if (!prefill) return;
    EXPECT_EQ(prefill->operation, *c.returned);
    EXPECT_EQ(prefill->kkmOfdId, 48213u);
    // Positions go over as they were sent, with their own discount of 20 and their 12 % entry.
    EXPECT_EQ(prefill->positions, sent.items);
    EXPECT_EQ(RateOf(prefill->positions.at(0).commodity.taxes), 12);
    EXPECT_EQ(prefill->taxationRate, 12);
    // The ticket discount of 30 becomes the Discount choice, with its amount as plain decimal
    // text.
    EXPECT_EQ(prefill->modifier, TModifierChoice::Discount);
    EXPECT_EQ(prefill->modifierText, "30");
    EXPECT_EQ(prefill->card, "100");
    // 500 were handed over for 150 in cash: only the 150 go back.
    EXPECT_EQ(prefill->cash, "150");
    EXPECT_EQ(prefill->mobile, "");
    EXPECT_EQ(prefill->buyer, "900101300123");
}

// Sales and purchases map to their returns; a return is not itself returnable.
INSTANTIATE_TEST_SUITE_P(
    Operations, ReturnTable,
    ::testing::Values(
        ReturnCase{TOperationTypeEnum::OPERATION_SELL, TOperationTypeEnum::OPERATION_SELL_RETURN},
        ReturnCase{TOperationTypeEnum::OPERATION_BUY, TOperationTypeEnum::OPERATION_BUY_RETURN},
        ReturnCase{TOperationTypeEnum::OPERATION_SELL_RETURN, std::nullopt},
        ReturnCase{TOperationTypeEnum::OPERATION_BUY_RETURN, std::nullopt}));

TEST(ReturnOf, taxationModifierAndPaymentsAsThePageChoosesThem) {
    const struct {
        const char* name;
        std::vector<TSimpleTax> taxes;
        TSimpleModifier markup;
        TSimpleModifier discount;
        std::vector<TSimplePayment> payments;
        int taxationRate;
        TModifierChoice modifier;
        const char* modifierText;
        const char* cash;
        const char* mobile;
    } cases[] = {
        {"VAT 16 %, no modifier, exact cash",
         {TSimpleTax{kVatTaxationType, 16, 34.48, true}},
         {},
         {},
         {{TPaymentTypeEnum::PAYMENT_CASH, 250}},
         16,
         TModifierChoice::Discount,
         "",
         "250",
         ""},
        {"no VAT, no modifier, exact cash",
         {},
         {},
         {},
         {{TPaymentTypeEnum::PAYMENT_CASH, 250}},
         vat::kNone,
         TModifierChoice::Discount,
         "",
         "250",
         ""},
        {"VAT 0 %, markup, mobile",
         {TSimpleTax{kVatTaxationType, 0, 0, true}},
         {std::string(kTicketMarkupName), 12.5, {}, {}},
         {},
         {{TPaymentTypeEnum::PAYMENT_MOBILE, 250}},
         0,
         TModifierChoice::Markup,
         "12.5",
         "",
         "250"},
        {"cash beyond the total with change",
         {},
         {},
         {},
         {{TPaymentTypeEnum::PAYMENT_CASH, 1000}},
         vat::kNone,
         TModifierChoice::Discount,
         "",
         "250",
         ""},
    };
    for (const auto& c : cases) {
        TSimpleTicketRequest sent = Receipt(TOperationTypeEnum::OPERATION_SELL);
        // Every position keeps its 12 % entry, yet the expected rate follows these ticket taxes:
        // 16 % gives 16, no entry gives vat::kNone, and a 0 % entry gives 0.
        sent.taxes = c.taxes;
        sent.amounts.markup = c.markup;
        // Replacing both modifiers keeps the Receipt's discount of 30 out. With neither set, the
        // choice is Discount with empty text.
        sent.amounts.discount = c.discount;
        // Cash 1000 against a total of 250 prefills 250. A mobile payment of 250 fills the mobile
        // text and leaves cash empty.
        sent.payments = c.payments;
        const std::optional<TTicketPrefill> p = ReturnOf(sent);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->taxationRate, c.taxationRate) << c.name;
        EXPECT_EQ(p->modifier, c.modifier) << c.name;
        EXPECT_EQ(p->modifierText, c.modifierText) << c.name;
        EXPECT_EQ(p->cash, c.cash) << c.name;
        EXPECT_EQ(p->mobile, c.mobile) << c.name;
        EXPECT_EQ(p->card, "") << c.name;
    }
}

TEST(ReturnOf, textThatIsNoTicketIsRefused) {
    // An empty string, an unclosed brace, an array and an object with only an operation field each
    // give nullopt instead of a prefill.
    for (const char* text : {"", "{", "[]", "{\"operation\": \"sale\"}"})
        EXPECT_FALSE(ReturnOf(std::string_view(text))) << text;
}

// The return ledger of one receipt: two positions (bread 2 x 150, milk 3 x 400) and the
// returns made of it; what is left to return, position by position.
TSimpleTicketRequest TwoPositions() {
    // Ledger receipt: bread 2 × 150 = 300 and milk 3 × 400 = 1200, total 1500 paid in cash, with
    // no taxes or modifiers.
    TSimpleTicketRequest r;
    r.kkm_ofd_id = 48213;
    r.operation = TOperationTypeEnum::OPERATION_SELL;
    TSimpleItem bread;
    bread.commodity.name = "Нан";
    bread.commodity.quantity = 2;
    bread.commodity.price = 150;
    bread.commodity.sum = 300;
    TSimpleItem milk;
    milk.commodity.name = "Сүт";
    milk.commodity.quantity = 3;
    milk.commodity.price = 400;
    milk.commodity.sum = 1200;
    r.items = {bread, milk};
    r.amounts.total = 1500;
    r.payments = {{TPaymentTypeEnum::PAYMENT_CASH, 1500}};
    return r;
}

// A return of `quantities` of bread and milk (0 leaves the position out).
TSimpleTicketRequest ReturnOfQuantities(double bread, double milk) {
    // Starts from the sale so the id, total and payments carry over, then makes it a sale return
    // with rebuilt items.
    TSimpleTicketRequest r = TwoPositions();
    r.operation = TOperationTypeEnum::OPERATION_SELL_RETURN;
    r.items.clear();
    for (const auto& [item, quantity] :
         {std::pair{TwoPositions().items[0], bread}, std::pair{TwoPositions().items[1], milk}}) {
        if (quantity == 0) continue;
        TSimpleItem part = item;
        part.commodity.quantity = quantity;
        // The sum follows the returned quantity: 1 milk gives 1 × 400 = 400.
        part.commodity.sum = quantity * item.commodity.price;
        r.items.push_back(part);
    }
    return r;
}

TEST(ReturnLedger, whatIsLeftAfterTheReturnsMade) {
    const struct {
        const char* name;
        std::vector<TSimpleTicketRequest> returns;
        // Left of bread and milk; none at all when both are 0.
        double bread, milk;
        // Expected cash is the value of what is left: one milk returned leaves 2 × 150 + 2 × 400 =
        // 1100. Returns add up, so 1 + 1 bread and 1 + 2 milk return everything, and 5 of each
        // clamps to nothing.
        const char* cash;
    } cases[] = {
        {"no return yet", {}, 2, 3, "1500"},
        {"the whole receipt", {ReturnOfQuantities(2, 3)}, 0, 0, ""},
        {"one position whole", {ReturnOfQuantities(2, 0)}, 0, 3, "1200"},
        {"part of a position", {ReturnOfQuantities(0, 1)}, 2, 2, "1100"},
        {"two parts that make the whole",
         {ReturnOfQuantities(1, 1), ReturnOfQuantities(1, 2)},
         0,
         0,
         ""},
        {"more returned than sold leaves nothing, not less", {ReturnOfQuantities(5, 5)}, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // anyReturned follows whether any return was given, whatever those returns left.
        const TReturnLedger ledger = LedgerOf(TwoPositions(), c.returns);
        EXPECT_EQ(ledger.anyReturned, !c.returns.empty());
        // Nullopt once everything is returned, otherwise a return prefill of the remainder.
        const std::optional<TTicketPrefill> left = RemainingReturnOf(TwoPositions(), c.returns);
        if (c.bread == 0 && c.milk == 0) {
            EXPECT_FALSE(ledger.remaining);
            EXPECT_FALSE(left);
            continue;
        }
        ASSERT_TRUE(left);
        EXPECT_EQ(left->operation, TOperationTypeEnum::OPERATION_SELL_RETURN);
        // Remaining positions as (name, quantity) in receipt order; positions with nothing left
        // are absent.
        std::vector<std::pair<std::string, double>> positions;
        for (const TSimpleItem& item : left->positions)
            positions.emplace_back(item.commodity.name, item.commodity.quantity);
        std::vector<std::pair<std::string, double>> expected;
        if (c.bread > 0) expected.emplace_back("Нан", c.bread);
        if (c.milk > 0) expected.emplace_back("Сүт", c.milk);
        EXPECT_EQ(positions, expected);
        // Sums are recomputed: 2 milk left gives 2 × 400 = 800, not the sale's 1200.
        for (const TSimpleItem& item : left->positions)
            EXPECT_DOUBLE_EQ(item.commodity.sum, item.commodity.quantity * item.commodity.price);
        EXPECT_EQ(left->cash, c.cash);
    }
}

// A returned position is told by its goods, not by its place: another good of the same name at
// another price is another position.
TEST(ReturnLedger, positionsAreMatchedByTheirGoods) {
    TSimpleTicketRequest other = ReturnOfQuantities(2, 0);
    // Same bread and quantity as the sale's, but at 160 instead of 150.
    other.items[0].commodity.price = 160;
    const std::optional<TTicketPrefill> left = RemainingReturnOf(TwoPositions(), {other});
    ASSERT_TRUE(left);
    EXPECT_EQ(left->positions.size(), 2u) << "nothing of the receipt was returned";
}

}  // namespace
}  // namespace tellary::tickets
