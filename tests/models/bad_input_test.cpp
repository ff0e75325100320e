// Replies come from a network peer. Every hostile input must end in our own exception with the
// path of the member at fault, or in the member's default; never a crash or a wrapped value.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "records/kkm_object.h"
#include "records/kkm_operator.h"
#include "shift/model/extended_response.h"
#include "tickets/model/simple_ticket.h"

using namespace tellary;

namespace {

enum class Reader { Kkm, Operator, TicketReply, ReportReply, TicketBody };
enum class Outcome { Ok, ParseError, ReadError };

void Read(Reader reader, const std::string& text) {
    switch (reader) {
        case Reader::Kkm:
            TKKMObject::FromJSON(text);
            break;
        case Reader::Operator:
            TKKMOperator::FromJSON(text);
            break;
        case Reader::TicketReply:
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

struct BadInputCase {
    const char* name;
    Reader reader;
    std::string text;
    Outcome outcome;
    std::string path;  // of a ReadError
};

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, endsInOurErrorOrTheDefault) {
    const BadInputCase& c = GetParam();
    switch (c.outcome) {
        case Outcome::Ok:
            EXPECT_NO_THROW(Read(c.reader, c.text));
            break;
        case Outcome::ParseError:
            EXPECT_THROW(Read(c.reader, c.text), json::ParseError);
            break;
        case Outcome::ReadError:
            try {
                Read(c.reader, c.text);
                ADD_FAILURE() << "no error";
            } catch (const json::ReadError& e) {
                EXPECT_EQ(e.path(), c.path) << e.what();
            }
            break;
    }
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string HugeBindings() {
    std::string text = R"({"bindings":[)";
    for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + std::to_string(i);
    return text + "]}";
}

using R = Reader;
using O = Outcome;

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
        BadInputCase{"customDataString", R::Operator, R"({"custom_data":"x"})", O::ReadError,
                     "custom_data"},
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
        BadInputCase{"unknownEnumOrdinal", R::Kkm, R"({"shift_state":7})", O::ReadError,
                     "shift_state"},
        BadInputCase{"negativeEnumOrdinal", R::Operator, R"({"role":-1})", O::ReadError, "role"},
        BadInputCase{"unknownItemType", R::TicketReply, R"({"body":{"itemsList":[{"type":7}]}})",
                     O::ReadError, "body.itemsList[0].type"},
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
        BadInputCase{"hugeArray", R::Kkm, HugeBindings(), O::Ok, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadInputDefaults, nullMembersKeepDefaults) {
    const TKKMObject kkm =
        TKKMObject::FromJSON(R"({"fr_shift_number":null,"non_nullable_sums":[1]})");
    EXPECT_EQ(kkm.fr_shift_number, 1);
    EXPECT_EQ(kkm.non_nullable_sums, (TSimpleNonNullableSum{1, 0, 0, 0}));
}

}  // namespace
