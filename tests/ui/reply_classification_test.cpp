// The reply table every command shares: which status and code lead to success, to which
// failure, or to nothing.

#include "core/reply_classification.h"

#include <gtest/gtest.h>

namespace tellary {
namespace {

struct ClassCase {
    const char* name;
    int status;
    const char* body;
    TReplyPolicy policy;
    TReplyKind kind;
    int code;
};

class ReplyClassificationTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ReplyClassificationTest, classifies) {
    const ClassCase& c = GetParam();
    TCustomHTTPResponse reply;
    reply.Status_Code = c.status;
    reply.Response_Body = c.body;
    const TReplyVerdict verdict = ClassifyReply(reply, c.policy);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.code, c.code);
}

constexpr auto S = TReplyPolicy::Standard;
constexpr auto A = TReplyPolicy::AnyStatusIsError;
using K = TReplyKind;

INSTANTIATE_TEST_SUITE_P(
    Table, ReplyClassificationTest,
    ::testing::Values(
        ClassCase{"noReply", 0, "{}", S, K::ConnectionError, 0},
        ClassCase{"ok", 200, R"({"response_code":0,"response_data":[]})", S, K::Success, 0},
        ClassCase{"okWithoutCode", 200, R"({"response_data":{}})", S, K::Success, 0},
        ClassCase{"okCodeCaseInsensitive", 200, R"({"Response_Code":5})", S, K::CoreError, 5},
        ClassCase{"wrongPinOn200", 200, R"({"response_code":5})", S, K::CoreError, 5},
        ClassCase{"unknownCodeOn200", 200, R"({"response_code":999})", S, K::CoreError, 999},
        ClassCase{"badRequest", 400, R"({"response_code":2})", S, K::CoreError, 2},
        ClassCase{"forbidden", 403, R"({"response_code":403})", S, K::CoreError, 403},
        ClassCase{"serverError", 500, R"({"response_code":4})", S, K::CoreError, 4},
        ClassCase{"notImplemented", 501, R"({"response_code":3})", S, K::CoreError, 3},
        ClassCase{"errorStatusWithCodeZero", 500, R"({"response_code":0})", S, K::CoreError, 0},
        ClassCase{"notFoundIgnored", 404, R"({"response_code":3})", S, K::Ignored, 0},
        ClassCase{"badGatewayIgnored", 502, "<html>bad gateway</html>", S, K::Ignored, 0},
        ClassCase{"notJsonOn200", 200, "<html>oops</html>", S, K::Unreadable, 0},
        ClassCase{"notJsonOn500", 500, "Internal Server Error", S, K::Unreadable, 0},
        ClassCase{"emptyBodyOn200", 200, "", S, K::Unreadable, 0},
        ClassCase{"arrayBody", 200, "[1,2]", S, K::Unreadable, 0},
        ClassCase{"codeAsText", 200, R"({"response_code":"5"})", S, K::Unreadable, 0},
        ClassCase{"codeTooLarge", 200, R"({"response_code":1e20})", S, K::Unreadable, 0},
        ClassCase{"anyStatusPolicy404", 404, R"({"response_code":37})", A, K::CoreError, 37},
        ClassCase{"anyStatusPolicy200", 200, R"({"response_code":0})", A, K::Success, 0},
        ClassCase{"anyStatusPolicyNoReply", 0, "{}", A, K::ConnectionError, 0}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

TEST(ReplyClassification, successCarriesResponseData) {
    TCustomHTTPResponse reply;
    reply.Status_Code = 200;
    reply.Response_Body =
        R"({"response_code":0,"response_data":{"current":{"versionName":"2.1"}}})";
    const TReplyVerdict verdict = ClassifyReply(reply);
    ASSERT_EQ(verdict.kind, TReplyKind::Success);
    EXPECT_EQ(verdict.data["current"]["versionName"], "2.1");
}

// What stands for no reply after a fiscal request: a gateway's page in place of the core's
// envelope. The core's own errors, and statuses that never reach the core's command, do not.
TEST(ReplyClassification, foreignRepliesAreToldFromTheCoresOwn) {
    const struct {
        int status;
        const char* body;
        bool foreign;
    } cases[] = {
        {502, "<html><body>502 Bad Gateway</body></html>", true},
        {504, "", true},
        {503, R"({"error":"upstream timed out"})", true},
        {500, R"({"response_code":500})", false},
        {500, R"({"response_code":"x"})", true},
        {200, "<html>captive portal</html>", true},
        {200, R"({"response_data":[]})", false},
        {200, R"({"response_code":0,"response_data":{}})", false},
        {404, "<html>not found</html>", false},
        {0, "", false},
    };
    for (const auto& c : cases) {
        TCustomHTTPResponse reply;
        reply.Status_Code = c.status;
        reply.Response_Body = c.body;
        EXPECT_EQ(IsForeignReply(reply), c.foreign) << c.status << " " << c.body;
    }
}

}  // namespace
}  // namespace tellary
