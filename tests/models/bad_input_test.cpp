// Replies come from a network peer. Every hostile input must end in our own exception with the
// path of the member at fault, or in the member's default; never a crash or a wrapped value.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/extended_response.h"
#include "fiscal/simple_ticket.h"
#include "records/kkm_object.h"
#include "records/kkm_operator.h"

using namespace tellary;

namespace {

// Each reader names one entry point that Read calls with the raw reply text.
enum class Reader { Kkm, Operator, TicketReply, ReportReply, TicketBody };
// Ok means nothing is thrown, ParseError means a json::ParseError, and ReadError means a
// json::ReadError whose path() must equal the case's path.
enum class Outcome { Ok, ParseError, ReadError };

// Read throws away what it reads, so only whether and what it throws matters to the test.
void Read(Reader reader, const std::string& text) {
    switch (reader) {
        case Reader::Kkm:
            TKKMObject::FromJSON(text);
            break;
        case Reader::Operator:
            TKKMOperator::FromJSON(text);
            break;
        case Reader::TicketReply:
            // Calling Ticket() puts the conversion of the reply's body inside the checked call, so
            // an error it throws counts like one from FromJSON; the report reply is treated the
            // same way.
            TExtendedTicketResponse::FromJSON(text).Ticket();
            break;
        case Reader::ReportReply:
            TExtendedReportResponse::FromJSON(text).Report();
            break;
        case Reader::TicketBody:
            TSimpleTicketRequest::FromJSON(text);
            break;
    }
}

// One row of the table. The name becomes the test's suffix, so each name must be unique and made
// of letters and digits only.
struct BadInputCase {
    const char* name;
    Reader reader;
    std::string text;
    Outcome outcome;
    // Members are joined with dots and array elements take [index], e.g. "bindings[1]" or
    // "body.itemsList[0].commodity.price.bills". A wrong type at the top level gives an empty
    // path, as in notAnObject with "[1,2]".
    std::string path;  // of a ReadError
};

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

// For every case, an exception other than the expected kind escapes the check and gtest fails the
// test.
TEST_P(BadInput, endsInOurErrorOrTheDefault) {
    const BadInputCase& c = GetParam();
    switch (c.outcome) {
        case Outcome::Ok:
            EXPECT_NO_THROW(Read(c.reader, c.text));
            break;
        case Outcome::ParseError:
            // EXPECT_THROW also accepts a type derived from json::ParseError.
            EXPECT_THROW(Read(c.reader, c.text), json::ParseError);
            break;
        case Outcome::ReadError:
            // A json::ReadError is caught and its path compared. Any other exception escapes the
            // catch, and gtest then fails the test. A read that throws nothing fails through
            // ADD_FAILURE.
            try {
                Read(c.reader, c.text);
                ADD_FAILURE() << "no error";
            } catch (const json::ReadError& e) {
                // Only the path is compared. The message from what() is printed just to show why
                // the paths differ.
                EXPECT_EQ(e.path(), c.path) << e.what();
            }
            break;
    }
}

// Nested(3) gives "[[[]]]". Nested(100000) nests far deeper than any real reply, and the table
// expects a ParseError from it rather than a crash.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Builds {"bindings":[0,1,...,99999]}. The comma goes before every element except the first,
// because i is 0 there and gives "". The table expects this size to read normally.
std::string HugeBindings() {
    std::string text = R"({"bindings":[)";
    // Builds the 100000 elements, with the comma placed before each one after the first.
    for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + std::to_string(i);
    return text + "]}";
}

using R = Reader;
using O = Outcome;

// The size limits in this table are exact. 1099511627776 is 2^40 and overflows a 32-bit ofd_id.
// 65536 is one past the largest 16-bit req_num. 2147483648 is one past the largest signed 32-bit
// id. 300 does not fit in 8 bits for report_type. 1e400 cannot be held by a double, and the table
// expects a ParseError for it, not a ReadError. The final lambda turns each row's name into the
// test name.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    ::testing::Values(
        // Text that is not JSON.
        BadInputCase{"emptyText", R::Kkm, "", O::ParseError, ""},
        BadInputCase{"truncated", R::Kkm, R"({"ofd_id":)", O::ParseError, ""},
        BadInputCase{"trailingGarbage", R::Operator, R"({"id":1}x)", O::ParseError, ""},
        BadInputCase{"deepNesting", R::Kkm, Nested(100000), O::ParseError, ""},
        BadInputCase{"deepNestingInUnknownMember", R::ReportReply,
                     R"({"extra":)" + Nested(200) + "}", O::ParseError, ""},
        // Wrong JSON types.
        BadInputCase{"notAnObject", R::Kkm, "[1,2]", O::ReadError, ""},
        BadInputCase{"stringForNumber", R::Kkm, R"({"ofd_id":"5"})", O::ReadError, "ofd_id"},
        BadInputCase{"numberForString", R::Kkm, R"({"reg_info":{"kkm":{"fns_kkm_id":5}}})",
                     O::ReadError, "reg_info.kkm.fns_kkm_id"},
        BadInputCase{"arrayForObject", R::Kkm, R"({"reg_info":[]})", O::ReadError, "reg_info"},
        BadInputCase{"objectForArray", R::Kkm, R"({"bindings":{"a":1}})", O::ReadError, "bindings"},
        BadInputCase{"badArrayElement", R::Kkm, R"({"bindings":[1,"x"]})", O::ReadError,
                     "bindings[1]"},
        BadInputCase{"stringForBoolean", R::ReportReply,
                     R"({"body":{"revenue":{"is_negative":"yes"}}})", O::ReadError,
                     "body.revenue.is_negative"},
        BadInputCase{"objectForList", R::ReportReply, R"({"body":{"sectionsList":{}}})",
                     O::ReadError, "body.sectionsList"},
        BadInputCase{"bodyNotAnObject", R::TicketReply, R"({"body":[]})", O::ReadError, "body"},
        BadInputCase{"numberForDateTime", R::Kkm, R"({"shift_open_date":5})", O::ReadError,
                     "shift_open_date"},
        BadInputCase{"textNotADateTime", R::Kkm, R"({"shift_open_date":"yesterday"})", O::ReadError,
                     "shift_open_date"},
        BadInputCase{"impossibleDate", R::TicketBody, R"({"date_time":"2024-02-30T00:00:00Z"})",
                     O::ReadError, "date_time"},
        BadInputCase{"zoneShiftsBeforeYearOne", R::TicketBody,
                     R"({"date_time":"0001-01-01T00:00:00+14:00"})", O::ReadError, "date_time"},
        // Numbers that do not fit.
        BadInputCase{"negativeIntoUnsigned", R::Kkm, R"({"ofd_id":-1})", O::ReadError, "ofd_id"},
        BadInputCase{"twoToTheFortyInto32Bits", R::Kkm, R"({"ofd_id":1099511627776})", O::ReadError,
                     "ofd_id"},
        BadInputCase{"beyond16Bits", R::Kkm, R"({"req_num":65536})", O::ReadError, "req_num"},
        BadInputCase{"beyondSigned32", R::Operator, R"({"id":2147483648})", O::ReadError, "id"},
        BadInputCase{"fractionIntoInteger", R::Kkm, R"({"ofd_id":1.5})", O::ReadError, "ofd_id"},
        BadInputCase{"negativeBills", R::TicketReply,
                     R"({"body":{"itemsList":[{"commodity":{"price":{"bills":-1}}}]}})",
                     O::ReadError, "body.itemsList[0].commodity.price.bills"},
        BadInputCase{"negativeEnumOrdinal", R::Operator, R"({"role":-1})", O::ReadError, "role"},
        BadInputCase{"fractionalEnumOrdinal", R::TicketReply,
                     R"({"body":{"paymentsList":[{"type":1.5}]}})", O::ReadError,
                     "body.paymentsList[0].type"},
        BadInputCase{"textEnumOrdinal", R::Kkm, R"({"shift_state":"1"})", O::ReadError,
                     "shift_state"},
        BadInputCase{"enumOrdinalBeyond32Bits", R::Operator, R"({"role":4294967296})", O::ReadError,
                     "role"},
        BadInputCase{"reportTypeBeyond8Bits", R::ReportReply, R"({"report_type":300})",
                     O::ReadError, "report_type"},
        BadInputCase{"fifthNonNullableSum", R::Kkm, R"({"non_nullable_sums":[1,2,3,4,5]})",
                     O::ReadError, "non_nullable_sums"},
        BadInputCase{"stringAmongPayments", R::ReportReply, R"({"total_payments":[1,"2"]})",
                     O::ReadError, "total_payments[1]"},
        BadInputCase{"bigNumberIntoDouble", R::TicketBody, R"({"amounts":{"total":1e400}})",
                     O::ParseError, ""},
        // Inputs that read to defaults.
        BadInputCase{"nullMembers", R::Kkm, R"({"ofd_id":null,"bindings":null,"printer":null})",
                     O::Ok, ""},
        BadInputCase{"nullTopLevel", R::TicketReply, "null", O::Ok, ""},
        BadInputCase{"nullListElement", R::ReportReply, R"({"body":{"sectionsList":[null]}})",
                     O::Ok, ""},
        BadInputCase{"fewerNonNullableSums", R::Kkm, R"({"non_nullable_sums":[1]})", O::Ok, ""},
        BadInputCase{"unknownMembers", R::TicketReply,
                     R"({"zzz":{"a":[1,{"b":null}]},"body":{"future":1}})", O::Ok, ""},
        BadInputCase{"hugeArray", R::Kkm, HugeBindings(), O::Ok, ""},
        // A newer core's values: read, not refused (see the tests below for what is kept).
        BadInputCase{"unknownEnumOrdinal", R::Kkm, R"({"shift_state":7})", O::Ok, ""},
        BadInputCase{"unknownRole", R::Operator, R"({"role":4})", O::Ok, ""},
        BadInputCase{"unknownItemType", R::TicketReply, R"({"body":{"itemsList":[{"type":7}]}})",
                     O::Ok, ""},
        BadInputCase{"unknownPaymentType", R::TicketReply,
                     R"({"body":{"paymentsList":[{"type":5}]}})", O::Ok, ""},
        BadInputCase{"customDataString", R::Operator, R"({"custom_data":"x"})", O::Ok, ""},
        BadInputCase{"customDataArray", R::Kkm, R"({"custom_data":[1]})", O::Ok, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A newer core may send an ordinal this program does not know. The record keeps it as read and
// writes it back unchanged, so a record sent back (SaveOperator, SaveKKM) does not lose it.
struct KeptOrdinalCase {
    const char* name;
    // Reads the text into a record and returns that record written back out as JSON, so a test
    // checks both the read and the write.
    std::function<json::Json(const std::string&)> readThenWrite;
    std::string text;
    // For example, "/ads_info/0/info/type" with 8 means written["ads_info"][0]["info"]["type"]
    // must be 8.
    std::vector<std::pair<std::string, int>> ordinals;  // JSON pointer into the written form
};

class KeptOrdinal : public ::testing::TestWithParam<KeptOrdinalCase> {};

TEST_P(KeptOrdinal, isWrittenBackUnchanged) {
    const KeptOrdinalCase& c = GetParam();
    // Builds the written JSON once, then checks every pointer in it.
    const json::Json written = c.readThenWrite(c.text);
    // Each pointer is streamed into the failure message, so a mismatch names the member that
    // changed.
    for (const auto& [pointer, ordinal] : c.ordinals)
        EXPECT_EQ(written.at(json::Json::json_pointer(pointer)), ordinal) << pointer;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptOrdinal,
    ::testing::Values(
        KeptOrdinalCase{
            "operatorRole",
            [](const std::string& t) { return TKKMOperator::FromJSON(t).AsJSONObject(); },
            R"({"id":7,"role":4})",
            {{"/role", 4}}},
        KeptOrdinalCase{"cashBox",
                        [](const std::string& t) { return TKKMObject::FromJSON(t).AsJSONObject(); },
                        R"({"shift_state":7,"local_state":9,"printer":{"type":12},)"
                        R"("ads_info":[{"info":{"type":8},"text":"x"}]})",
                        {{"/shift_state", 7},
                         {"/local_state", 9},
                         {"/printer/type", 12},
                         {"/ads_info/0/info/type", 8}}},
        KeptOrdinalCase{"registeredTicket",
                        [](const std::string& t) {
                            // The pointers for this case have no "/body" prefix. The input's
                            // body.operation is checked at "/operation", because the written form
                            // is the ticket body itself.
                            return proto::ticket::ToJson(
                                TExtendedTicketResponse::FromJSON(t).Ticket());
                        },
                        R"({"body":{"operation":6,"domain":{"type":9},"itemsList":[{"type":7}],)"
                        R"("paymentsList":[{"type":5}]}})",
                        {{"/operation", 6},
                         {"/domain/type", 9},
                         {"/itemsList/0/type", 7},
                         {"/paymentsList/0/type", 5}}},
        KeptOrdinalCase{"report",
                        [](const std::string& t) {
                            // Report written back out. Its pointers, like the ticket's, start
                            // inside the report body.
                            return proto::report::ToJson(
                                TExtendedReportResponse::FromJSON(t).Report());
                        },
                        R"({"shift_state":3,"body":{"sectionsList":[{"operationsList":)"
                        R"([{"operation":9}]}],"non_nullable_sumsList":[{"operation":4}]}})",
                        {{"/sectionsList/0/operationsList/0/operation", 9},
                         {"/non_nullable_sumsList/0/operation", 4}}},
        KeptOrdinalCase{
            "ticketBody",
            [](const std::string& t) { return ToJson(TSimpleTicketRequest::FromJSON(t)); },
            R"({"operation":5,"items":[{"type":8}],"payments":[{"type":6}]})",
            {{"/operation", 5}, {"/items/0/type", 8}, {"/payments/0/type", 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A custom_data that is not an object (nor null) is not taken: the rest of the record reads,
// and a record that had one keeps it.
TEST(CustomData, notAnObjectIsNotTaken) {
    // Tries a string, a number, an array and a boolean as custom_data values.
    for (const char* value : {R"("x")", "5", "[1]", "true"}) {
        SCOPED_TRACE(value);
        const std::string member = std::string(R"("custom_data":)") + value;
        // Reading goes on past the rejected member: id is still 3 while custom_data stays empty.
        const TKKMOperator op = TKKMOperator::FromJSON(R"({"id":3,)" + member + "}");
        EXPECT_EQ(op.id, 3);
        EXPECT_FALSE(op.custom_data.has_value());

        // A fresh record is built on each pass. AssignFromJSON over it updates ofd_id to 5, but a
        // non-object custom_data leaves the earlier {"AdvertisingText":"a"} in place.
        TKKMObject kkm = TKKMObject::FromJSON(R"({"custom_data":{"AdvertisingText":"a"}})");
        kkm.AssignFromJSON(R"({"ofd_id":5,)" + member + "}");
        EXPECT_EQ(kkm.ofd_id, 5u);
        ASSERT_TRUE(kkm.custom_data.has_value());
        EXPECT_EQ(kkm.custom_data->at("AdvertisingText"), "a");
    }
    // Unlike the values in the loop, an explicit null replaces the existing custom_data with
    // nothing.
    TKKMObject kkm = TKKMObject::FromJSON(R"({"custom_data":{"AdvertisingText":"a"}})");
    kkm.AssignFromJSON(R"({"custom_data":null})");
    EXPECT_FALSE(kkm.custom_data.has_value()) << "null still clears it";
}

// A null member keeps its default. A non_nullable_sums shorter than four entries fills from the
// front and leaves the rest at 0: [1] gives {1,0,0,0}. Five entries is the ReadError in
// fifthNonNullableSum.
TEST(BadInputDefaults, nullMembersKeepDefaults) {
    const TKKMObject kkm =
        TKKMObject::FromJSON(R"({"fr_shift_number":null,"non_nullable_sums":[1]})");
    // 1 is the default fr_shift_number, and a null does not change it.
    EXPECT_EQ(kkm.fr_shift_number, 1);
    EXPECT_EQ(kkm.non_nullable_sums, (TSimpleNonNullableSum{1, 0, 0, 0}));
}

}  // namespace
