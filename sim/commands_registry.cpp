// Cash boxes, operators and OFDs: the commands that manage who and what the core serves.

#include <algorithm>
#include <cctype>

#include "core/datetime.h"
#include "records/json_fields.h"
#include "sim/auth.h"
#include "sim/core_service.h"
#include "sim/options.h"
#include "sim/registration.h"
#include "sim/sim_error.h"

namespace tellary::sim {

namespace {

// SaveKKM refuses a new cash box with kKkmLimit once cashBoxCount reaches this. With 50 stored,
// the 51st creation is refused, while edits of existing boxes are not counted.
constexpr std::int64_t kMaxCashBoxes = 50;
// SaveOperator checks this only when creating an operator (id 0): with 100 stored, a new one is
// refused with kOperatorLimit.
constexpr std::int64_t kMaxOperators = 100;

// Serializes each operator in the order given, so callers decide the order and the filtering.
json::Json OperatorsJson(const std::vector<TKKMOperator>& ops) {
    json::Json out = json::Json::array();
    for (const TKKMOperator& op : ops) out.push_back(op.AsJSONObject());
    return out;
}

// The cash box record as listed: the record plus the operators bound to it. The OFD token is
// the cash box's credential with its OFD; only an administrator, who may change it, sees it.
json::Json CashBoxJson(const CashBox& box, const std::vector<TKKMOperator>& ops,
                       const TKKMOperator& actor) {
    TKKMObject record = box.record;
    if (!IsAdministrator(actor)) record.ofd_token = 0;
    // The bindings are rebuilt from the operators' side. The record's own list is dropped, and
    // each operator bound to this id adds its id, in the order of ops.
    record.bindings.clear();
    for (const TKKMOperator& op : ops)
        if (IsBound(op, record.id)) record.bindings.push_back(op.id);
    return record.AsJSONObject();
}

// True for an empty string as well as one made only of whitespace, so SaveOperator refuses both as
// names. The unsigned char cast keeps std::isspace defined for bytes above 127.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

// --- operators ---------------------------------------------------------------------------------

json::Json GetOperatorList(CommandContext& ctx) {
    // Every role that has any permission holds ListOwn, so this refuses only lrUnknown and roles
    // that no case matches.
    RequirePermission(ctx.actor, Permission::ListOwn);
    // The caller always comes first; a non-administrator gets only this one entry.
    std::vector<TKKMOperator> out{ctx.actor};
    if (IsAdministrator(ctx.actor)) {
        // Skipping the caller's id keeps an administrator from being listed twice.
        for (TKKMOperator& op : ctx.store.operators())
            if (op.id != ctx.actor.id) out.push_back(std::move(op));
    }
    return OperatorsJson(out);
}

json::Json SaveOperator(CommandContext& ctx) {
    RequirePermission(ctx.actor, Permission::Administer);
    TKKMOperator op = TKKMOperator::FromJSON(ctx.body);
    // The readers keep a role this core does not know; it must not be stored.
    if (IsBlank(op.name) || op.role == TKKMOperatorRole::lrUnknown || !IsKnown(op.role) ||
        !IsValidPin(op.access_pin))
        throw SimError(code::kInvalidFields);

    std::optional<TKKMOperator> existing;
    // A nonzero id is an edit and must name a stored operator. Id 0 is a creation, and only a
    // creation is counted against kMaxOperators.
    if (op.id != 0) {
        existing = ctx.store.operatorById(op.id);
        if (!existing) throw SimError(15);  // invalid_operator_code
    } else if (ctx.store.operatorCount() >= kMaxOperators) {
        throw SimError(code::kOperatorLimit);
    }
    // CoreService::run finds the actor by PIN, so a PIN may belong to only one operator. The
    // holder may be the operator being edited, which keeps its own PIN.
    const std::optional<TKKMOperator> holder = ctx.store.operatorByPin(op.access_pin);
    if (holder && holder->id != op.id) throw SimError(code::kPinAlreadyUsed);

    // Every bound id must name an existing cash box. Duplicates are dropped and the first
    // occurrence is kept, so [3, 5, 3] is stored as [3, 5].
    std::vector<std::int64_t> bindings;
    for (std::int64_t id : op.bindings) {
        if (!ctx.store.cashBoxById(id)) throw SimError(code::kInvalidBindings);
        if (std::find(bindings.begin(), bindings.end(), id) == bindings.end())
            bindings.push_back(id);
    }
    op.bindings = std::move(bindings);

    // Demoting the last administrator would lock everybody out of the core's settings.
    if (existing && IsAdministrator(*existing) && !IsAdministrator(op) &&
        ctx.store.administratorCount() <= 1)
        throw SimError(14);  // operator_update_error

    // The id is taken only after every check has passed, so a refused save never reaches
    // nextOperatorId.
    if (op.id == 0) op.id = ctx.store.nextOperatorId();
    // putOperator serves both creation and edit. The reply echoes the stored form, with the
    // cleaned bindings and the assigned id.
    ctx.store.putOperator(op);
    return op.AsJSONObject();
}

json::Json DeleteOperator(CommandContext& ctx) {
    RequirePermission(ctx.actor, Permission::Administer);
    const TKKMOperator request = TKKMOperator::FromJSON(ctx.body);
    const std::optional<TKKMOperator> op = ctx.store.operatorById(request.id);
    // An operator cannot delete itself, and an unknown id fails with the same code.
    if (!op || op->id == ctx.actor.id) throw SimError(code::kOperatorDeleteError);
    // An administrator is removed only while another one remains, so the core always keeps at
    // least one.
    if (IsAdministrator(*op) && ctx.store.administratorCount() <= 1)
        throw SimError(code::kOperatorDeleteError);
    ctx.store.deleteOperator(op->id);
    return json::Json();
}

// --- OFDs --------------------------------------------------------------------------------------

json::Json GetOFDList(CommandContext& ctx) {
    // Only an administrator may list OFDs. An empty uid lists every OFD; otherwise only the OFD
    // with exactly that uid is listed, and the result is an empty array when none matches.
    RequirePermission(ctx.actor, Permission::Administer);
    std::string uid;
    json::Get(ctx.body, "uid", uid);
    json::Json out = json::Json::array();
    for (const TOfdRecord& ofd : ctx.store.ofds())
        if (uid.empty() || ofd.uid == uid) out.push_back(ToJson(ofd));
    return out;
}

json::Json GetVendorId(CommandContext& ctx) {
    RequirePermission(ctx.actor, Permission::Administer);
    std::string uid;
    json::Get(ctx.body, "ofd_uid", uid);
    const std::optional<TOfdRecord> ofd = ctx.store.ofd(uid);
    if (!ofd) throw SimError(code::kInvalidOfdUid);
    // The vendor id is built from the OFD's prefix and the command's moment in local time.
    const DateTime made = UtcToLocal(FromUnixMs(ctx.nowMs));
    const std::string vendorId = MakeVendorId(ofd->vendorIdPrefix, made);
    // The manufacture date sent back is derived from the generated id, not read from the clock a
    // second time.
    return {{"vendor_id", vendorId},
            {"manufacture_date", jsonio::DateTimeToJson(ManufactureDateFromVendorId(vendorId))}};
}

// --- cash boxes --------------------------------------------------------------------------------

json::Json GetKKMList(CommandContext& ctx) {
    // Administrators see every cash box; other operators see only the boxes in their bindings.
    RequirePermission(ctx.actor, Permission::ListOwn);
    // Operators are loaded once, so each box's bindings are built without another store read.
    const std::vector<TKKMOperator> ops = ctx.store.operators();
    json::Json out = json::Json::array();
    for (const CashBox& box : ctx.store.cashBoxes())
        if (IsAdministrator(ctx.actor) || IsBound(ctx.actor, box.record.id))
            out.push_back(CashBoxJson(box, ops, ctx.actor));
    return out;
}

json::Json SaveKKM(CommandContext& ctx) {
    RequirePermission(ctx.actor, Permission::Administer);
    const TKKMObject sent = TKKMObject::FromJSON(ctx.body);

    CashBox box;
    // Id 0 creates a box. The OFD must exist, ofd_id and ofd_token must be nonzero, no other box
    // may use the same ofd_id, and the box count must be below kMaxCashBoxes.
    if (sent.id == 0) {
        const std::optional<TOfdRecord> ofd = ctx.store.ofd(sent.ofd_uid);
        if (!ofd) throw SimError(code::kInvalidOfdUid);
        if (sent.ofd_id == 0) throw SimError(code::kInvalidKkmOfdId);
        if (sent.ofd_token == 0) throw SimError(code::kInvalidKkmToken);
        if (ctx.store.cashBoxByOfdId(sent.ofd_id)) throw SimError(code::kKkmSaveError);
        if (ctx.store.cashBoxCount() >= kMaxCashBoxes) throw SimError(code::kKkmLimit);
        box.record.ofd_id = sent.ofd_id;
        box.record.ofd_uid = sent.ofd_uid;
        // A vendor id left empty is generated from the OFD prefix and the current local time, in
        // the same way as in GetVendorId.
        box.record.vendor_id =
            sent.vendor_id.empty()
                ? MakeVendorId(ofd->vendorIdPrefix, UtcToLocal(FromUnixMs(ctx.nowMs)))
                : sent.vendor_id;
        box.record.owner_id = 1;
    } else {
        // An edit starts from the stored record, which keeps its ofd_id and ofd_uid, and takes
        // only the fields copied below. A zero token is refused here too.
        std::optional<CashBox> found = ctx.store.cashBoxById(sent.id);
        if (!found) throw SimError(code::kKkmSaveError);
        if (sent.ofd_token == 0) throw SimError(code::kInvalidKkmToken);
        box = std::move(*found);
    }
    // Only what a configurator may change; counters, sums and registration stay the core's.
    box.record.ofd_token = sent.ofd_token;
    box.record.local_name = sent.local_name;
    box.record.use_software_vpn = sent.use_software_vpn;
    box.record.auto_withdraw_money = sent.auto_withdraw_money;
    box.record.vat_certificate = sent.vat_certificate;
    box.record.custom_data = sent.custom_data;
    box.record.printer = sent.printer;

    if (sent.id == 0) {
        // The registration is simulated from the record as it stands after insertCashBox, then
        // written with a second update inside the same command.
        ctx.store.insertCashBox(box);
        box.record.reg_info = SimulateRegistration(box.record);
        ctx.store.updateCashBox(box);
    } else {
        ctx.store.updateCashBox(box);
    }
    // The reply shows the box as GetKKMList would for this actor, token hiding included.
    return CashBoxJson(box, ctx.store.operators(), ctx.actor);
}

json::Json DeleteKKM(CommandContext& ctx) {
    RequirePermission(ctx.actor, Permission::Administer);
    const TKKMObject sent = TKKMObject::FromJSON(ctx.body);
    const std::optional<CashBox> box = ctx.store.cashBoxById(sent.id);
    if (!box) throw SimError(code::kKkmDeleteError);
    // A box with an open shift cannot be deleted; a Z report has to close the shift first.
    if (box->record.shift_state == TShiftState::ssOpened) throw SimError(code::kShiftNotClosed);
    // Bindings to a cash box that no longer exists would fail the operator's next save.
    for (TKKMOperator op : ctx.store.operators()) {
        // Only operators that actually lose the id are written back; the others are left
        // untouched. std::erase removes every occurrence of the id.
        const auto before = op.bindings.size();
        std::erase(op.bindings, sent.id);
        if (op.bindings.size() != before) ctx.store.putOperator(op);
    }
    // The box itself is deleted only after the bindings are cleaned.
    ctx.store.deleteCashBox(sent.id);
    return json::Json();
}

}  // namespace tellary::sim
