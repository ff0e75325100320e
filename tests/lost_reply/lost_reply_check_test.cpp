// Whether an operation whose reply was lost was registered, from the cash box's counters read
// before and after: the three outcomes and the cases that must not pass for "registered".

#include "fiscal/lost_reply_check.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

namespace tellary {
namespace {

using Outcome = TLostReplyOutcome;

constexpr std::int64_t kTenge = 10000;  // units per tenge

// A cash box's counters with the drawer and the non-nullable sums (buy, buy return, sell, sell
// return) in tenge.
TCashBoxCounters Box(std::int32_t shift, std::int32_t document, std::int64_t cashTenge,
                     std::array<std::int64_t, 4> nonNullableTenge = {}) {
    TCashBoxCounters box{shift, document, cashTenge * kTenge, {}};
    for (std::size_t i = 0; i < 4; ++i) box.nonNullableUnits[i] = nonNullableTenge[i] * kTenge;
    return box;
}

// Our sale of 1500 tenge, paid 2000 in cash: the drawer keeps 1500, the sales sum grows 1500.
const TExpectedEffect kOurSale = TicketEffect(2, 1500 * kTenge, 2000 * kTenge, 0);
const TExpectedEffect kOurDeposit = CashOperationEffect(5000 * kTenge);
const TExpectedEffect kOurWithdrawal = CashOperationEffect(-1501 * kTenge);

// What the journal knows: another sender's operation of the same effect on its way, or another
// document kept with the number ours would have taken.
const TOtherDocuments kNothingKnown{};
const TOtherDocuments kEqualInFlight{.equalInFlight = true};
const TOtherDocuments kNumberTaken{.numberTaken = true};
const TOtherDocuments kNumberStale{.numberStale = true};

struct JudgeCase {
    const char* name;
    std::optional<TCashBoxCounters> before, after;
    TExpectedEffect expected;
    TLostReplyVerdict verdict;
    TOtherDocuments others = kNothingKnown;
};

class JudgeLostReplyTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeLostReplyTest, Outcome) {
    const JudgeCase& c = GetParam();
    EXPECT_EQ(JudgeLostReply(c.before, c.after, c.expected, c.others), c.verdict);
}

const std::array<std::int64_t, 4> kSales = {0, 0, 10000, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, JudgeLostReplyTest,
    ::testing::Values(
        // The three outcomes.
        JudgeCase{"ourSale",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 1600, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::Registered, 8, 12}},
        JudgeCase{"counterSame",
                  Box(12, 8, 100, kSales),
                  Box(12, 8, 100, kSales),
                  kOurSale,
                  {Outcome::NotRegistered, 0, 0}},
        JudgeCase{
            "unreadableAfter", Box(12, 8, 100), std::nullopt, kOurSale, {Outcome::Unknown, 0, 0}},
        JudgeCase{
            "unreadableBefore", std::nullopt, Box(12, 9, 100), kOurSale, {Outcome::Unknown, 0, 0}},
        // Another till's document took the one number: only its sums tell it from ours.
        JudgeCase{"anotherTillsSaleOfAnotherTotal",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 800, {0, 0, 10700, 0}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"anotherTillsSaleOfOurTotalByCard",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 100, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"cashMovedByAnotherAmount",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 1100, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"anotherOperationsSumMoved",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 1600, {0, 0, 10000, 1500}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"twoNewDocuments",
                  Box(12, 8, 100, kSales),
                  Box(12, 10, 1600, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"anotherShift",
                  Box(12, 8, 100, kSales),
                  Box(13, 2, 1600, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"counterWentBack",
                  Box(12, 8, 100),
                  Box(12, 7, 100),
                  kOurSale,
                  {Outcome::Unknown, 0, 0}},
        // A deposit or withdrawal moves the drawer by its sum and no non-nullable sum.
        JudgeCase{"depositMovedTheDrawer",
                  Box(3, 1, 0),
                  Box(3, 2, 5000),
                  kOurDeposit,
                  {Outcome::Registered, 1, 3}},
        JudgeCase{"withdrawalMovedTheDrawer",
                  Box(3, 5, 5000),
                  Box(3, 6, 3499),
                  kOurWithdrawal,
                  {Outcome::Registered, 5, 3}},
        JudgeCase{"oneDocumentButAnotherSum",
                  Box(3, 5, 5000),
                  Box(3, 6, 5250),
                  kOurWithdrawal,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"anotherTillsSaleOfOurDepositsSum",
                  Box(3, 1, 0, kSales),
                  Box(3, 2, 5000, {0, 0, 15000, 0}),
                  kOurDeposit,
                  {Outcome::Unknown, 0, 0}},
        // Without our document the drawer may move for other reasons: still not registered.
        JudgeCase{"drawerMovedWithoutADocument",
                  Box(3, 5, 5000),
                  Box(3, 5, 6000),
                  CashOperationEffect(1000 * kTenge),
                  {Outcome::NotRegistered, 0, 0}},
        // Another till's document equal to ours moves the counters exactly as ours would: while
        // one was on its way the core's document cannot be told to be ours.
        JudgeCase{"anotherTillsEqualSaleOnItsWay",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 1600, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0},
                  kEqualInFlight},
        JudgeCase{"anotherTillsEqualDepositOnItsWay",
                  Box(3, 1, 0),
                  Box(3, 2, 5000),
                  kOurDeposit,
                  {Outcome::Unknown, 0, 0},
                  kEqualInFlight},
        // The journal keeps the other till's document with that very number: ours took none.
        JudgeCase{"theNewNumberIsAnotherKeptDocument",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 1600, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::NotRegistered, 0, 0},
                  kNumberTaken},
        // A journal that held that number before ours went out (kept from an earlier core)
        // cannot say whose the new document is.
        JudgeCase{"theNewNumberWasKeptBeforeOursWentOut",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 1600, {0, 0, 11500, 0}),
                  kOurSale,
                  {Outcome::Unknown, 0, 0},
                  kNumberStale},
        // Documents that move no sum prove nothing: any other that moves none fits as well.
        JudgeCase{"saleOfNothing",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 100, kSales),
                  TicketEffect(2, 0, 0, 0),
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"depositOfNothing",
                  Box(3, 1, 5000),
                  Box(3, 2, 5000),
                  CashOperationEffect(0),
                  {Outcome::Unknown, 0, 0}},
        // A sale of 0 with a cash "change" of 0 paid by card moves nothing either; one by card
        // of a real total moves its non-nullable sum and is proven by it.
        JudgeCase{"saleByCardProvenByItsSum",
                  Box(12, 8, 100, kSales),
                  Box(12, 9, 100, {0, 0, 11500, 0}),
                  TicketEffect(2, 1500 * kTenge, 0, 1500 * kTenge),
                  {Outcome::Registered, 8, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

// The drawer's move of a ticket by operation: cash less change, in or out.
TEST(TicketEffect, DrawerFollowsTheOperation) {
    struct Case {
        int operation;
        std::int64_t total, cash, other, drawer;
    };
    for (const Case& c : {Case{2, 1500, 2000, 0, 1500},    // sale, 500 change
                          Case{2, 1500, 1000, 500, 1000},  // sale, part by card
                          Case{2, 1500, 0, 1500, 0},       // sale by card
                          Case{3, 1500, 1500, 0, -1500},   // sale return pays out
                          Case{0, 700, 1000, 0, -700},     // purchase pays out, change back in
                          Case{1, 700, 700, 0, 700}}) {    // purchase return brings cash in
        const TExpectedEffect effect =
            TicketEffect(c.operation, c.total * kTenge, c.cash * kTenge, c.other * kTenge);
        EXPECT_EQ(effect.cashDeltaUnits, c.drawer * kTenge) << c.operation;
        EXPECT_EQ(effect.operation, c.operation);
        EXPECT_EQ(effect.totalUnits, c.total * kTenge);
    }
}

// What a pending entry keeps survives the journal and the next start of the program.
TEST(PendingCheck, isWrittenAndReadBack) {
    const TPendingCheck cases[] = {
        {48213, Box(12, 8, 100, kSales), kOurSale},
        {11545, std::nullopt, kOurWithdrawal},
        {7, Box(1, 1, 0), TExpectedEffect{}},
    };
    for (const TPendingCheck& check : cases)
        EXPECT_EQ(ReadPendingCheck(WritePendingCheck(check)), check) << WritePendingCheck(check);
    for (const char* text : {"", "not json", "[]", R"({"kkm_ofd_id":1})",
                             R"({"effect":{},"before":{"shift":1,"non_nullable":[1]}})"})
        EXPECT_EQ(ReadPendingCheck(text), std::nullopt) << text;
}

std::string Fixture(const char* name) {
    std::ifstream in(std::string(std::getenv("TELLARY_SOURCE_DIR")) + "/tests/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TCustomHTTPResponse Reply(int status, std::string body) {
    TCustomHTTPResponse r;
    r.Status_Code = status;
    r.Response_Body = std::move(body);
    return r;
}

TEST(CashBoxCountersFromReply, ReadsTheNamedCashBoxOnly) {
    const TCustomHTTPResponse list = Reply(200, Fixture("get_kkm_list_reply.json"));
    EXPECT_EQ(CashBoxCountersFromReply(list, 48213),
              (TCashBoxCounters{12, 8, 152305000, {1250000000, 0, 24803507500, 153000000}}));
    EXPECT_EQ(CashBoxCountersFromReply(list, 999), std::nullopt) << "a cash box not listed";
    for (const TCustomHTTPResponse& failed :
         {Reply(0, "{}"), Reply(200, R"({"response_code":5})"), Reply(500, "{}"),
          Reply(200, "not json"), Reply(200, R"({"response_data":{"ofd_id":48213}})"),
          Reply(200, R"({"response_data":[{"ofd_id":48213,"shift_document_number":"x"}]})")})
        EXPECT_EQ(CashBoxCountersFromReply(failed, 48213), std::nullopt) << failed.Response_Body;
}

}  // namespace
}  // namespace tellary
