// Whether an operation whose reply was lost was registered, from the cash box's counters read
// before and after: the three outcomes and the cases that must not pass for "registered".

#include "fiscal/lost_reply_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tellary {
namespace {

using Outcome = TLostReplyOutcome;

constexpr std::int64_t kTenge = 10000;  // units per tenge

TCashBoxCounters Box(std::int32_t shift, std::int32_t document, std::int64_t cashTenge) {
    return TCashBoxCounters{shift, document, cashTenge * kTenge};
}

struct JudgeCase {
    const char* name;
    std::optional<TCashBoxCounters> before, after;
    std::optional<std::int64_t> cashDelta;
    TLostReplyVerdict expected;
};

class JudgeLostReplyTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeLostReplyTest, Outcome) {
    const JudgeCase& c = GetParam();
    EXPECT_EQ(JudgeLostReply(c.before, c.after, c.cashDelta), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JudgeLostReplyTest,
    ::testing::Values(
        // The three outcomes.
        JudgeCase{"counterAdvanced",
                  Box(12, 8, 100),
                  Box(12, 9, 400),
                  std::nullopt,
                  {Outcome::Registered, 8, 12}},
        JudgeCase{"counterSame",
                  Box(12, 8, 100),
                  Box(12, 8, 100),
                  std::nullopt,
                  {Outcome::NotRegistered, 0, 0}},
        JudgeCase{"unreadableAfter",
                  Box(12, 8, 100),
                  std::nullopt,
                  std::nullopt,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"unreadableBefore",
                  std::nullopt,
                  Box(12, 9, 100),
                  std::nullopt,
                  {Outcome::Unknown, 0, 0}},
        // A document of another till in the meantime does not make ours registered.
        JudgeCase{"twoNewDocuments",
                  Box(12, 8, 100),
                  Box(12, 10, 100),
                  std::nullopt,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"anotherShift",
                  Box(12, 8, 100),
                  Box(13, 2, 100),
                  std::nullopt,
                  {Outcome::Unknown, 0, 0}},
        JudgeCase{"counterWentBack",
                  Box(12, 8, 100),
                  Box(12, 7, 100),
                  std::nullopt,
                  {Outcome::Unknown, 0, 0}},
        // A deposit or withdrawal also has to have moved the drawer by its sum.
        JudgeCase{"depositMovedTheDrawer",
                  Box(3, 1, 0),
                  Box(3, 2, 5000),
                  5000 * kTenge,
                  {Outcome::Registered, 1, 3}},
        JudgeCase{"withdrawalMovedTheDrawer",
                  Box(3, 5, 5000),
                  Box(3, 6, 3499),
                  -1501 * kTenge,
                  {Outcome::Registered, 5, 3}},
        JudgeCase{"oneDocumentButAnotherSum",
                  Box(3, 5, 5000),
                  Box(3, 6, 5250),
                  -1501 * kTenge,
                  {Outcome::Unknown, 0, 0}},
        // Without our document the drawer may move for other reasons: still not registered.
        JudgeCase{"drawerMovedWithoutADocument",
                  Box(3, 5, 5000),
                  Box(3, 5, 6000),
                  1000 * kTenge,
                  {Outcome::NotRegistered, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(CashBoxCountersFromReply(list, 48213), (TCashBoxCounters{12, 8, 152305000}));
    EXPECT_EQ(CashBoxCountersFromReply(list, 999), std::nullopt) << "a cash box not listed";
    for (const TCustomHTTPResponse& failed :
         {Reply(0, "{}"), Reply(200, R"({"response_code":5})"), Reply(500, "{}"),
          Reply(200, "not json"), Reply(200, R"({"response_data":{"ofd_id":48213}})"),
          Reply(200, R"({"response_data":[{"ofd_id":48213,"shift_document_number":"x"}]})")})
        EXPECT_EQ(CashBoxCountersFromReply(failed, 48213), std::nullopt) << failed.Response_Body;
}

}  // namespace
}  // namespace tellary
