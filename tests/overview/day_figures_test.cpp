// The day's figures counted from a journal: which receipts count (today's registered sales and
// returns, not purchases, reports, pending entries or yesterday), and how the money splits by
// payment type once the change went back.

#include "overview/day_figures.h"

#include <gtest/gtest.h>

#include "fiscal/simple_ticket.h"
#include "store/journal.h"
#include "store/store_fixture.h"

namespace tellary {
namespace {

constexpr std::int64_t T = 10'000;  // units in a tenge

const DateTime kDay = MakeDateTime(2026, 12, 14);

store::JournalEntry Receipt(store::TicketOperation operation, std::int64_t tenge,
                            std::vector<TSimplePayment> payments, DateTime moment,
                            std::int64_t kkmId = 1) {
    static int number = 0;
    store::JournalEntry e;
    e.kind = store::DocumentKind::Receipt;
    e.kkmId = kkmId;
    e.kkmOfdId = 100 + kkmId;
    e.kkmName = "Касса";
    e.shiftNumber = 1;
    e.documentNumber = ++number;
    e.dateTime = moment;
    e.totalUnits = tenge * T;
    e.operation = operation;
    TSimpleTicketRequest request;
    request.payments = std::move(payments);
    e.request = request.AsJSON();
    e.reply = "{}";
    return e;
}

DateTime At(int hour, int minute = 0) {
    return DateTime{kDay.ms + (hour * 60LL + minute) * 60'000};
}

class DayFiguresTest : public test::StoreFixture {};

TEST_F(DayFiguresTest, countsTodaysSalesAndReturnsWithTheSplitByPayment) {
    using enum store::TicketOperation;
    constexpr auto PAYMENT_CASH = TPaymentTypeEnum::PAYMENT_CASH;
    constexpr auto PAYMENT_CARD = TPaymentTypeEnum::PAYMENT_CARD;
    constexpr auto PAYMENT_MOBILE = TPaymentTypeEnum::PAYMENT_MOBILE;
    store::Journal journal(db());
    // 1200 due: 1000 cash handed over with 300 change back, 500 by card.
    journal.Store(Receipt(Sale, 1200, {{PAYMENT_CASH, 1000}, {PAYMENT_CARD, 500}}, At(9, 15)));
    journal.Store(Receipt(Sale, 300, {{PAYMENT_MOBILE, 300}}, At(12)));
    journal.Store(Receipt(Sale, 101, {{PAYMENT_CASH, 101}}, At(23, 59), /*kkmId=*/2));
    journal.Store(Receipt(SaleReturn, 200, {{PAYMENT_CASH, 200}}, At(15)));
    // Not the day's sales: a purchase, yesterday's and tomorrow's sales, a report, a sale still
    // pending.
    journal.Store(Receipt(Purchase, 5000, {{PAYMENT_CASH, 5000}}, At(10)));
    journal.Store(Receipt(Sale, 7000, {{PAYMENT_CASH, 7000}}, DateTime{kDay.ms - 1}));
    journal.Store(Receipt(Sale, 7000, {{PAYMENT_CASH, 7000}}, DateTime{kDay.ms + 86'400'000}));
    store::JournalEntry report = Receipt(None, 0, {}, At(11));
    report.kind = store::DocumentKind::XReport;
    journal.Store(report);
    journal.StorePending(Receipt(Sale, 900, {{PAYMENT_CASH, 900}}, At(16)), {"owner", "check"});

    const DateTime to{kDay.ms + 86'400'000};
    const TDayFigures day = CountDay(journal.Receipts(kDay, to, std::nullopt));
    EXPECT_EQ(day.sales, 3);
    EXPECT_EQ(day.returns, 1);
    EXPECT_EQ(day.salesSum, money::Units(1601 * T));
    EXPECT_EQ(day.returnsSum, money::Units(200 * T));
    // 1601 / 3 = 533.666..., to the tenth of a tiyn's hundredth, half to even.
    EXPECT_EQ(day.averageSale, money::Units(5'336'667));
    EXPECT_EQ(day.byPayment[0], money::Units((700 + 101 - 200) * T))
        << "cash less change and return";
    EXPECT_EQ(day.byPayment[1], money::Units(500 * T));
    EXPECT_EQ(day.byPayment[4], money::Units(300 * T));
    EXPECT_EQ(day.unreadable, 0);

    // A cashier's day: the cash boxes bound to them only; none bound, nothing.
    const TDayFigures second = CountDay(journal.Receipts(kDay, to, std::vector<std::int64_t>{2}));
    EXPECT_EQ(second.sales, 1);
    EXPECT_EQ(second.salesSum, money::Units(101 * T));
    EXPECT_EQ(CountDay(journal.Receipts(kDay, to, std::vector<std::int64_t>{})).sales, 0);
}

TEST_F(DayFiguresTest, aReceiptWhoseRequestCannotBeReadCountsButLeavesTheSplit) {
    store::Journal journal(db());
    store::JournalEntry e = Receipt(store::TicketOperation::Sale, 100, {}, At(10));
    e.request = "not json";
    journal.Store(e);
    const TDayFigures day = CountDay(journal.Receipts(kDay, At(24), std::nullopt));
    EXPECT_EQ(day.sales, 1);
    EXPECT_EQ(day.salesSum, money::Units(100 * T));
    EXPECT_EQ(day.unreadable, 1);
    EXPECT_EQ(day.byPayment[0], money::Units(0));
    EXPECT_EQ(CountDay({}).averageSale, money::Units(0)) << "no sales, no average";
}

}  // namespace
}  // namespace tellary
