// What the journal lists about a document, read from each kind of reply the core sends: the
// numbers and the moment the document prints, the total, the operator, and for a receipt its
// operation and commodity names (not its discount and markup lines).

#include "fiscal/document_listing.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "fixture.h"

namespace tellary {
namespace {

using Reader = TDocumentListing (*)(std::string_view);

struct ListingCase {
    const char* fixture;
    Reader read;
    std::int64_t shift;
    std::int64_t document;
    const char* fiscalSign;
    DateTime moment;
    std::int64_t totalUnits;
    int reportType;
};

class ListingTable : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingTable, listsWhatTheDocumentPrints) {
    const ListingCase& c = GetParam();
    const TDocumentListing l = c.read(testing::FixtureText(c.fixture));
    EXPECT_EQ(l.shiftNumber, c.shift);
    EXPECT_EQ(l.documentNumber, c.document);
    EXPECT_EQ(l.fiscalSign, c.fiscalSign);
    EXPECT_EQ(l.dateTime, c.moment);
    EXPECT_EQ(l.totalUnits, c.totalUnits);
    EXPECT_EQ(l.operatorName, "Айгерим Сапарова");
    EXPECT_EQ(l.reportType, c.reportType);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ListingTable,
    ::testing::Values(
        // The receipt prints the body's document number, which differs from the envelope's.
        ListingCase{"trade_operation_reply.json", ListTicketReply, 12, 7, "923456781234",
                    MakeDateTime(2024, 5, 17, 9, 30, 0), 18'200'000, -1},
        ListingCase{"zx_report_x_reply.json", ListReportReply, 12, 9, "",
                    MakeDateTime(2024, 5, 17, 14, 12, 30), 487'202'500, 1},
        ListingCase{"zx_report_z_reply.json", ListReportReply, 12, 10, "",
                    MakeDateTime(2024, 5, 17, 21, 5, 0), 487'202'500, 0},
        ListingCase{"zx_report_sections_reply.json", ListReportReply, 12, 9, "",
                    MakeDateTime(2024, 5, 17, 14, 12, 30), 487'202'500, 2},
        ListingCase{"money_placement_deposit_reply.json", ListMoneyPlacementReply, 12, 5, "",
                    MakeDateTime(2024, 5, 17, 10, 15, 42), 100'000'000, -1},
        ListingCase{"money_placement_withdrawal_reply.json", ListMoneyPlacementReply, 12, 6, "",
                    MakeDateTime(2024, 5, 17, 18, 40, 5), 50'005'000, -1}));

TEST(DocumentListing, receiptNamesItsOperationAndOnlyItsCommodities) {
    const TDocumentListing l = ListTicketReply(testing::FixtureText("trade_operation_reply.json"));
    EXPECT_EQ(l.operation, proto::common::TOperationTypeEnum::OPERATION_SELL);
    EXPECT_EQ(l.positionNames,
              (std::vector<std::string>{"Нан ақ / Хлеб белый", "Сүт 3,2% / Молоко 3,2% 1 л",
                                        "Қант / Сахар"}));
    // The envelope alone (response_data) reads the same as the whole reply.
    const std::string data =
        json::Write(testing::FixtureData("trade_operation_reply.json"), /*indent=*/false);
    EXPECT_EQ(ListTicketReply(data).positionNames, l.positionNames);
}

TEST(DocumentListing, replyThatDoesNotFitThrows) {
    for (const char* text :
         {"", "[]", "{\"response_data\": 5}", "{\"response_data\": {\"body\": 7}}"})
        EXPECT_ANY_THROW(ListTicketReply(text)) << text;
}

}  // namespace
}  // namespace tellary
