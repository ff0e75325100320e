/*
 * Checks the conversions of the fiscal message types and the JSON of tickets. Money converts to
 * and from amounts, rounding hundredths half to even and refusing bad amounts, and message dates
 * convert to and from calendar moments. It also checks the has_ tags set by setters and readers,
 * and the exact text of a simple ticket request. Last, a registered-ticket fixture reply is read,
 * and its body must give the same TTicketRequest through Ticket() as when read straight into a
 * command wrapper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fiscal/extended_response.h"
#include "fiscal/proto_command.h"
#include "fiscal/proto_common.h"
#include "fiscal/proto_message.h"
#include "fiscal/proto_ticket.h"
#include "fiscal/simple_ticket.h"
#include "models/fixture.h"

using namespace tellary;
using namespace tellary::proto::common;
using json::Json;
using proto::ticket::TItemTypeEnum;
using proto::ticket::TTicketRequest;

namespace {

// Sets both members through setters, so their has_ tags are marked.
TMoney Money(std::uint64_t bills, std::uint32_t coins) {
    TMoney m;
    m.set_bills(bills);
    m.set_coins(coins);
    return m;
}

// Coins are hundredths of bills, and the second argument negates the result.
TEST(MoneyConversion, moneyToAmount) {
    EXPECT_EQ(MoneyToAmount(Money(1500, 50)), 1500.5);
    EXPECT_EQ(MoneyToAmount(Money(1500, 50), true), -1500.5);
    EXPECT_EQ(MoneyToAmount(Money(0, 0)), 0.0);
}

struct AmountCase {
    const char* name;
    double amount;
    std::uint64_t bills;
    std::uint32_t coins;
};

class AmountToMoneyTable : public ::testing::TestWithParam<AmountCase> {};

// 0.125 and 0.375 are exact binary values, so they are true ties: 12.5 hundredths rounds to 12 and
// 37.5 to 38. 9.999 rounds to 1000 hundredths, which carry into 10 bills and 0 coins. Both tags
// are set even for zero.
TEST_P(AmountToMoneyTable, roundsTiynHalfToEven) {
    TMoney m;
    AmountToMoney(m, GetParam().amount);
    EXPECT_EQ(m.bills, GetParam().bills);
    EXPECT_EQ(m.coins, GetParam().coins);
    EXPECT_TRUE(m.has_bills() && m.has_coins());
}

INSTANTIATE_TEST_SUITE_P(Table, AmountToMoneyTable,
                         ::testing::Values(AmountCase{"plain", 1500.5, 1500, 50},
                                           AmountCase{"zero", 0, 0, 0},
                                           AmountCase{"tieDown", 0.125, 0, 12},
                                           AmountCase{"tieUp", 0.375, 0, 38},
                                           AmountCase{"carryIntoBills", 9.999, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Negative, NaN and infinite amounts throw, and so does 1e300, far beyond what bills can hold.
// Either way the money keeps its 7.70.
TEST(MoneyConversion, refusedAmounts_leaveMoneyUnchanged) {
    for (double bad : {-0.01, -1500.5, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1e300}) {
        TMoney m = Money(7, 70);
        EXPECT_THROW(AmountToMoney(m, bad), proto::ConversionError) << bad;
        EXPECT_EQ(m, Money(7, 70));
    }
}

TDateTime MessageMoment(std::uint32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t h,
                        std::uint32_t mi, std::uint32_t s) {
    TDateTime v;
    v.date.set_year(y);
    v.date.set_month(mo);
    v.date.set_day(d);
    v.time.set_hour(h);
    v.time.set_minute(mi);
    v.time.set_second(s);
    return v;
}

TEST(MessageDateTime, toCalendarMoment) {
    EXPECT_EQ(MessageDateTimeToDateTime(MessageMoment(2024, 5, 17, 9, 30, 15)),
              MakeDateTime(2024, 5, 17, 9, 30, 15));
    // A date with a zero part is "no date", whatever else is set.
    EXPECT_EQ(MessageDateTimeToDateTime(MessageMoment(0, 5, 17, 9, 30, 15)), DateTime{});
    EXPECT_EQ(MessageDateTimeToDateTime(MessageMoment(2024, 0, 17, 0, 0, 0)), DateTime{});
    EXPECT_EQ(MessageDateTimeToDateTime(TDateTime{}), DateTime{});
}

// Impossible parts throw: month 13, 31 April, 29 February of 2023, hour 24, and a year or second
// at the uint32 maximum.
TEST(MessageDateTime, impossibleDates_raiseConversionError) {
    for (const TDateTime& bad :
         {MessageMoment(2024, 13, 1, 0, 0, 0), MessageMoment(2024, 4, 31, 0, 0, 0),
          MessageMoment(2023, 2, 29, 0, 0, 0), MessageMoment(2024, 5, 17, 24, 0, 0),
          MessageMoment(4294967295u, 1, 1, 0, 0, 0), MessageMoment(2024, 1, 1, 0, 0, 4294967295u)})
        EXPECT_THROW(MessageDateTimeToDateTime(bad), proto::ConversionError);
}

TEST(MessageDateTime, fromCalendarMoment) {
    TDateTime v;
    // The 250 ms are dropped, since the message keeps whole seconds, and every part is tagged.
    DateTimeToMessageDateTime(v, MakeDateTime(2024, 3, 1, 15, 4, 5, 250));
    EXPECT_EQ(v, MessageMoment(2024, 3, 1, 15, 4, 5));
    EXPECT_TRUE(v.has_date() && v.has_time() && v.date.has_day() && v.time.has_second());

    // The epoch and a moment a day before it both give 1970-01-01 00:00:00, so earlier moments are
    // clamped to the epoch.
    DateTimeToMessageDateTime(v, DateTime{});
    EXPECT_EQ(v, MessageMoment(1970, 1, 1, 0, 0, 0));
    DateTimeToMessageDateTime(v, DateTime{-86400000});
    EXPECT_EQ(v, MessageMoment(1970, 1, 1, 0, 0, 0));
}

// Setters and readers tag only the members they touch. The 3 given for tax_type in the text is
// skipped, leaving it 0 and untagged.
TEST(ProtoFields, setterAndReaderMarkTheirTags) {
    TMoney m;
    EXPECT_FALSE(m.has_bills());
    m.set_coins(5);
    EXPECT_TRUE(m.has_coins());
    EXPECT_FALSE(m.has_bills());

    proto::ticket::TTax tax;
    FromJson(json::Parse(R"({"percent":12000,"tax_type":3})"), tax);
    EXPECT_TRUE(tax.has_percent());
    EXPECT_FALSE(tax.has_sum());
    EXPECT_FALSE(tax.has_tax_type());  // has no JSON form
    EXPECT_EQ(tax.tax_type, 0u);
}

// The tax is the share of 12% already inside the price: 300 * 12 / 112 = 32.142857..., which
// writes as 32.1428571428571.
TSimpleTicketRequest OnePositionTicket() {
    TSimpleTicketRequest t;
    t.kkm_ofd_id = 48213;
    t.pin = "1234";
    t.operation = TOperationTypeEnum::OPERATION_SELL;
    t.date_time = MakeDateTime(2024, 3, 1, 15, 4, 5, 250);
    TSimpleItem item;
    item.type = TItemTypeEnum::ITEM_TYPE_COMMODITY;
    item.commodity.name = "Хлеб";
    item.commodity.section_code = "1";
    item.commodity.quantity = 1;
    item.commodity.price = 300;
    item.commodity.sum = 300;
    item.commodity.measure_unit_code = "796";
    t.items.push_back(item);
    t.payments.push_back({TPaymentTypeEnum::PAYMENT_CASH, 500});
    t.taxes.push_back({101, 12, 300.0 * 12 / (12 + 100), true});
    t.amounts.total = 300;
    return t;
}

// The test runs at UTC+5 (see CMakeLists), so 15:04:05.250 local is 10:04:05.250Z.
TEST(TicketBodyJson, onePosition_exactText) {
    // The empty markup and discount form, used four times in the expected text.
    const std::string empty = R"({"name":"","sum":0,"taxes":[],"auxiliary":[]})";
    EXPECT_EQ(
        OnePositionTicket().AsJSON(),
        R"({"kkm_ofd_id":48213,"pin":"1234","is_printable":false,"image_width":0,"operation":2,)"
        R"("date_time":"2024-03-01T10:04:05.250Z","operator":{"id":0,"name":"","access_pin":"",)"
        R"("role":0,"owner_id":0,"email":"","bindings":[],"custom_data":null},"domain":{"type":0},)"
        R"("items":[{"type":1,"commodity":{"name":"\u0425\u043b\u0435\u0431","section_code":"1",)"
        R"("quantity":1,"price":300,"sum":300,"taxes":[],"excise_stamp":"","physical_label":"",)"
        R"("product_id":"","barcode":"","measure_unit_code":"796","auxiliary":[]},"markup":)" +
            empty + R"(,"discount":)" + empty +
            R"(}],"payments":[{"type":0,"sum":500}],)"
            R"("taxes":[{"taxation_type":101,"percent":12,"sum":32.1428571428571,"is_in_total_sum":true}],)"
            R"("amounts":{"total":300,"taken":0,"change":0,"markup":)" +
            empty + R"(,"discount":)" + empty + R"(},"customer_iin_or_bin":"","auxiliary":[]})");
}

// Reading back restores the local moment from the Z text. The tax sum then equals the written
// 15-digit value, not the full double from before writing.
TEST(TicketBodyJson, readsBackWithTheSameMoment) {
    const TSimpleTicketRequest t = OnePositionTicket();
    const TSimpleTicketRequest back = TSimpleTicketRequest::FromJSON(t.AsJSON());
    EXPECT_EQ(back.date_time, t.date_time);
    EXPECT_EQ(back.items, t.items);
    EXPECT_EQ(back.taxes[0].sum, 32.1428571428571);
    EXPECT_EQ(TSimpleTicketRequest::DateTimeMembers(), std::vector<std::string_view>{"date_time"});
}

// The envelope and the body both write back unchanged. The body's five lines include a discount of
// 50 and a markup, and the change is 500.
TEST(RegisteredTicket, fixtureReply_readsEveryLineAndWritesBackUnchanged) {
    const Json data = tellary::testing::FixtureData("trade_operation_reply.json");
    const TExtendedTicketResponse reply = TExtendedTicketResponse::FromJSON(data);
    EXPECT_EQ(reply.AsJSONObject(), data);
    EXPECT_EQ(reply.ofd_name, "ТОО «Дала ОФД»");
    EXPECT_EQ(reply.reg_info.kkm.serial_number, "TLY0037843200000");

    const TTicketRequest ticket = reply.Ticket();
    EXPECT_EQ(ToJson(ticket), data.at("body"));
    ASSERT_EQ(ticket.itemsList.size(), 5u);
    EXPECT_EQ(ticket.itemsList[1].type, TItemTypeEnum::ITEM_TYPE_DISCOUNT);
    EXPECT_EQ(MoneyToAmount(ticket.itemsList[1].discount.sum), 50.0);
    EXPECT_EQ(ticket.itemsList[3].type, TItemTypeEnum::ITEM_TYPE_MARKUP);
    EXPECT_EQ(ticket.itemsList[4].commodity.quantity, 1500u);
    EXPECT_EQ(MoneyToAmount(ticket.amounts.change), 500.0);
    EXPECT_EQ(ticket.printed_document_number, 923456781234u);
    EXPECT_EQ(MessageDateTimeToDateTime(ticket.date_time), MakeDateTime(2024, 5, 17, 9, 30));

    // Reading the body straight into a command wrapper's ticket gives the same message as
    // Ticket().
    proto::message::TRequest request;
    request.set_command(proto::message::TCommandTypeEnum::COMMAND_TICKET);
    FromJson(reply.body, request.ticket, "body");
    EXPECT_EQ(request.ticket, ticket);
}

// Member names match in any case, and Operation 3 reads as a sell return. Absent lists and
// messages stay empty and untagged.
TEST(RegisteredTicket, memberCaseIgnored_missingListsEmpty) {
    TTicketRequest ticket;
    FromJson(json::Parse(R"({"Operation":3,"OPERATOR":{"Name":"Айгерим"}})"), ticket);
    EXPECT_EQ(ticket.operation, TOperationTypeEnum::OPERATION_SELL_RETURN);
    EXPECT_EQ(ticket.operator_.name, "Айгерим");
    EXPECT_TRUE(ticket.itemsList.empty());
    EXPECT_FALSE(ticket.has_amounts());
}

}  // namespace
