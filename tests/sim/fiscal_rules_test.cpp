// The fiscal rules of the simulated core as tables: totals, refusals, drawer effects and the
// shift statistics a day of tickets adds up to.

#include "sim/fiscal_rules.h"

#include <gtest/gtest.h>

#include "sim/sim_error.h"

namespace tellary::sim {
namespace {

// Amounts are integer Units at 10000 per tenge, so one tiyn is 100 units.
constexpr Units T = 10000;  // one tenge
// The day of the tables that do not depend on it: the last year of 12 %.
constexpr vat::Day k2025{2025, 6, 2};

// A quantity of 1 and a price equal to the sum keep the quantity-times-price check satisfied for
// any sum.
Position Goods(Units sum, Units discount = 0, Units markup = 0) {
    Position p;
    p.name = "Нан";
    p.section = "1";
    p.unit = "796";
    p.quantity = 1;
    p.price = sum;
    p.sum = sum;
    p.discount = discount;
    p.markup = markup;
    return p;
}

// clientTotal is set from ComputeTotal itself, because a client total differing from the computed
// one by even one unit is refused with 2.
TicketInput Sale(std::vector<Position> positions, std::vector<PaymentLine> payments) {
    TicketInput t;
    t.operation = kSell;
    t.positions = std::move(positions);
    t.payments = std::move(payments);
    t.clientTotal = ComputeTotal(t);
    return t;
}

// This helper turns SettleTicket's outcome into one number: the SimError's code, 2 on
// money::Overflow, or 0 when the ticket settles. It defaults to an empty drawer on the 2025 day.
int RefusalCode(const TicketInput& t, Units cash = 0, vat::Day day = k2025) {
    try {
        SettleTicket(t, cash, day);
    } catch (const SimError& e) {
        return e.code();
    } catch (const money::Overflow&) {
        return 2;  // what the service answers for an amount past the range
    }
    return 0;
}

int PlacementRefusalCode(int operation, Units sum, Units cash) {
    try {
        SettlePlacement(operation, sum, cash);
    } catch (const SimError& e) {
        return e.code();
    } catch (const money::Overflow&) {
        return 2;  // what the service answers for an amount past the range
    }
    return 0;
}

// The total is each position's sum less its discount plus its markup, followed by the ticket's own
// modifiers. For example, 300 + 20 markup + 10 ticket markup gives 330. The three positions 3333 +
// 3333 + 3334 give exactly 10000 units, with no rounding per position.
TEST(FiscalTotals, RecomputesFromPositionsAndModifiers) {
    struct Case {
        const char* what;
        std::vector<Position> positions;
        Units discount, markup, expected;
    } cases[] = {
        {"one position", {Goods(300 * T)}, 0, 0, 300 * T},
        {"position discount", {Goods(300 * T, 50 * T)}, 0, 0, 250 * T},
        {"position markup and ticket markup", {Goods(300 * T, 0, 20 * T)}, 0, 10 * T, 330 * T},
        {"position discount and ticket markup", {Goods(300 * T, 50 * T)}, 0, 10 * T, 260 * T},
        {"fractions of a tiyn are kept", {Goods(3333), Goods(3333), Goods(3334)}, 0, 0, 10000},
    };
    for (const Case& c : cases) {
        TicketInput t;
        t.positions = c.positions;
        t.discount = c.discount;
        t.markup = c.markup;
        EXPECT_EQ(ComputeTotal(t), c.expected) << c.what;
    }
    // A ticket discount of 150 on 100 takes the total to 0 rather than below zero.
    TicketInput over;
    over.positions = {Goods(100 * T)};
    over.discount = 150 * T;
    EXPECT_EQ(ComputeTotal(over), 0);
}

TEST(FiscalTotals, IncludedVatIsRateOverHundredPlusRateHalfEven) {
    // The formula is sum * rate / (100 + rate), rounded half-even to a unit. For example, 300 * 12
    // / 112 = 32.1428571 tenge, which becomes 321429 units, and 112 at 12 % gives exactly 12
    // tenge.
    EXPECT_EQ(IncludedVat(300 * T, 12), 321429);  // 32.1428571... -> 32.1429
    EXPECT_EQ(IncludedVat(112 * T, 12), 12 * T);
    EXPECT_EQ(IncludedVat(116 * T, 16), 16 * T);
    EXPECT_EQ(IncludedVat(300 * T, 16), 413793);  // 41.3793103...
    EXPECT_EQ(IncludedVat(300 * T, 10), 272727);
    EXPECT_EQ(IncludedVat(300 * T, 5), 142857);
    EXPECT_EQ(IncludedVat(300 * T, 0), 0);
}

// The rates a ticket may carry by the core's day and the operation: those in force on the day,
// and on a return also those of earlier days (the rate of the sale it returns). Anything else
// is refused with the error table's "taxation_type_is_incorrect".
TEST(FiscalVatRates, AcceptedByTheDayAndTheOperation) {
    constexpr vat::Day kLastOf2025{2025, 12, 31}, kFirstOf2026{2026, 1, 1},
        kLastOf2026{2026, 12, 31}, kFirstOf2027{2027, 1, 1};
    struct Case {
        vat::Day day;
        double percent;
        // The loop indexes this array by the operation value from kBuy to kSellReturn. In the
        // rows, 2025 accepts 12 and 0. In 2026, 16, 10 and 5 are accepted, and 12 only on returns.
        // From 2027, 5 is accepted only on returns while 16, 10 and 0 stay. 14 and 16.5 are never
        // accepted.
        bool accepted[4];  // buy, buy return, sell, sell return
    } const cases[] = {
        {kLastOf2025, 12, {true, true, true, true}},
        {kLastOf2025, 16, {false, false, false, false}},
        {kLastOf2025, 10, {false, false, false, false}},
        {kLastOf2025, 5, {false, false, false, false}},
        {kLastOf2025, 0, {true, true, true, true}},
        {kFirstOf2026, 16, {true, true, true, true}},
        {kFirstOf2026, 10, {true, true, true, true}},
        {kFirstOf2026, 5, {true, true, true, true}},
        {kFirstOf2026, 12, {false, true, false, true}},
        {kLastOf2026, 5, {true, true, true, true}},
        {kLastOf2026, 12, {false, true, false, true}},
        {kFirstOf2027, 5, {false, true, false, true}},
        {kFirstOf2027, 12, {false, true, false, true}},
        {kFirstOf2027, 16, {true, true, true, true}},
        {kFirstOf2027, 10, {true, true, true, true}},
        {kFirstOf2027, 0, {true, true, true, true}},
        {kFirstOf2027, 14, {false, false, false, false}},
        {kFirstOf2027, 16.5, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (int operation = kBuy; operation <= kSellReturn; ++operation) {
            SCOPED_TRACE(testing::Message() << c.day.year << "-" << c.day.month << "-" << c.day.day
                                            << " " << c.percent << "% operation " << operation);
            TicketInput t = Sale({Goods(116 * T)}, {{kCard, 116 * T}});
            t.operation = operation;
            const int expected = c.accepted[operation] ? 0 : code::kTaxationIncorrect;
            // Each rate is tried once on the position and once on the ticket's own taxes, and both
            // must give the same verdict.
            t.positions[0].taxes = {{kVatTaxationType, c.percent}};
            EXPECT_EQ(RefusalCode(t, 200 * T, c.day), expected) << "on a position";
            t.positions[0].taxes.clear();
            t.taxes = {{kVatTaxationType, c.percent}};
            EXPECT_EQ(RefusalCode(t, 200 * T, c.day), expected) << "on the ticket";
        }
    }
}

// Every row breaks one field of a sale of 100 paid with 100 in cash; the check just before the
// loop shows the unbroken sale passes.
TEST(FiscalRefusals, EachFaultHasItsCode) {
    auto sale = [] { return Sale({Goods(100 * T)}, {{kCash, 100 * T}}); };
    struct Case {
        const char* what;
        void (*spoil)(TicketInput&);
        int code;
    } cases[] = {
        {"no items", [](TicketInput& t) { t.positions.clear(); }, 45},
        {"discount line as an item", [](TicketInput& t) { t.positions[0].itemType = 5; }, 50},
        {"empty name", [](TicketInput& t) { t.positions[0].name = "  "; }, 46},
        {"empty unit", [](TicketInput& t) { t.positions[0].unit.clear(); }, 81},
        {"empty section", [](TicketInput& t) { t.positions[0].section.clear(); }, 82},
        {"zero quantity", [](TicketInput& t) { t.positions[0].quantity = 0; }, 47},
        {"negative quantity", [](TicketInput& t) { t.positions[0].quantity = -1; }, 47},
        {"negative discount", [](TicketInput& t) { t.positions[0].discount = -1; }, 63},
        {"negative markup", [](TicketInput& t) { t.positions[0].markup = -1; }, 64},
        {"discount and markup on one position",
         [](TicketInput& t) {
             t.positions[0].discount = 1;
             t.positions[0].markup = 1;
         },
         65},
        {"discount above its position", [](TicketInput& t) { t.positions[0].discount = 101 * T; },
         59},
        {"taxation type not 101",
         [](TicketInput& t) {
             t.positions[0].taxes = {{100, 12}};
         },
         60},
        {"VAT of 10 percent",
         [](TicketInput& t) {
             t.taxes = {{101, 10}};
         },
         60},
        {"negative ticket discount", [](TicketInput& t) { t.discount = -T; }, 63},
        {"client total differs by 1/10000", [](TicketInput& t) { t.clientTotal += 1; }, 2},
        {"card above the total",
         [](TicketInput& t) {
             // Change can come only from cash. A card payment above the total is therefore 55,
             // whereas cash below the total is 57.
             t.payments = {{kCard, 101 * T}};
         },
         55},
        {"card and mobile above the total",
         [](TicketInput& t) {
             t.payments = {{kCard, 60 * T}, {kMobile, 41 * T}};
         },
         55},
        {"paid below the total",
         [](TicketInput& t) {
             t.payments = {{kCash, 99 * T}};
         },
         57},
        {"negative payment",
         [](TicketInput& t) {
             t.payments = {{kCash, -T}};
         },
         56},
        {"unknown operation", [](TicketInput& t) { t.operation = 4; }, 2},
    };
    EXPECT_EQ(RefusalCode(sale()), 0);
    for (const Case& c : cases) {
        TicketInput t = sale();
        c.spoil(t);
        EXPECT_EQ(RefusalCode(t), c.code) << c.what;
    }
}

TEST(FiscalRefusals, PositionSumIsQuantityTimesPriceWithinOneUnit) {
    // These rows set the tolerance between sum and quantity * price: one unit off passes, two
    // fail. With 1.5 units exact, a sum of 2 passes but 3 does not. The last row's 3e16 units is
    // above 2^53, past which a double cannot hold every integer exactly.
    struct Case {
        double quantity;
        Units price, sum;
        bool accepted;
    } cases[] = {
        {2, 150 * T, 300 * T, true},
        {2, 150 * T, 300 * T + 1, true},
        {2, 150 * T, 300 * T - 1, true},
        {2, 150 * T, 300 * T + 2, false},
        {2, 150 * T, 300 * T - 2, false},
        {2, 150 * T, 150 * T, false},
        {0.35, 4200 * T, 1470 * T, true},
        {0.001, 12345, 12, true},  // 12.345 units
        {1.5, 1, 2, true},         // 1.5 units, the tie rounded to even
        {1.5, 1, 3, false},
        {0.7, 99'999'999'999'999, 69'999'999'999'999, true},
        {0.7, 99'999'999'999'999, 69'999'999'999'999 + 2, false},
        {3, 10'000'000'000'000'000, 30'000'000'000'000'000, true},
    };
    for (const Case& c : cases) {
        Position p = Goods(c.sum);
        p.quantity = c.quantity;
        p.price = c.price;
        const TicketInput t = Sale({p}, {{kCard, c.sum}});
        EXPECT_EQ(RefusalCode(t), c.accepted ? 0 : 2)
            << c.quantity << " x " << c.price << " = " << c.sum;
    }
}

TEST(FiscalRefusals, SumsPastTheRangeAreRefusedWithCodeTwo) {
    constexpr Units kLargest = 1'000'000'000'000 * T;  // the largest amount the wire may carry
    TicketInput lines;                                 // Sale() would add the total up itself
    // kLargest is 1e16 units, so 922 positions come to 9.22e18 units, still below INT64_MAX (about
    // 9.223e18), while 923 exceed it. The 923 payments use the same arithmetic.
    lines.positions.assign(923, Goods(kLargest));
    lines.payments = {{kCash, kLargest}};
    EXPECT_EQ(RefusalCode(lines), 2);

    TicketInput payments = Sale({Goods(100 * T)}, std::vector<PaymentLine>(923, {kCash, kLargest}));
    EXPECT_EQ(RefusalCode(payments), 2);

    const TicketInput sale = Sale({Goods(100 * T)}, {{kCash, 100 * T}});
    // A cash sale of 100 tenge on this drawer overflows by exactly one unit, while one unit less
    // fits exactly at INT64_MAX.
    EXPECT_EQ(RefusalCode(sale, INT64_MAX - 100 * T + 1), 2);  // the drawer
    EXPECT_EQ(RefusalCode(sale, INT64_MAX - 100 * T), 0);
    // The same boundary applies to a deposit: 2 tenge onto INT64_MAX - T overflows, and 1 tenge
    // fits exactly.
    EXPECT_EQ(PlacementRefusalCode(kDeposit, 2 * T, INT64_MAX - T), 2);
    EXPECT_EQ(PlacementRefusalCode(kDeposit, T, INT64_MAX - T), 0);
}

// The drawer moves by the cash paid less the change. A sale with 100 cash and 250 card against 300
// gives change 50 and adds only 50 to the drawer. Buys and sale returns take cash out, buy returns
// bring it in, and a sale return larger than the drawer is refused with 58. A card return leaves
// the drawer alone but still lowers revenue.
TEST(FiscalSettlement, ChangeComesFromCashAndDrawerFollowsTheOperation) {
    struct Case {
        const char* what;
        int operation;
        std::vector<PaymentLine> payments;
        Units cashInDrawer;
        Units change, drawerDelta, revenueDelta;
        int code;
    } cases[] = {
        {"sale, cash with change", kSell, {{kCash, 500 * T}}, 0, 200 * T, 300 * T, 300 * T, 0},
        {"sale, card and cash",
         kSell,
         {{kCash, 100 * T}, {kCard, 250 * T}},
         0,
         50 * T,
         50 * T,
         300 * T,
         0},
        {"sale, mobile only", kSell, {{kMobile, 300 * T}}, 0, 0, 0, 300 * T, 0},
        {"buy return brings cash in", kBuyReturn, {{kCash, 300 * T}}, 0, 0, 300 * T, 300 * T, 0},
        {"buy pays cash out", kBuy, {{kCash, 300 * T}}, 1000 * T, 0, -300 * T, -300 * T, 0},
        {"sale return pays cash out",
         kSellReturn,
         {{kCash, 300 * T}},
         300 * T,
         0,
         -300 * T,
         -300 * T,
         0},
        {"sale return above the drawer", kSellReturn, {{kCash, 300 * T}}, 299 * T, 0, 0, 0, 58},
        {"sale return by card needs no cash",
         kSellReturn,
         {{kCard, 300 * T}},
         0,
         0,
         0,
         -300 * T,
         0},
    };
    for (const Case& c : cases) {
        TicketInput t = Sale({Goods(300 * T)}, c.payments);
        t.operation = c.operation;
        if (c.code != 0) {
            EXPECT_EQ(RefusalCode(t, c.cashInDrawer), c.code) << c.what;
            continue;
        }
        const Settlement s = SettleTicket(t, c.cashInDrawer, k2025);
        EXPECT_EQ(s.total, 300 * T) << c.what;
        EXPECT_EQ(s.change, c.change) << c.what;
        EXPECT_EQ(s.drawerDelta, c.drawerDelta) << c.what;
        EXPECT_EQ(s.revenueDelta, c.revenueDelta) << c.what;
    }
}

TEST(FiscalPlacements, DepositsAndWithdrawalsAgainstTheDrawer) {
    struct Case {
        int operation;
        Units sum, cash, delta;
        int code;
    } cases[] = {
        {kDeposit, 100 * T, 0, 100 * T, 0},
        {kWithdrawal, 100 * T, 100 * T, -100 * T, 0},
        {kWithdrawal, 101 * T, 100 * T, 0, 58},
        {kDeposit, 0, 0, 0, 51},
        {kDeposit, -T, 0, 0, 53},
        {kWithdrawal, -T, 100 * T, 0, 53},
    };
    for (const Case& c : cases) {
        // On a refused row SettlePlacement throws before either check, so only the code is
        // compared. The rows show a withdrawal above the drawer gives 58, a zero sum 51, and a
        // negative sum 53 for either direction.
        try {
            EXPECT_EQ(SettlePlacement(c.operation, c.sum, c.cash), c.delta);
            EXPECT_EQ(c.code, 0);
        } catch (const SimError& e) {
            EXPECT_EQ(e.code(), c.code) << c.operation << " " << c.sum;
        }
    }
}

TEST(FiscalShift, ADayOlderThan24HoursMustBeClosed) {
    // With the shift open and a start at 0, exactly kMaxShiftMs passes and one millisecond more
    // throws. A closed shift is never too old.
    EXPECT_NO_THROW(CheckShiftAge(true, 0, kMaxShiftMs));
    EXPECT_THROW(CheckShiftAge(true, 0, kMaxShiftMs + 1), SimError);
    EXPECT_NO_THROW(CheckShiftAge(false, 0, 10 * kMaxShiftMs));
}

TEST(FiscalShift, StatisticsAddUpADay) {
    // Two sales of 300 gross each are counted as operations of 600, and their results of 250 + 310
    // as 560. The second sale drops its taxes, so only the first sale's 267857 is counted under
    // rate key 12000. Only the card sale is offline, and only the cash sale gives change.
    TicketFacts sale;
    sale.operation = kSell;
    sale.operatorCode = 3;
    sale.operatorName = "Ким";
    sale.positions = 300 * T;
    sale.discounts = 50 * T;
    sale.total = 250 * T;
    sale.change = 50 * T;
    sale.sections = {{"1", 100 * T}, {"2", 150 * T}, {"1", 50 * T}};
    sale.payments = {{kCash, 300 * T}};
    sale.taxes = {{12000, 250 * T, 267857}};

    TicketFacts cardSale = sale;
    cardSale.discounts = 0;
    cardSale.markups = 10 * T;
    cardSale.total = 310 * T;
    cardSale.change = 0;
    cardSale.offline = true;
    cardSale.payments = {{kCard, 310 * T}};
    cardSale.taxes = {};

    TicketFacts ret;
    ret.operation = kSellReturn;
    ret.operatorCode = 2;
    ret.operatorName = "Сәрсенова";
    ret.positions = ret.total = 100 * T;
    ret.sections = {{"2", 100 * T}};
    ret.payments = {{kCash, 100 * T}};

    const ShiftStats st = CollectShiftStats(
        {sale, cardSale, ret}, {{kDeposit, 1000 * T, false}, {kWithdrawal, 200 * T, false}});

    EXPECT_EQ(st.operations[kSell], (CountSum{2, 600 * T}));
    EXPECT_EQ(st.results[kSell], (CountSum{2, 560 * T}));
    EXPECT_EQ(st.results[kSellReturn], (CountSum{1, 100 * T}));
    EXPECT_EQ(st.discounts[kSell], (CountSum{1, 50 * T}));
    EXPECT_EQ(st.markups[kSell], (CountSum{1, 10 * T}));
    // A ticket counts once per section however many of its positions are there.
    EXPECT_EQ(st.sections.at("1")[kSell], (CountSum{2, 300 * T}));
    EXPECT_EQ(st.sections.at("2")[kSellReturn], (CountSum{1, 100 * T}));
    EXPECT_EQ(st.operators.at("[3] Ким")[kSell], (CountSum{2, 560 * T}));
    EXPECT_EQ(st.operators.at("[2] Сәрсенова")[kSellReturn], (CountSum{1, 100 * T}));
    EXPECT_EQ(st.taxes.at(12000)[kSell].sum, 267857);
    EXPECT_EQ(st.tickets[kSell].count, 2u);
    EXPECT_EQ(st.tickets[kSell].offlineCount, 1u);
    EXPECT_EQ(st.tickets[kSell].change, 50 * T);
    EXPECT_EQ(st.tickets[kSell].payments.at(kCash), (CountSum{1, 300 * T}));
    EXPECT_EQ(st.tickets[kSell].payments.at(kCard), (CountSum{1, 310 * T}));
    EXPECT_EQ(st.placements[kDeposit], (CountSum{1, 1000 * T}));
    EXPECT_EQ(st.placements[kWithdrawal], (CountSum{1, 200 * T}));
}

TEST(FiscalMoney, UnitsToTiynRoundHalfEven) {
    // Each tiyn is 100 units, and ties round to even: 12.5 becomes 12, 37.5 becomes 38, and 33.33
    // becomes 33.
    EXPECT_EQ(UnitsToTiyn(1250), 12);  // 0.125 tenge
    EXPECT_EQ(UnitsToTiyn(3750), 38);
    EXPECT_EQ(UnitsToTiyn(3333), 33);
}

}  // namespace
}  // namespace tellary::sim
