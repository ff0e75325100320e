// Feeds arbitrary bytes to the readers of the replies the configurator gets from the core:
// cash box and operator records, the ticket reply with its registered ticket and the report
// reply with its X/Z report. A reader may refuse its input only with our own exception types;
// whatever it accepts must write back into text that reads again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_common.h"
#include "fiscal/proto_report.h"
#include "fiscal/proto_ticket.h"
#include "records/kkm_object.h"
#include "records/kkm_operator.h"

namespace {

using tellary::json::Json;

template <typename Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const tellary::json::ParseError&) {
    } catch (const tellary::json::ReadError&) {
    } catch (const tellary::proto::ConversionError&) {
    }
}

// Text we wrote ourselves must be readable again; anything else is a writer/reader mismatch.
template <typename T>
void MustReadBack(const Json& written) {
    try {
        T again;
        FromJson(tellary::json::Parse(tellary::json::Write(written)), again);
    } catch (const std::exception&) {
        std::abort();
    }
}

void Dates(const tellary::proto::common::TDateTime& value) {
    Guarded([&] { tellary::proto::common::MessageDateTimeToDateTime(value); });
}

void ReadAll(const Json& data) {
    Guarded([&] {
        const auto kkm = tellary::TKKMObject::FromJSON(data);
        MustReadBack<tellary::TKKMObject>(kkm.AsJSONObject());
    });
    Guarded([&] {
        const auto op = tellary::TKKMOperator::FromJSON(data);
        MustReadBack<tellary::TKKMOperator>(op.AsJSONObject());
    });
    Guarded([&] {
        const auto reply = tellary::TExtendedTicketResponse::FromJSON(data);
        MustReadBack<tellary::TExtendedTicketResponse>(reply.AsJSONObject());
        const auto ticket = reply.Ticket();
        MustReadBack<tellary::proto::ticket::TTicketRequest>(ToJson(ticket));
        Dates(ticket.date_time);
        for (const auto& item : ticket.itemsList)
            tellary::proto::common::MoneyToAmount(item.commodity.sum);
    });
    Guarded([&] {
        const auto reply = tellary::TExtendedReportResponse::FromJSON(data);
        MustReadBack<tellary::TExtendedReportResponse>(reply.AsJSONObject());
        const auto report = reply.Report();
        MustReadBack<tellary::proto::report::TZXReport>(ToJson(report));
        Dates(report.date_time);
        Dates(report.open_shift_time);
        Dates(report.close_shift_time);
        tellary::proto::report::RevenueAmount(report.revenue);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Json root;
    try {
        root = tellary::json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const tellary::json::ParseError&) {
        return 0;
    }
    // Seeds are whole reply envelopes; a list reply carries its records in an array.
    const Json* payload = tellary::json::Find(root, "response_data");
    const Json& records = payload != nullptr ? *payload : root;
    if (records.is_array()) {
        for (const Json& element : records) ReadAll(element);
    } else {
        ReadAll(records);
    }
    return 0;
}
