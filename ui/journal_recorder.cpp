#include "ui/journal_recorder.h"

#include <exception>

#include "core/json.h"
#include "core/money.h"
#include "documents/document_render.h"
#include "fiscal/document_listing.h"
#include "fiscal/simple_ticket.h"
#include "ui/log.h"

namespace tellary {
namespace {

store::TicketOperation OperationOf(const std::optional<proto::common::TOperationTypeEnum>& op) {
    using proto::common::TOperationTypeEnum;
    if (!op) return store::TicketOperation::None;
    switch (*op) {
        case TOperationTypeEnum::OPERATION_SELL:
            return store::TicketOperation::Sale;
        case TOperationTypeEnum::OPERATION_BUY:
            return store::TicketOperation::Purchase;
        case TOperationTypeEnum::OPERATION_SELL_RETURN:
            return store::TicketOperation::SaleReturn;
        case TOperationTypeEnum::OPERATION_BUY_RETURN:
            return store::TicketOperation::PurchaseReturn;
    }
    return store::TicketOperation::None;
}

store::JournalEntry EntryOf(const TJournalDocument& document) {
    store::JournalEntry e;
    e.kind = document.kind;
    e.kkmId = document.kkmId;
    e.kkmOfdId = document.kkmOfdId;
    e.kkmName = document.kkmName;
    e.request = RequestWithoutPin(document.request);
    e.clientId = document.clientId;
    e.advertisingText = document.advertisingText;
    return e;
}

TDocumentListing ListReply(store::DocumentKind kind, const std::string& reply) {
    switch (kind) {
        case store::DocumentKind::Receipt:
            return ListTicketReply(reply);
        case store::DocumentKind::XReport:
        case store::DocumentKind::ZReport:
        case store::DocumentKind::SectionsReport:
        case store::DocumentKind::OperatorsReport:
            return ListReportReply(reply);
        case store::DocumentKind::Deposit:
        case store::DocumentKind::Withdrawal:
            return ListMoneyPlacementReply(reply);
    }
    throw std::invalid_argument("unknown document kind");
}

}  // namespace

store::DocumentKind JournalKindOf(documents::TDocumentKind kind) {
    switch (kind) {
        case documents::TDocumentKind::Receipt:
            return store::DocumentKind::Receipt;
        case documents::TDocumentKind::XReport:
            return store::DocumentKind::XReport;
        case documents::TDocumentKind::ZReport:
            return store::DocumentKind::ZReport;
        case documents::TDocumentKind::SectionsReport:
            return store::DocumentKind::SectionsReport;
        case documents::TDocumentKind::OperatorsReport:
            return store::DocumentKind::OperatorsReport;
        case documents::TDocumentKind::Deposit:
            return store::DocumentKind::Deposit;
        case documents::TDocumentKind::Withdrawal:
            return store::DocumentKind::Withdrawal;
    }
    throw std::invalid_argument("unknown document kind");
}

std::string RequestWithoutPin(const std::string& body) {
    try {
        json::Json request = json::Parse(body);
        if (!request.is_object() || !request.contains("pin")) return body;
        request["pin"] = "";
        return json::Write(request);
    } catch (const std::exception&) {
        return body;
    }
}

void TJournalRecorder::SetDatabase(std::shared_ptr<store::LocalDatabase> database) {
    {
        const std::lock_guard lock(FMutex);
        FDatabase = std::move(database);
        FReady = true;
    }
    FOpened.notify_all();
}

std::shared_ptr<store::LocalDatabase> TJournalRecorder::Database() {
    std::unique_lock lock(FMutex);
    FOpened.wait_for(lock, kOpenWait, [this] { return FReady; });
    return FDatabase;
}

std::int64_t TJournalRecorder::LastStoredId() const {
    const std::lock_guard lock(FMutex);
    return FLastId;
}

bool TJournalRecorder::Store(const store::JournalEntry& entry) {
    const std::shared_ptr<store::LocalDatabase> database = Database();
    if (!database) {
        qCWarning(lcWindow) << "document not kept: the journal of documents is not open";
        return false;
    }
    try {
        const std::int64_t id = store::Journal(database).Store(entry);
        const std::lock_guard lock(FMutex);
        FLastId = std::max(FLastId, id);
        return true;
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "document not kept in the journal:" << error.what();
        return false;
    }
}

bool TJournalRecorder::Record(const TJournalDocument& document, const std::string& reply) {
    store::JournalEntry e = EntryOf(document);
    try {
        TDocumentListing listing = ListReply(document.kind, reply);
        e.shiftNumber = listing.shiftNumber;
        e.documentNumber = listing.documentNumber;
        e.fiscalSign = std::move(listing.fiscalSign);
        e.dateTime = listing.dateTime;
        e.totalUnits = listing.totalUnits;
        e.operatorName = std::move(listing.operatorName);
        e.operation = OperationOf(listing.operation);
        e.positionNames = std::move(listing.positionNames);
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "document not kept: its reply cannot be listed:" << error.what();
        return false;
    }
    e.reply = reply;
    return Store(e);
}

bool TJournalRecorder::RecordWithoutReply(const TJournalDocument& document,
                                          std::int32_t shiftNumber, std::int32_t documentNumber) {
    store::JournalEntry e = EntryOf(document);
    e.shiftNumber = shiftNumber;
    e.documentNumber = documentNumber;
    e.dateTime = Now();
    e.withoutReply = true;
    // The request tells what was sold and for how much; the reply that would say so is lost.
    if (document.kind == store::DocumentKind::Receipt) {
        e.operation = store::TicketOperation::Sale;
        try {
            const auto sent = TSimpleTicketRequest::FromJSON(document.request);
            e.operation = OperationOf(sent.operation);
            e.totalUnits = money::UnitsFromTenge(sent.amounts.total);
            for (const TSimpleItem& item : sent.items)
                if (!item.commodity.name.empty()) e.positionNames.push_back(item.commodity.name);
        } catch (const std::exception& error) {
            qCWarning(lcWindow) << "the request of a receipt without reply cannot be read:"
                                << error.what();
        }
    }
    return Store(e);
}

}  // namespace tellary
