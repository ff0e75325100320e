// Tickets, money placements and reports: the commands that move money and counters.

#include <cstdint>

#include "core/datetime.h"
#include "core/money.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_command.h"
#include "fiscal/simple_requests.h"
#include "records/json_fields.h"
#include "sim/auth.h"
#include "sim/core_service.h"
#include "sim/registration.h"
#include "sim/report_builder.h"
#include "sim/sim_error.h"
#include "sim/ticket_message.h"

namespace tellary::sim {

namespace {

using proto::message::TCommandTypeEnum;

DateTime Local(std::int64_t unixMs) {
    return unixMs == 0 ? DateTime{} : UtcToLocal(FromUnixMs(unixMs));
}

CashBox LoadForFiscal(CommandContext& ctx, std::uint32_t kkmOfdId, Permission permission) {
    RequirePermission(ctx.actor, permission);
    std::optional<CashBox> box = ctx.store.cashBoxByOfdId(kkmOfdId);
    if (!box) throw SimError(code::kInvalidKkmOfdId);
    RequireBinding(ctx.actor, box->record.id);
    if (box->record.is_blocked) throw SimError(code::kKkmBlocked);
    return std::move(*box);
}

bool IsOpen(const CashBox& box) { return box.record.shift_state == TShiftState::ssOpened; }

// The refusals of receipts and money placements by age. The shift comes first: the Z report
// that mends it is at hand, a connection may not be. A cash box the core sees connected again
// (started without --offline) sends what it kept and works on.
void CheckAges(const CommandContext& ctx, const CashBox& box) {
    CheckShiftAge(IsOpen(box), box.shiftOpenedMs, ctx.nowMs);
    const DateTime since = box.record.offline_start_date;
    CheckOfflineAge(ctx.config.offline && box.record.is_offline && !since.isZero(),
                    since.isZero() ? 0 : ToUnixMs(LocalToUtc(since)), ctx.nowMs);
}

void EnsureShiftOpen(CommandContext& ctx, CashBox& box) {
    if (IsOpen(box)) return;
    box.record.shift_state = TShiftState::ssOpened;
    box.shiftOpenedMs = ctx.nowMs;
    box.shiftClosedMs = 0;
    box.startNonNullable = box.nonNullable;
    box.revenue = 0;
    box.shiftVolume = 0;
    ctx.store.openShift(box.record.id, box.record.fr_shift_number, ctx.nowMs);
}

// --offline keeps a cash box offline; started without it, the cash box is back online with its
// next document.
bool RegistersOffline(CommandContext& ctx, CashBox& box) {
    if (!ctx.config.offline) {
        if (box.record.is_offline) {
            box.record.is_offline = false;
            box.record.offline_end_date = Local(ctx.nowMs);
        }
        return false;
    }
    if (!box.record.is_offline) {
        box.record.is_offline = true;
        box.record.offline_start_date = Local(ctx.nowMs);
        box.record.offline_end_date = DateTime{};
    }
    return true;
}

// The members every fiscal reply shares, taken from the cash box after the command.
void FillCommon(TExtendedResponse& r, const CommandContext& ctx, const CashBox& box,
                TCommandTypeEnum command, bool offline) {
    r.command_type = static_cast<std::uint8_t>(command);
    r.is_offline = offline;
    r.is_invalid_token = box.record.is_invalid_token;
    r.kkm_local_name = box.record.local_name;
    r.operator_name = ctx.actor.name;
    r.fr_shift_number = box.record.fr_shift_number;
    r.shift_state = box.record.shift_state;
    if (box.record.reg_info) r.reg_info = *box.record.reg_info;
    r.vat_certificate = box.record.vat_certificate;
    r.ads_info = box.record.ads_info;
}

std::int32_t TakeDocumentNumber(CashBox& box) { return box.record.shift_document_number++; }

// Adds a document to the shift's volume. The Z report may still withdraw the whole drawer into
// the shift's sums, so the volume and the drawer must fit in range together: then the reports of
// the shift can always be built and the shift always closed.
void AddToShift(CashBox& box, Units weight) {
    box.shiftVolume += weight;
    if (box.shiftVolume > Units(INT64_MAX) - box.cash) ThrowMoneyOverflow();
}

// Records a placement in the store and returns its message; the drawer is updated by the caller.
proto::report::TMoneyPlacementRequest Place(CommandContext& ctx, CashBox& box, int operation,
                                            Units sum, bool offline, std::int32_t document) {
    proto::report::TMoneyPlacementRequest m;
    proto::common::DateTimeToMessageDateTime(m.datetime, Local(ctx.nowMs));
    m.MarkField(1);
    m.set_operation(static_cast<proto::report::TMoneyPlacementEnum>(operation));
    m.set_sum(ToMoney(sum));
    m.set_is_offline(offline);
    m.set_fr_shift_number(static_cast<std::uint32_t>(box.record.fr_shift_number));
    m.set_printed_document_number(static_cast<std::uint64_t>(document));
    m.operator_.set_code(static_cast<std::uint32_t>(ctx.actor.id));
    m.operator_.set_name(ctx.actor.name);
    m.MarkField(7);
    ctx.store.insertPlacement({box.record.id, box.record.fr_shift_number, document, operation, sum,
                               offline, ctx.nowMs, json::Write(ToJson(m))});
    return m;
}

}  // namespace

json::Json TradeOperation(CommandContext& ctx) {
    TSimpleTicketRequest request;
    FromJson(ctx.body, request);
    // The readers keep ordinals this core does not know; a ticket must not register with one.
    if (!IsKnown(request.domain.type)) throw SimError(code::kInvalidFields);
    CashBox box = LoadForFiscal(ctx, request.kkm_ofd_id, Permission::Fiscal);
    CheckAges(ctx, box);
    const TicketInput input = ToTicketInput(request);
    // The rates are those of the day the core registers the ticket on, by its own clock.
    const Settlement settlement = SettleTicket(input, box.cash, vat::DayOf(Local(ctx.nowMs)));

    EnsureShiftOpen(ctx, box);
    Registration reg;
    reg.momentLocal = Local(ctx.nowMs);
    reg.operatorCode = static_cast<std::uint32_t>(ctx.actor.id);
    reg.operatorName = ctx.actor.name;
    reg.shiftNumber = box.record.fr_shift_number;
    reg.documentNumber = TakeDocumentNumber(box);
    reg.printedNumber = ctx.store.nextPrintedNumber();
    reg.offline = RegistersOffline(ctx, box);
    if (reg.offline) {
        reg.offlineNumber = ++box.record.offline_ticket_number;
    } else {
        reg.fiscalSign = FiscalSign(reg.printedNumber, box.record.ofd_id);
    }
    const proto::ticket::TTicketRequest ticket =
        BuildRegisteredTicket(request, input, settlement, reg);

    box.cash += settlement.drawerDelta;
    box.revenue += settlement.revenueDelta;
    box.nonNullable[static_cast<std::size_t>(input.operation)] += settlement.total;
    AddToShift(box, ReportWeight(FactsFromTicket(ticket)));
    ++box.record.req_num;

    json::Json body = ToJson(ticket);
    ctx.store.insertTicket({0, box.record.id, reg.shiftNumber, reg.documentNumber, input.operation,
                            settlement.total, settlement.drawerDelta, reg.offline, ctx.nowMs,
                            json::Write(body)});
    ctx.store.updateCashBox(box);

    TExtendedTicketResponse reply;
    FillCommon(reply, ctx, box, TCommandTypeEnum::COMMAND_TICKET, reg.offline);
    reply.shift_document_number = reg.documentNumber;
    reply.body = std::move(body);
    const std::optional<TOfdRecord> ofd = ctx.store.ofd(box.record.ofd_uid);
    const std::string rnm = box.record.reg_info ? box.record.reg_info->kkm.fns_kkm_id : "";
    reply.fiscal_id = reg.offline ? std::to_string(reg.offlineNumber) : reg.fiscalSign;
    if (ofd) {
        reply.ofd_name = ofd->name;
        reply.ofd_url = ofd->consumerAddress;
        reply.qr_code = CheckUrl(ofd->consumerAddress, reply.fiscal_id, rnm,
                                 UnitsToTiyn(settlement.total), reg.momentLocal);
    }
    return reply.AsJSONObject();
}

json::Json MoneyPlacement(CommandContext& ctx) {
    TSimpleMoneyPlacementRequest request;
    FromJson(ctx.body, request);
    CashBox box = LoadForFiscal(ctx, request.kkm_ofd_id, Permission::Fiscal);
    CheckAges(ctx, box);
    const int operation = static_cast<int>(request.operation);
    const Units sum = ToUnits(request.sum);
    const Units delta = SettlePlacement(operation, sum, box.cash);

    EnsureShiftOpen(ctx, box);
    const bool offline = RegistersOffline(ctx, box);
    const std::int32_t document = TakeDocumentNumber(box);
    const auto message = Place(ctx, box, operation, sum, offline, document);
    box.cash += delta;
    AddToShift(box, ReportWeight(PlacementFacts{operation, sum, offline}));
    ctx.store.updateCashBox(box);

    TExtendedResponse reply;
    FillCommon(reply, ctx, box, TCommandTypeEnum::COMMAND_MONEY_PLACEMENT, offline);
    reply.shift_document_number = document;
    reply.body = ToJson(message);
    return reply.AsJSONObject();
}

json::Json ZXReport(CommandContext& ctx) {
    // Read the type before the record so that an unknown type gets its own code, not "bad field".
    // A request that names no type is refused rather than read as Z: closing a shift cannot be
    // undone, so it must be asked for.
    int reportType = -1;
    json::Get(ctx.body, "report_type", reportType);
    if (reportType < kReportZ || reportType > kReportOperators)
        throw SimError(code::kInvalidReportType);
    TSimpleReportRequest request;
    FromJson(ctx.body, request);
    CashBox box = LoadForFiscal(ctx, request.kkm_ofd_id, Permission::Reports);
    if (!IsOpen(box)) throw SimError(code::kOperationFailed);

    const bool closing = reportType == kReportZ;
    const bool offline = ctx.config.offline;
    if (closing && box.record.auto_withdraw_money && box.cash > 0) {
        Place(ctx, box, kWithdrawal, box.cash, offline, TakeDocumentNumber(box));
        box.cash = 0;
    }

    std::vector<TicketFacts> tickets;
    for (const StoredTicket& t : ctx.store.tickets(box.record.id, box.record.fr_shift_number)) {
        proto::ticket::TTicketRequest message;
        FromJson(json::Parse(t.body), message);
        tickets.push_back(FactsFromTicket(message));
    }
    std::vector<PlacementFacts> placements;
    for (const StoredPlacement& p : ctx.store.placements(box.record.id, box.record.fr_shift_number))
        placements.push_back({p.operation, p.sum, p.offline});

    ReportFrame frame;
    frame.reportType = reportType;
    frame.momentLocal = Local(ctx.nowMs);
    frame.shiftNumber = box.record.fr_shift_number;
    frame.openedLocal = Local(box.shiftOpenedMs);
    frame.closedLocal = closing ? Local(ctx.nowMs) : DateTime{};
    frame.cash = box.cash;
    frame.revenue = box.revenue;
    frame.startNonNullable = box.startNonNullable;
    frame.nonNullable = box.nonNullable;
    frame.ticketTotals = ctx.store.ticketTotals(box.record.id);
    frame.placementTotals = ctx.store.placementTotals(box.record.id);
    const ShiftStats stats = CollectShiftStats(tickets, placements);
    json::Json body = ToJson(BuildZXReport(stats, frame));

    TExtendedReportResponse reply;
    reply.shift_document_number = box.record.shift_document_number;
    if (closing) {
        ctx.store.closeShift(box.record.id, box.record.fr_shift_number, ctx.nowMs,
                             json::Write(body));
        box.record.shift_state = TShiftState::ssClosed;
        box.shiftClosedMs = ctx.nowMs;
        box.revenue = 0;
        ++box.record.fr_shift_number;
        box.record.shift_document_number = 1;
    }
    ctx.store.updateCashBox(box);

    FillCommon(reply, ctx, box,
               closing ? TCommandTypeEnum::COMMAND_CLOSE_SHIFT : TCommandTypeEnum::COMMAND_REPORT,
               offline);
    reply.fr_shift_number = frame.shiftNumber;
    reply.report_type = static_cast<std::uint8_t>(reportType);
    std::array<Units, 5> byKind{};
    for (const TicketOperationStats& op : stats.tickets)
        for (const auto& [kind, cs] : op.payments)
            if (kind >= 0 && kind < 5) byKind[static_cast<std::size_t>(kind)] += cs.sum;
    for (Units u : byKind) reply.total_payments.push_back(money::TengeFromUnits(u.value()));
    reply.body = std::move(body);
    return reply.AsJSONObject();
}

}  // namespace tellary::sim
