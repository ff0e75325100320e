#pragma once
// What a list of kept documents shows about one document, read from the reply the core sent for
// it: numbers, fiscal sign, moment, total, operator and, for a receipt, its operation and the
// names of its positions. The reply is the whole envelope or its response_data object.
//
// Each reader throws json::ParseError / json::ReadError when the reply does not fit, and
// proto::ConversionError for a date that does not exist, as the documents' own readers do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/json.h"
#include "fiscal/proto_common.h"

namespace tellary {

struct TDocumentListing {
    std::int64_t shiftNumber = 0;
    std::int64_t documentNumber = 0;
    std::string fiscalSign;  // as the receipt prints it; empty for reports and slips
    DateTime dateTime;
    std::int64_t totalUnits =
        0;  // 1/10000 tenge: a receipt's total, a report's revenue, a slip's sum
    std::string operatorName;
    // A receipt's operation; none for reports and slips.
    std::optional<proto::common::TOperationTypeEnum> operation;
    std::vector<std::string> positionNames;  // a receipt's commodities, in order
    int reportType = -1;                     // a report's report_type
};

TDocumentListing ListTicketReply(std::string_view reply);
TDocumentListing ListReportReply(std::string_view reply);
TDocumentListing ListMoneyPlacementReply(std::string_view reply);

// The response_data object of a reply, whether the text is the whole envelope or only it.
// Throws json::ReadError (or the parser's error) for a text that is neither.
json::Json ReplyData(std::string_view reply);

}  // namespace tellary
