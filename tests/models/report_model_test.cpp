/*
 * Checks report and shift message models. Fixture replies are read into TExtendedReportResponse or
 * TExtendedResponse and must write back equal, with their body parsed on demand through Report()
 * or BodyAs. Exact request text pins member order. Close-shift, report and command wrapper
 * messages go through ToJson, Write, Parse and FromJson and must come back equal.
 */
#include <gtest/gtest.h>

#include <string>

#include "fiscal/extended_response.h"
#include "fiscal/proto_message.h"
#include "fiscal/proto_report.h"
#include "fiscal/simple_requests.h"
#include "models/fixture.h"

using namespace tellary;
using namespace tellary::proto::report;
using json::Json;
using proto::common::MessageDateTimeToDateTime;
using proto::common::MoneyToAmount;

namespace {

class ReportFixture : public ::testing::TestWithParam<const char*> {};

// Both the envelope and the parsed body must match the fixture, so reading loses nothing the
// fixtures contain.
TEST_P(ReportFixture, readsAndWritesBackUnchanged) {
    const Json data = tellary::testing::FixtureData(GetParam());
    const TExtendedReportResponse reply = TExtendedReportResponse::FromJSON(data);
    EXPECT_EQ(reply.AsJSONObject(), data);
    EXPECT_EQ(ToJson(reply.Report()), data.at("body"));
}

INSTANTIATE_TEST_SUITE_P(Replies, ReportFixture,
                         ::testing::Values("zx_report_x_reply.json", "zx_report_z_reply.json",
                                           "zx_report_sections_reply.json",
                                           "zx_report_operators_reply.json"));

// The third payment of the first operation is mobile and the second placement is a withdrawal, so
// list order is kept as read.
TEST(ZXReport, zReplyFixture_values) {
    const TExtendedReportResponse reply =
        TExtendedReportResponse::FromJSON(tellary::testing::FixtureData("zx_report_z_reply.json"));
    EXPECT_EQ(reply.report_type, static_cast<std::uint8_t>(TReportTypeEnum::REPORT_Z));
    EXPECT_EQ(reply.total_payments.size(), 5u);
    const TZXReport z = reply.Report();
    EXPECT_EQ(z.shift_number, 12u);
    EXPECT_EQ(MessageDateTimeToDateTime(z.close_shift_time), MakeDateTime(2024, 5, 17, 21, 5));
    EXPECT_EQ(RevenueAmount(z.revenue), 48720.25);
    ASSERT_EQ(z.ticket_operationsList.size(), 2u);
    EXPECT_EQ(z.ticket_operationsList[0].paymentsList[2].payment,
              proto::common::TPaymentTypeEnum::PAYMENT_MOBILE);
    EXPECT_EQ(z.money_placementsList[1].operation, TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL);
    EXPECT_TRUE(z.taxesList[1].operationsList.empty());  // a rate without operations is valid
    EXPECT_TRUE(z.sectionsList.empty());
}

// With only shift_number given, the lists stay empty and date_time is untagged. Converting the
// untouched date gives DateTime{}.
TEST(ZXReport, withoutSectionsList_hasNoSections) {
    TZXReport report;
    FromJson(json::Parse(R"({"shift_number":3})"), report);
    EXPECT_TRUE(report.sectionsList.empty());
    EXPECT_FALSE(report.has_date_time());
    EXPECT_EQ(MessageDateTimeToDateTime(report.date_time), DateTime{});
}

// Coins are hundredths, so 1500 bills and 50 coins make 1500.50, and is_negative turns that into
// -1500.5.
TEST(ZXReport, negativeRevenue) {
    TRevenue revenue;
    FromJson(json::Parse(R"({"sum":{"bills":1500,"coins":50},"is_negative":true})"), revenue);
    EXPECT_EQ(RevenueAmount(revenue), -1500.5);
}

// Unknown top-level members are not written back. The body, however, is stored as JSON, so its
// futureList survives while Report() still reads shift_number 4.
TEST(ExtendedResponse, unknownMembersAreDropped) {
    const TExtendedReportResponse reply = TExtendedReportResponse::FromJSON(
        R"({"report_type":1,"fr_shift_number":4,"new_core_flag":true,"extra":{"a":[1,2]},)"
        R"("body":{"shift_number":4,"futureList":[{"x":1}]}})");
    EXPECT_EQ(reply.fr_shift_number, 4);
    EXPECT_EQ(reply.Report().shift_number, 4u);
    const Json written = reply.AsJSONObject();
    EXPECT_EQ(written.find("new_core_flag"), written.end());
    // The body is kept as the core sent it, unknown members included.
    EXPECT_TRUE(written["body"].contains("futureList"));
}

// A reply without a body holds null, and BodyAs gives a default-constructed message. The body is
// then written as null rather than left out.
TEST(ExtendedResponse, absentBody_givesDefaultMessage) {
    const TExtendedResponse reply = TExtendedResponse::FromJSON(R"({"command_type":6})");
    EXPECT_TRUE(reply.body.is_null());
    EXPECT_EQ(reply.BodyAs<TMoneyPlacementRequest>(), TMoneyPlacementRequest{});
    EXPECT_EQ(reply.AsJSONObject()["body"], nullptr);
}

struct PlacementCase {
    const char* file;
    TMoneyPlacementEnum operation;
    double amount;
    std::uint64_t document;
};

// Each placement reply must write back equal, and its body must convert: the sum to an amount, the
// operation, the printed document number and the operator name.
TEST(MoneyPlacement, fixtureReplies) {
    for (const PlacementCase& c :
         {PlacementCase{"money_placement_deposit_reply.json",
                        TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT, 10000, 4},
          PlacementCase{"money_placement_withdrawal_reply.json",
                        TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL, 5000.5, 5}}) {
        const Json data = tellary::testing::FixtureData(c.file);
        const TExtendedResponse reply = TExtendedResponse::FromJSON(data);
        EXPECT_EQ(reply.AsJSONObject(), data) << c.file;
        const auto placement = reply.BodyAs<TMoneyPlacementRequest>();
        EXPECT_EQ(ToJson(placement), data.at("body")) << c.file;
        EXPECT_EQ(placement.operation, c.operation) << c.file;
        EXPECT_EQ(MoneyToAmount(placement.sum), c.amount) << c.file;
        EXPECT_EQ(placement.printed_document_number, c.document) << c.file;
        EXPECT_EQ(placement.operator_.name, "Айгерим Сапарова") << c.file;
    }
}

// The expected text fixes member order and defaults, with is_printable true and image_width 0 for
// a report. REPORT_SECTIONS writes as 2, MONEY_PLACEMENT_WITHDRAWAL as 1, and a placement sum as
// the plain number 5000.5.
TEST(ShiftRequests, bodiesInOrder) {
    TSimpleReportRequest report;
    report.kkm_ofd_id = 48213;
    report.pin = "1234";
    report.report_type = TReportTypeEnum::REPORT_SECTIONS;
    EXPECT_EQ(
        report.AsJSON(),
        R"({"kkm_ofd_id":48213,"pin":"1234","is_printable":true,"image_width":0,"report_type":2})");
    EXPECT_EQ(TSimpleReportRequest::FromJSON(report.AsJSON()), report);

    TSimpleMoneyPlacementRequest placement;
    placement.kkm_ofd_id = 48213;
    placement.pin = "1234";
    placement.operation = TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL;
    placement.sum = 5000.5;
    EXPECT_EQ(placement.AsJSON(),
              R"({"kkm_ofd_id":48213,"pin":"1234","operation":1,"sum":5000.5})");
    EXPECT_EQ(TSimpleMoneyPlacementRequest::FromJSON(placement.AsJSON()), placement);
}

// printed_document_number is 18446744073709551615, the top of the unsigned 64-bit range, so the
// text round trip must not pass it through a double.
TEST(ShiftMessages, closeShiftAndReportRequests_roundTrip) {
    TCloseShiftRequest close;
    close.set_fr_shift_number(12);
    close.set_withdraw_money(true);
    close.z_report.set_shift_number(12);
    close.z_report.sectionsList.emplace_back().set_section_code("1");
    close.operator_.set_name("Айгерим");
    close.set_printed_document_number(18446744073709551615u);
    TCloseShiftRequest closeBack;
    FromJson(json::Parse(json::Write(ToJson(close))), closeBack);
    EXPECT_EQ(closeBack, close);

    TReportResponse response;
    response.set_report(TReportTypeEnum::REPORT_OPERATORS);
    response.zx_report.set_checksum("A1F3");
    TReportResponse responseBack;
    FromJson(json::Parse(json::Write(ToJson(response))), responseBack);
    EXPECT_EQ(responseBack, response);
}

// The wrapper's `command` has no JSON form; everything else travels.
TEST(ShiftMessages, commandWrappers_roundTripWithoutCommand) {
    using namespace proto::message;
    TResponse response;
    response.set_command(TCommandTypeEnum::COMMAND_REPORT);
    response.result.set_result_code(3);
    response.result.set_result_text("Смена превысила 24 часа");
    response.ticket.set_qr_code(std::string("\x01\xff", 2));
    response.report.set_report(TReportTypeEnum::REPORT_X);
    const Json written = ToJson(response);
    EXPECT_FALSE(written.contains("command"));
    TResponse back;
    FromJson(json::Parse(json::Write(written)), back);
    // command was never written, so reading back leaves it at COMMAND_SYSTEM rather than
    // COMMAND_REPORT.
    EXPECT_EQ(back.command, TCommandTypeEnum::COMMAND_SYSTEM);
    EXPECT_EQ(back.result, response.result);
    EXPECT_EQ(back.report, response.report);

    // Only nested members are set here. After the text round trip the request still compares equal
    // and reports its money_placement as present.
    TRequest request;
    request.money_placement.set_operation(TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL);
    request.report.zx_report.revenue.set_is_negative(true);
    TRequest requestBack;
    FromJson(json::Parse(json::Write(ToJson(request))), requestBack);
    EXPECT_EQ(requestBack, request);
    EXPECT_TRUE(requestBack.has_money_placement());
}

}  // namespace
