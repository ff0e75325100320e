// The data half of the document module: rows, amount lines and variables of each document,
// and how the real templates lay them out (without painting).

#include "documents/model/report_tables.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/documents/document_fixtures.h"

namespace tellary {
namespace {

using namespace proto;
using common::TMoney;
using common::TOperationTypeEnum;
using common::TPaymentTypeEnum;
using report::TMoneyPlacementEnum;
using report::TReportTypeEnum;
using ticket::TItemTypeEnum;
using namespace tellary::fixtures;

using Ticket = fixtures::TicketFixture;

// One record of the ticket's amounts table in the form the tests compare. The defaulted equality
// checks all three fields, so a wrong label, a wrong formatted value or a wrong bold flag each
// fail the comparison.
struct AmountLine {
    std::string name;
    std::string sValue;
    bool semiBold;
    bool operator==(const AmountLine&) const = default;
};

// Lets GoogleTest print each line of a mismatching vector readably, marking the bold ones, instead
// of dumping raw bytes.
std::ostream& operator<<(std::ostream& os, const AmountLine& a) {
    return os << a.name << " = " << a.sValue << (a.semiBold ? " (semibold)" : "");
}

// Copies mtTicketAmounts record by record in table order. Order therefore matters when the vectors
// are compared, and an empty table gives an empty vector.
std::vector<AmountLine> AmountLines(const TdmReportData& dm) {
    std::vector<AmountLine> lines;
    const auto& t = dm.mtTicketAmounts;
    for (std::size_t r = 0; r < t.RecordCount(); ++r)
        lines.push_back(
            {t.AsString(r, "name"), t.AsString(r, "sValue"), t.AsBoolean(r, "isSemiBoldText")});
    return lines;
}

// Only commodities become rows, so seven items give three records. Each modifier adds to the
// commodity before it: the discount of 50 goes to Нан and the markup of 30.05 to Сүт. Quantity is
// in thousandths (2000 becomes 2, 1500 becomes 1.5). The second Money argument is hundredths
// (Money(48, 21) is 48.21). A measure of "796" prints "Дана/шт", while "nope" prints only "/".
TEST(TicketTables, CommodityRowsCarryTheirOwnModifiersAndVat) {
    Ticket tk;
    tk.t.itemsList = {
        Commodity("Нан", 2000, Money(250), Money(500), "796", 12000, Money(48, 21)),
        Modifier(TItemTypeEnum::ITEM_TYPE_DISCOUNT, Money(50)),
        Commodity("Сүт", 1500, Money(480, 50), Money(720, 75), "nope"),
        Modifier(TItemTypeEnum::ITEM_TYPE_MARKUP, Money(30, 5)),
        Commodity("Қант", 1000, Money(100), Money(100), "796", 12500, Money(11, 11)),
        Modifier(TItemTypeEnum::ITEM_TYPE_STORNO_DISCOUNT, Money(99)),  // adds nothing
        Modifier(TItemTypeEnum{7}, Money(98)),  // a newer core's type: adds nothing either
    };
    TdmReportData dm;
    tk.Fill(dm);
    const auto& m = dm.mtTicket;
    // ASSERT rather than EXPECT, so the loop below never reads past the table when the row count
    // is wrong.
    ASSERT_EQ(m.RecordCount(), 3u);
    // The expected values of one record. A commodity built without tax arguments (Сүт) expects the
    // no-VAT label and a tax sum of 0.
    struct Row {
        std::int64_t num;
        const char* name;
        double quantity, price, sum;
        const char* measure;
        const char* taxType;
        double taxSum, discount, markup;
    } const expected[] = {
        {1, "Нан", 2, 250, 500, "Дана/шт", "ҚҚС/НДС 12%", 48.21, 50, 0},
        {2, "Сүт", 1.5, 480.5, 720.75, "/", "ҚҚС-сыз/Без НДС", 0, 0, 30.05},
        {3, "Қант", 1, 100, 100, "Дана/шт", "ҚҚС/НДС 12.5%", 11.11, 0, 0},
    };
    for (std::size_t r = 0; r < 3; ++r) {
        const Row& e = expected[r];
        // Names the commodity in any failure message, so a wrong value points at its row.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(m.AsInteger(r, "num"), e.num);
        EXPECT_EQ(m.AsString(r, "name"), e.name);
        // Floating compare within a few ULPs, because sums such as 720.75 come back as doubles.
        EXPECT_DOUBLE_EQ(m.AsFloat(r, "quantity"), e.quantity);
        EXPECT_DOUBLE_EQ(m.AsFloat(r, "price"), e.price);
        EXPECT_DOUBLE_EQ(m.AsFloat(r, "sum"), e.sum);
        EXPECT_EQ(m.AsString(r, "measure"), e.measure);
        EXPECT_EQ(m.AsString(r, "taxation_type"), e.taxType);
        EXPECT_DOUBLE_EQ(m.AsFloat(r, "taxation_sum"), e.taxSum);
        EXPECT_DOUBLE_EQ(m.AsFloat(r, "discount_sum"), e.discount);
        EXPECT_DOUBLE_EQ(m.AsFloat(r, "markup_sum"), e.markup);
    }
}

// The total of 1500 comes from the fixture's defaults in every case and is the only bold line. The
// cash line shows the amount taken, not the cash payment: 2000 against a payment of 1500, and 1000
// against 700. Credit and payment type 5 produce no line. Discount and markup come before the
// total, and the VAT line comes after it.
TEST(TicketTables, AmountLines) {
    const std::string total = "Барлығы/Итого", cash = "Қолма-қол ақшамен/Наличными",
                      change = "Қайтарым/Сдача";
    struct Case {
        const char* what;
        // A generic lambda taking auto& converts to this std::function, so each case can set only
        // the fields it tests.
        std::function<void(ticket::TTicketRequest&)> setUp;
        std::vector<AmountLine> lines;
    };
    const std::vector<Case> cases = {
        {"cash with change",
         [](auto& t) {
             t.amounts.taken = Money(2000);
             t.amounts.change = Money(500);
             t.paymentsList = {Payment(TPaymentTypeEnum::PAYMENT_CASH, Money(1500))};
         },
         {{total, "1500.00 ₸", true}, {cash, "2000.00 ₸", false}, {change, "500.00 ₸", false}}},
        {"no payments list: the cash taken",
         [](auto& t) { t.amounts.taken = Money(1500); },
         {{total, "1500.00 ₸", true}, {cash, "1500.00 ₸", false}}},
        {"card only",
         [](auto& t) { t.paymentsList = {Payment(TPaymentTypeEnum::PAYMENT_CARD, Money(1500))}; },
         {{total, "1500.00 ₸", true}, {"Картамен/Картой", "1500.00 ₸", false}}},
        {"mixed, with ticket discount, markup and VAT, credit and a newer core's type ignored",
         [](auto& t) {
             t.amounts.discount.sum = Money(10);
             t.amounts.markup.sum = Money(5, 50);
             ticket::TTax tax;
             tax.percent = 12000;
             tax.sum = Money(160, 71);
             t.taxesList = {tax};
             t.amounts.taken = Money(1000);
             t.paymentsList = {Payment(TPaymentTypeEnum::PAYMENT_MOBILE, Money(300)),
                               Payment(TPaymentTypeEnum::PAYMENT_CREDIT, Money(1)),
                               Payment(TPaymentTypeEnum{5}, Money(2)),
                               Payment(TPaymentTypeEnum::PAYMENT_CASH, Money(700)),
                               Payment(TPaymentTypeEnum::PAYMENT_CARD, Money(500))};
         },
         {{"Жеңілдік/Скидка", "10.00 ₸", false},
          {"Үстеме/Наценка", "5.50 ₸", false},
          {total, "1500.00 ₸", true},
          {"Оның ішінде ҚҚС 12%/\nВ том числе НДС 12%", "160.71 ₸", false},
          {"Мобильді (QR)/Мобильный (QR)", "300.00 ₸", false},
          {cash, "1000.00 ₸", false},
          {"Картамен/Картой", "500.00 ₸", false}}},
    };
    // A fresh fixture for each case, so one case's setup never leaks into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ticket tk;
        c.setUp(tk.t);
        TdmReportData dm;
        tk.Fill(dm);
        EXPECT_EQ(AmountLines(dm), c.lines);
    }
}

// Each case changes one field of the fixture ticket and reads back one variable. The document
// number is zero-padded to five digits: 7 prints as "00007", while 123456 keeps all six digits.
TEST(TicketTables, Variables) {
    struct Case {
        const char* what;
        std::function<void(ticket::TTicketRequest&)> setUp;
        const char* variable;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"short number padded", [](auto& t) { t.shift_document_number = 7; },
         "shift_document_number", "00007"},
        {"long number kept", [](auto& t) { t.shift_document_number = 123456; },
         "shift_document_number", "123456"},
        {"offline ticket", [](auto& t) { t.offline_ticket_number = 3; }, "s_fiscal",
         "3 (автономды/автономный)"},
        {"online ticket", [](auto& t) { t.printed_document_number_old = "923456781234"; },
         "s_fiscal", "923456781234"},
        {"buy", [](auto& t) { t.operation = TOperationTypeEnum::OPERATION_BUY; }, "operation",
         "Сатып алу/Покупка"},
        {"buy return", [](auto& t) { t.operation = TOperationTypeEnum::OPERATION_BUY_RETURN; },
         "operation", "Сатып алуды қайтару/Возврат покупки"},
        {"sell", [](auto& t) { t.operation = TOperationTypeEnum::OPERATION_SELL; }, "operation",
         "Сатылым/Продажа"},
        {"sell return", [](auto& t) { t.operation = TOperationTypeEnum::OPERATION_SELL_RETURN; },
         "operation", "Сатуды қайтару/Возврат продажи"},
        {"date", [](auto&) {}, "ticket_date_time", "05.09.2024, 14:30"},
        {"zero date", [](auto& t) { t.date_time.date.year = 0; }, "ticket_date_time",
         "30.12.1899, 00:00"},
        {"shift", [](auto& t) { t.fr_shift_number = 12; }, "shift_number", "12"},
        {"operator", [](auto& t) { t.operator_.name = "Айгерим"; }, "operator_name", "Айгерим"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ticket tk;
        c.setUp(tk.t);
        TdmReportData dm;
        tk.Fill(dm);
        EXPECT_EQ(dm.Variable(c.variable), c.expected);
    }
    // This Fill takes a BIN and an advertising text that go straight into variables. The URL,
    // organisation BIN and VAT certificate come from the fixture's data.
    Ticket tk;
    TdmReportData dm;
    tk.Fill(dm, "850101300123", "Жеңілдіктер!");
    EXPECT_EQ(dm.Variable("bin"), "850101300123");
    EXPECT_EQ(dm.Variable("advertisingText"), "Жеңілдіктер!");
    EXPECT_EQ(dm.Variable("printed_ticket"), "https://check.example.kz/t?i=1");
    EXPECT_EQ(dm.Variable("org_bin"), "180340012345");
    EXPECT_EQ(dm.Variable("vat_certificate_series"), "60001");
    EXPECT_EQ(dm.Variable("vat_certificate_number"), "0123456");
}

// Unlike the zero year, a month of 13 makes Fill throw ConversionError rather than print
// something.
TEST(TicketTables, InvalidMessageDateIsRefused) {
    Ticket tk;
    tk.t.date_time.date.month = 13;
    TdmReportData dm;
    EXPECT_THROW(tk.Fill(dm), ConversionError);
}

// The argument is thousandths of a percent, rounded to at most two decimals with trailing zeros
// dropped. 12500 gives 12.5%, 8333 (8.333) gives 8.33%, and 16 (0.016) rounds up to 0.02%.
TEST(TaxPercent, PrintsUpToTwoDecimals) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {12000, "12%"}, {12500, "12.5%"}, {8333, "8.33%"}, {0, "0%"}, {16, "0.02%"}};
    for (const auto& [thousandths, text] : cases) EXPECT_EQ(FormatTaxPercent(thousandths), text);
}

// Consecutive sections with the same code merge into one record, so four sections give three
// records. The first two "1" sections fill record 0 together.
TEST(SectionTables, BlocksFollowConsecutiveCodes) {
    using enum TOperationTypeEnum;
    report::TZXReport r;
    r.sectionsList = {
        Section("1", {{OPERATION_SELL, 30, Money(31200, 25)}}),
        Section("1", {{OPERATION_SELL_RETURN, 1, Money(1220)}, {OPERATION_BUY, 2, Money(10)}}),
        // An operation this program does not know sets nothing.
        Section("2", {{OPERATION_BUY_RETURN, 4, Money(40)}, {TOperationTypeEnum{9}, 8, Money(80)}}),
        Section("1", {{OPERATION_SELL, 5, Money(50)}, {OPERATION_SELL, 6, Money(60)}}),
    };
    TdmReportData dm;
    // An empty second argument, with the report type choosing the title and the label rules.
    dm.FillCustomReport(r, {}, TReportTypeEnum::REPORT_SECTIONS);
    const auto& s = dm.mtSection;
    ASSERT_EQ(s.RecordCount(), 3u);
    EXPECT_EQ(s.AsString(0, "Name"), "1");
    EXPECT_EQ(s.AsInteger(0, "SellCount"), 30);
    EXPECT_DOUBLE_EQ(s.AsFloat(0, "SellSum"), 31200.25);
    EXPECT_EQ(s.AsInteger(0, "SellReturnCount"), 1);
    EXPECT_DOUBLE_EQ(s.AsFloat(0, "SelReturnSum"), 1220);
    EXPECT_EQ(s.AsInteger(0, "BuyCount"), 2);
    // A column that no entry of the block set stays null rather than zero.
    EXPECT_TRUE(s.IsNull(0, "BuyReturnCount"));
    EXPECT_EQ(s.AsString(1, "Name"), "2");
    EXPECT_EQ(s.AsInteger(1, "BuyReturnCount"), 4);
    EXPECT_TRUE(s.IsNull(1, "SellCount"));
    // The same code after another one starts a new block; a later entry of one type wins.
    EXPECT_EQ(s.AsString(2, "Name"), "1");
    // Two SELL entries in one block: the later one's 6 and 60 replace the first.
    EXPECT_EQ(s.AsInteger(2, "SellCount"), 6);
    EXPECT_DOUBLE_EQ(s.AsFloat(2, "SellSum"), 60);
}

// For the cashiers report, each bracketed group at the start of the code becomes "Оператор:". The
// text after those groups is kept, including a later "[a]". A code without brackets, or the same
// code in a sections report, is kept as it is. A section with no entries still makes one record.
TEST(SectionTables, OperatorLabels) {
    const struct {
        TReportTypeEnum type;
        const char* code;
        const char* name;
    } cases[] = {
        {TReportTypeEnum::REPORT_OPERATORS, "[1] Айгерим", "Оператор: Айгерим"},
        {TReportTypeEnum::REPORT_OPERATORS, "[12][3] x [a]", "Оператор:Оператор: x [a]"},
        {TReportTypeEnum::REPORT_OPERATORS, "Ерлан", "Ерлан"},
        {TReportTypeEnum::REPORT_SECTIONS, "[1] Айгерим", "[1] Айгерим"},
    };
    for (const auto& c : cases) {
        report::TZXReport r;
        r.sectionsList = {Section(c.code, {})};
        TdmReportData dm;
        dm.FillCustomReport(r, {}, c.type);
        ASSERT_EQ(dm.mtSection.RecordCount(), 1u);
        EXPECT_EQ(dm.mtSection.AsString(0, "Name"), c.name) << c.code;
    }
}

TEST(SectionTables, ReportTitlesAndDates) {
    report::TZXReport r;
    r.shift_number = 12;
    r.date_time = Moment(2024, 5, 17, 14, 12);
    const struct {
        TReportTypeEnum type;
        const char* title;
    } cases[] = {
        {TReportTypeEnum::REPORT_SECTIONS, "Секциялар бойынша есеп/Отчет по секциям"},
        {TReportTypeEnum::REPORT_OPERATORS, "Кассирлер бойынша есеп/Отчет по кассирам"},
        {TReportTypeEnum::REPORT_Z, "Z-есебі/Z-отчет"},
        {TReportTypeEnum::REPORT_X, "X-есебі/X-отчет"},
    };
    for (const auto& c : cases) {
        TdmReportData dm;
        // Z and X reports go through FillZXReport, with the type second. The other two go through
        // FillCustomReport.
        if (c.type == TReportTypeEnum::REPORT_Z || c.type == TReportTypeEnum::REPORT_X)
            dm.FillZXReport(r, c.type, {});
        else
            dm.FillCustomReport(r, {}, c.type);
        EXPECT_EQ(dm.Variable("report_title"), c.title);
        // Reports print the date without the comma that the ticket's date has.
        EXPECT_EQ(dm.Variable("date_time"), "17.05.2024 14:12");
        EXPECT_EQ(dm.Variable("shift_number"), "12");
    }
    // The same zero-year rule as the ticket, in the report's format.
    r.date_time.date.year = 0;
    TdmReportData dm;
    dm.FillZXReport(r, TReportTypeEnum::REPORT_Z, {});
    EXPECT_EQ(dm.Variable("date_time"), "30.12.1899 00:00");
}

// A report with no running totals leaves both tables empty.
TEST(ShiftTables, RunningTotals) {
    report::TZXReport r;
    TdmReportData empty;
    empty.FillZXReport(r, TReportTypeEnum::REPORT_Z, {});
    EXPECT_EQ(empty.mtStartShift.RecordCount(), 0u);
    EXPECT_EQ(empty.mtEndShift.RecordCount(), 0u);

    report::TNonNullableSum buy, sell;
    buy.operation = TOperationTypeEnum::OPERATION_BUY;
    buy.sum = Money(125000);
    sell.operation = TOperationTypeEnum::OPERATION_SELL;
    sell.sum = Money(2431630, 50);
    // Operation 4 has no label, so its row is skipped: three sums give two start-of-shift rows.
    report::TNonNullableSum newer;  // an operation this program has no label for
    newer.operation = TOperationTypeEnum{4};
    newer.sum = Money(7);
    r.start_shift_non_nullable_sumsList = {buy, newer, sell};
    r.non_nullable_sumsList = {sell};
    TdmReportData dm;
    dm.FillZXReport(r, TReportTypeEnum::REPORT_X, {});
    ASSERT_EQ(dm.mtStartShift.RecordCount(), 2u);
    EXPECT_EQ(dm.mtStartShift.AsString(0, "Name"),
              "Ауысым басындағы қалпына келтірілмейтін сатып алу сомасы/Необнуляемая сумма "
              "покупок на начало смены");
    EXPECT_EQ(dm.mtStartShift.AsString(0, "Value"), "125000.00 ₸");
    // Row 1 is the sell sum, shown with two decimals and the tenge sign.
    EXPECT_EQ(dm.mtStartShift.AsString(1, "Value"), "2431630.50 ₸");
    EXPECT_FALSE(dm.mtStartShift.AsBoolean(1, "isSemiBoldText"));
    // The end-of-shift table comes from non_nullable_sumsList alone and uses the end-of-shift
    // wording.
    ASSERT_EQ(dm.mtEndShift.RecordCount(), 1u);
    EXPECT_EQ(dm.mtEndShift.AsString(0, "Name"),
              "Ауысым соңындағы қалпына келтірілмейтін сатылым сомасы/Необнуляемая сумма "
              "продаж(а) на конец смены");
}

// Both directions use the same template and variables, and only the title changes.
TEST(MoneyPlacementTables, TitleNumberAndSum) {
    report::TMoneyPlacementRequest mp;
    mp.sum = Money(100);
    mp.printed_document_number = 4;
    mp.fr_shift_number = 12;
    mp.operator_.name = "Айгерим";
    mp.datetime = Moment(2024, 5, 17, 10, 15);
    const struct {
        TMoneyPlacementEnum op;
        const char* title;
    } cases[] = {{TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT, "Қолма-қол енгізу/Внесение"},
                 {TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL, "Қолма-қол алу/Изъятие"}};
    for (const auto& c : cases) {
        TdmReportData dm;
        // The returned string is the template's name.
        EXPECT_EQ(dm.FillMoneyPlacementReport(mp, {}, c.op), "rptMoneyPlacement");
        EXPECT_EQ(dm.Variable("report_title"), c.title);
        EXPECT_EQ(dm.Variable("sum"), "100.00 ₸");
        // Here the number prints unpadded as "4", unlike the ticket's five-digit
        // shift_document_number.
        EXPECT_EQ(dm.Variable("shift_document_number"), "4");
        EXPECT_EQ(dm.Variable("date_time"), "17.05.2024 10:15");
    }
}

}  // namespace
}  // namespace tellary
