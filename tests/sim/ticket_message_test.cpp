// From the configurator's ticket to the registered message and back to report figures.

#include "sim/ticket_message.h"

#include <gtest/gtest.h>

#include "records/kkm_object.h"
#include "sim/registration.h"
#include "sim/report_builder.h"
#include "sim/sim_error.h"

namespace tellary::sim {
namespace {

using proto::ticket::TItemTypeEnum;

// Builds one commodity position the way the configurator sends it: the sum is quantity times
// price, and with `vat` set it carries a single 12 % tax taken out of that sum as sum * 12 / 112
// (2 x 150 = 300 gives 300 * 12 / 112 ≈ 32.14). Discount and markup are always filled in, with an
// empty name when their amount is zero.
TSimpleItem Item(const char* name, const char* section, double qty, double price, double discount,
                 double markup, bool vat) {
    TSimpleItem i;
    i.type = TItemTypeEnum::ITEM_TYPE_COMMODITY;
    i.commodity.name = name;
    i.commodity.section_code = section;
    i.commodity.quantity = qty;
    i.commodity.price = price;
    i.commodity.sum = qty * price;
    i.commodity.measure_unit_code = "796";
    if (vat) i.commodity.taxes = {{101, 12, qty * price * 12 / 112, true}};
    i.discount = {discount > 0 ? "Скидка" : "", discount, {}, {}};
    i.markup = {markup > 0 ? "Наценка" : "", markup, {}, {}};
    return i;
}

// Two positions (one with a discount, one with a markup), a ticket discount, 12 % VAT, cash
// with change plus card.
TSimpleTicketRequest MixedSale() {
    TSimpleTicketRequest r;
    r.kkm_ofd_id = 11545;
    r.operation = TOperationTypeEnum::OPERATION_SELL;
    r.items = {Item("Нан", "1", 2, 150, 50, 0, true), Item("Сүт", "2", 1.5, 400, 0, 20, true)};
    r.amounts.discount = {"Сумма общей скидки", 10, {}, {}};
    // 2 x 150 = 300 less its 50 discount, plus 1.5 x 400 = 600 with its 20 markup, less the
    // ticket's 10 discount.
    r.amounts.total = 300 - 50 + 600 + 20 - 10;  // 860
    r.taxes = {{101, 12, 860.0 * 12 / 112, true}};
    // The payments come to 1060 against a total of 860, and the 200 over the total comes back as
    // change on the cash; the registered ticket shows 1000 taken and 200 change.
    r.payments = {{TPaymentTypeEnum::PAYMENT_CASH, 1000}, {TPaymentTypeEnum::PAYMENT_CARD, 60}};
    r.customer_iin_or_bin = "900101300123";
    return r;
}

// Settles and registers a ticket on a fixed day and moment, with fixed operator, shift, document
// and printed numbers, so that the tests can compare fields exactly. Online, the offline number is
// 0 and the fiscal sign is derived from printed number 99 and the till id 11545. Offline, the
// offline number is 5 and the fiscal sign is empty.
proto::ticket::TTicketRequest Register(const TSimpleTicketRequest& r, bool offline = false) {
    const TicketInput in = ToTicketInput(r);
    const Settlement s = SettleTicket(in, 0, vat::Day{2024, 5, 17});
    Registration reg;
    reg.momentLocal = MakeDateTime(2024, 5, 17, 9, 30, 15);
    reg.operatorCode = 3;
    reg.operatorName = "Ким";
    reg.shiftNumber = 4;
    reg.documentNumber = 7;
    reg.printedNumber = 99;
    reg.offline = offline;
    reg.offlineNumber = offline ? 5 : 0;
    reg.fiscalSign = offline ? "" : FiscalSign(99, 11545);
    return BuildRegisteredTicket(r, in, s, reg);
}

// Quantities come back in thousandths (2 → 2000, 1.5 → 1500). Each position with a nonzero
// modifier is followed directly by that modifier's line. A zero modifier adds no line. So two
// positions, one discount and one markup make four lines.
TEST(RegisteredTicket, PositionLinesAreFollowedByTheirModifiers) {
    const auto t = Register(MixedSale());
    ASSERT_EQ(t.itemsList.size(), 4u);
    EXPECT_EQ(t.itemsList[0].type, TItemTypeEnum::ITEM_TYPE_COMMODITY);
    EXPECT_EQ(t.itemsList[0].commodity.quantity, 2000u);
    EXPECT_EQ(t.itemsList[0].commodity.sum.bills, 300u);
    EXPECT_EQ(t.itemsList[1].type, TItemTypeEnum::ITEM_TYPE_DISCOUNT);
    EXPECT_EQ(t.itemsList[1].discount.sum.bills, 50u);
    EXPECT_EQ(t.itemsList[2].commodity.quantity, 1500u);
    EXPECT_EQ(t.itemsList[3].type, TItemTypeEnum::ITEM_TYPE_MARKUP);
    EXPECT_EQ(t.itemsList[3].markup.sum.bills, 20u);
}

// Percentages are in thousandths (12 → 12000). A tax of 92.142857 is split into 92 bills and 14
// coins. printed_document_number_old carries the fiscal sign online and is empty for the offline
// ticket.
TEST(RegisteredTicket, AmountsTaxesAndNumbers) {
    const auto t = Register(MixedSale());
    EXPECT_EQ(t.amounts.total.bills, 860u);
    EXPECT_EQ(t.amounts.taken.bills, 1000u);  // the cash handed over
    EXPECT_EQ(t.amounts.change.bills, 200u);
    EXPECT_EQ(t.amounts.discount.sum.bills, 10u);
    ASSERT_EQ(t.taxesList.size(), 1u);
    EXPECT_EQ(t.taxesList[0].percent, 12000u);
    EXPECT_EQ(t.taxesList[0].sum.bills, 92u);  // 860 * 12 / 112 = 92.142857
    EXPECT_EQ(t.taxesList[0].sum.coins, 14u);
    EXPECT_EQ(t.itemsList[0].commodity.taxesList[0].percent, 12000u);
    EXPECT_EQ(t.operator_.code, 3u);
    EXPECT_EQ(t.fr_shift_number, 4u);
    EXPECT_EQ(t.shift_document_number, 7u);
    EXPECT_EQ(t.printed_document_number_old, FiscalSign(99, 11545));
    EXPECT_EQ(t.offline_ticket_number, 0u);
    EXPECT_EQ(t.date_time.date.year, 2024u);
    EXPECT_EQ(t.extension_options.customer_iin_or_bin, "900101300123");

    const auto offline = Register(MixedSale(), true);
    EXPECT_EQ(offline.offline_ticket_number, 5u);
    EXPECT_EQ(offline.printed_document_number_old, "");
}

TEST(RegisteredTicket, FactsGiveBackWhatWasSent) {
    const TicketFacts f = FactsFromTicket(Register(MixedSale()));
    // Report figures are in Units, 10000 to one currency unit.
    const Units T = 10000;
    EXPECT_EQ(f.operation, kSell);
    // positions is 300 + 600 before modifiers; discounts adds the position's 50 and the ticket's
    // 10; a section's figure is its position sum before the markup.
    EXPECT_EQ(f.positions, 900 * T);
    EXPECT_EQ(f.discounts, 60 * T);
    EXPECT_EQ(f.markups, 20 * T);
    EXPECT_EQ(f.total, 860 * T);
    EXPECT_EQ(f.change, 200 * T);
    ASSERT_EQ(f.sections.size(), 2u);
    EXPECT_EQ(f.sections[1], (std::pair<std::string, Units>{"2", 600 * T}));
    ASSERT_EQ(f.taxes.size(), 1u);
    EXPECT_EQ(f.taxes[0].turnover, 860 * T);
}

// A sale of 2026 with positions at 16 %, 5 % and 16 % again, one with a discount and one with a
// markup, and no tax on the ticket: each position's tax is on its amount after its own
// modifier, and the reports (X/Z and the sections report alike) list the taxes per rate.
TEST(RegisteredTicket, PositionTaxesOfSeveralRatesAddUpPerRate) {
    // Each position's tax is on its amount after its modifier: 300 - 10 = 290 gives 290 * 16 / 116
    // = 40; 2 x 105 = 210 gives 210 * 5 / 105 = 10; 100 + 16 = 116 gives 116 * 16 / 116 = 16.
    const Units T = 10000;
    TSimpleTicketRequest r;
    r.kkm_ofd_id = 11545;
    r.operation = TOperationTypeEnum::OPERATION_SELL;
    r.items = {Item("Шырын", "1", 1, 300, 10, 0, false), Item("Дәрі", "2", 2, 105, 0, 0, false),
               Item("Су", "1", 1, 100, 0, 16, false)};
    r.items[0].commodity.taxes = {{101, 16, 40, true}};
    r.items[1].commodity.taxes = {{101, 5, 10, true}};
    r.items[2].commodity.taxes = {{101, 16, 16, true}};
    // 616 is paid by card exactly, so there is no change.
    r.amounts.total = 290 + 210 + 116;
    r.payments = {{TPaymentTypeEnum::PAYMENT_CARD, 616}};
    const TicketInput in = ToTicketInput(r);
    const Settlement s = SettleTicket(in, 0, vat::Day{2026, 3, 2});
    Registration reg;
    reg.momentLocal = MakeDateTime(2026, 3, 2, 10, 0);
    const auto ticket = BuildRegisteredTicket(r, in, s, reg);
    EXPECT_EQ(ticket.itemsList[0].commodity.taxesList[0].sum.bills, 40u);  // 290 x 16 / 116

    const TicketFacts f = FactsFromTicket(ticket);
    ASSERT_EQ(f.taxes.size(), 3u);
    EXPECT_EQ(f.taxes[0].turnover, 290 * T) << "after the position's discount";
    EXPECT_EQ(f.taxes[1].turnover, 210 * T);
    EXPECT_EQ(f.taxes[2].turnover, 116 * T) << "after the position's markup";

    // Every report kind lists the rates in ascending order. The 16 % rows add up to a turnover of
    // 290 + 116 = 406 and a tax of 40 + 16 = 56, which leaves 350 without tax.
    for (const int kind : {kReportX, kReportZ, kReportSections}) {
        ReportFrame frame;
        frame.reportType = kind;
        const auto report = BuildZXReport(CollectShiftStats({f}, {}), frame);
        ASSERT_EQ(report.taxesList.size(), 2u) << kind;
        EXPECT_EQ(report.taxesList[0].percent, 5000u);
        EXPECT_EQ(report.taxesList[1].percent, 16000u);
        const auto& sixteen = report.taxesList[1].operationsList.at(0);
        EXPECT_EQ(sixteen.turnover.bills, 406u);
        EXPECT_EQ(sixteen.sum.bills, 56u);
        EXPECT_EQ(sixteen.turnover_without_tax.bills, 350u);
    }
}

// 1e300 cannot be held as Units, so the conversion throws SimError rather than overflowing.
TEST(RegisteredTicket, AmountsNoTillCanHoldAreRefused) {
    TSimpleTicketRequest r = MixedSale();
    r.items[0].commodity.sum = 1e300;
    EXPECT_THROW(ToTicketInput(r), SimError);
}

// A return's negative revenue is given as a magnitude with is_negative set. The operators report
// labels its section rows as "[code] name". The sections report uses the bare section code. Four
// non-nullable sums yield four entries in both the current and the shift-start lists.
TEST(ZXReportBody, CarriesEveryListAndTheRevenueSign) {
    const Units T = 10000;
    TicketFacts ret;
    ret.operation = kSellReturn;
    ret.operatorCode = 2;
    ret.operatorName = "Сәрсенова";
    ret.positions = ret.total = 100 * T;
    ret.sections = {{"2", 100 * T}};
    ret.payments = {{kCash, 100 * T}};
    const ShiftStats st = CollectShiftStats({ret}, {});

    ReportFrame frame;
    frame.reportType = kReportOperators;
    frame.momentLocal = MakeDateTime(2024, 5, 17, 18, 0);
    frame.shiftNumber = 4;
    frame.revenue = -100 * T;
    frame.nonNullable = {0, 0, 0, 100 * T};
    const auto r = BuildZXReport(st, frame);
    ASSERT_EQ(r.sectionsList.size(), 1u);
    EXPECT_EQ(r.sectionsList[0].section_code, "[2] Сәрсенова");
    EXPECT_EQ(r.revenue.sum.bills, 100u);
    EXPECT_TRUE(r.revenue.is_negative);
    EXPECT_EQ(r.non_nullable_sumsList.size(), 4u);
    EXPECT_EQ(r.start_shift_non_nullable_sumsList.size(), 4u);
    EXPECT_EQ(r.non_nullable_sumsList[3].sum.bills, 100u);
    EXPECT_EQ(r.ticket_operationsList.size(), 4u);
    EXPECT_EQ(r.money_placementsList.size(), 2u);
    EXPECT_EQ(r.close_shift_time.date.year, 0u);  // an X-type report leaves the close empty
    EXPECT_EQ(r.checksum.size(), 16u);

    frame.reportType = kReportSections;
    EXPECT_EQ(BuildZXReport(st, frame).sectionsList[0].section_code, "2");
}

// The vendor id starts with the given prefix and gives back the manufacture moment to the
// millisecond (250 ms here).
TEST(Registration, VendorIdEncodesTheManufactureMoment) {
    const DateTime made = MakeDateTime(2024, 3, 1, 10, 0, 0, 250);
    const std::string id = MakeVendorId("TLYNO", made);
    EXPECT_EQ(id.substr(0, 5), "TLYNO");
    EXPECT_EQ(ManufactureDateFromVendorId(id), made);
}

// Fiscal signs differ for different numbers and are 10 characters long. In the check URL, the sum
// 86014 is written as 860.14, so it is in hundredths, and the moment is written as a compact local
// stamp.
TEST(Registration, FiscalSignsAndCheckUrl) {
    EXPECT_NE(FiscalSign(1, 11545), FiscalSign(2, 11545));
    EXPECT_EQ(FiscalSign(1, 11545).size(), 10u);
    const std::string url = CheckUrl("https://check.north.ofd-demo.test/t", "0123456789",
                                     "000610011545", 86014, MakeDateTime(2024, 5, 17, 9, 30, 15));
    EXPECT_EQ(url,
              "https://check.north.ofd-demo.test/t?i=0123456789&f=000610011545&s=860.14"
              "&t=20240517T093015");
}

}  // namespace
}  // namespace tellary::sim
