// A return prefilled from a registered receipt's request: the operation turned into its return,
// everything else carried over in the page's terms, and only sales and purchases returnable.

#include "fiscal/return_ticket.h"

#include <gtest/gtest.h>

namespace tellary::tickets {
namespace {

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
    r.amounts.total = 250;
    r.amounts.discount = {std::string(kTicketDiscountName), 30, {}, {}};
    r.payments = {{TPaymentTypeEnum::PAYMENT_CARD, 100}, {TPaymentTypeEnum::PAYMENT_CASH, 500}};
    r.customer_iin_or_bin = "900101300123";
    return r;
}

struct ReturnCase {
    TOperationTypeEnum original;
    std::optional<TOperationTypeEnum> returned;
};

class ReturnTable : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnTable, saleAndPurchaseTurnIntoTheirReturnOthersAreRefused) {
    const ReturnCase& c = GetParam();
    const TSimpleTicketRequest sent = Receipt(c.original);
    const std::optional<TTicketPrefill> prefill = ReturnOf(sent);
    ASSERT_EQ(prefill.has_value(), c.returned.has_value());
    EXPECT_EQ(ReturnOf(sent.AsJSON()), prefill);  // the stored text reads the same
    if (!prefill) return;
    EXPECT_EQ(prefill->operation, *c.returned);
    EXPECT_EQ(prefill->kkmOfdId, 48213u);
    EXPECT_EQ(prefill->positions, sent.items);
    EXPECT_EQ(RateOf(prefill->positions.at(0).commodity.taxes), 12);
    EXPECT_EQ(prefill->taxationRate, 12);
    EXPECT_EQ(prefill->modifier, TModifierChoice::Discount);
    EXPECT_EQ(prefill->modifierText, "30");
    EXPECT_EQ(prefill->card, "100");
    // 500 were handed over for 150 in cash: only the 150 go back.
    EXPECT_EQ(prefill->cash, "150");
    EXPECT_EQ(prefill->mobile, "");
    EXPECT_EQ(prefill->buyer, "900101300123");
}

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
        sent.taxes = c.taxes;
        sent.amounts.markup = c.markup;
        sent.amounts.discount = c.discount;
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
    for (const char* text : {"", "{", "[]", "{\"operation\": \"sale\"}"})
        EXPECT_FALSE(ReturnOf(std::string_view(text))) << text;
}

}  // namespace
}  // namespace tellary::tickets
