/*
 * Turns the core's cash-box list into sorted rows with counts (MakeSnapshot, run on a worker) and
 * serves them to the overview's list as a flat model. Reset swaps in a whole snapshot at once, and
 * data formats each role's text from the stored row when asked.
 */
#include "overview/shift_health_model.h"

#include <QCoreApplication>
#include <algorithm>

#include "cashboxes/cash_box_entry.h"
#include "cashboxes/cash_box_info_format.h"
#include "core/ascii_case.h"
#include "core/money.h"
#include "ui/shift_health_text.h"

namespace tellary {
namespace {

// Refused first, then warned, then the rest; by name within each.
int Urgency(const TShiftHealth& h) {
    // Returns 0 for a cash box the core already refuses on shift or offline time, 1 for one that
    // only needs attention, and 2 for the rest.
    if (h.shiftRefused || h.offlineRefused) return 0;
    if (h.NeedsAttention()) return 1;
    return 2;
}

// Reads the core's clock from its Date header, converted from UTC to local time. The header name
// is matched without regard to case, the first one that parses wins, and a missing or unparsable
// header gives nullopt.
std::optional<DateTime> CoreClock(const TCustomHTTPResponse& reply) {
    for (const auto& [name, value] : reply.Headers) {
        if (!EqualsIgnoringCase(name, "Date")) continue;
        if (const std::optional<DateTime> utc = ParseHttpDate(value)) return UtcToLocal(*utc);
    }
    return std::nullopt;
}

}  // namespace

TShiftHealthSnapshot MakeSnapshot(const std::vector<TKKMObject>& boxes,
                                  const TCustomHTTPResponse& reply, DateTime now) {
    TShiftHealthSnapshot snapshot;
    snapshot.rows.reserve(boxes.size());
    std::vector<TShiftFacts> facts;
    facts.reserve(boxes.size());
    for (const TKKMObject& box : boxes) {
        TShiftHealthRow& row = snapshot.rows.emplace_back();
        row.caption = CashBoxCaption(box);
        row.vendorId = QString::fromStdString(box.get_vendor_id());
        row.id = box.id;
        row.ofdId = box.ofd_id;
        // facts keeps each box's shift facts in the boxes' order for ClockSkew below; the rows are
        // re-ordered but facts are not.
        facts.push_back(TShiftFacts::Of(box));
        row.health = AssessShiftHealth(facts.back(), now);
        row.cash = box.get_cash_sum();
        row.revenue = box.get_revenue();
        if (row.health.shiftOpen) {
            ++snapshot.openShifts;
            // Open revenue is summed in money units, and only over open shifts; closed shifts
            // still show their revenue on their own row.
            snapshot.openRevenue += money::UnitsFromTenge(row.revenue);
        }
        if (row.health.NeedsAttention()) ++snapshot.attention;
    }
    // stable_sort: rows with equal urgency and names the locale compares equal keep the core's
    // order.
    std::stable_sort(snapshot.rows.begin(), snapshot.rows.end(),
                     [](const TShiftHealthRow& a, const TShiftHealthRow& b) {
                         const int ua = Urgency(a.health), ub = Urgency(b.health);
                         if (ua != ub) return ua < ub;
                         return a.caption.localeAwareCompare(b.caption) < 0;
                     });
    snapshot.skew = ClockSkew(now, CoreClock(reply), facts);
    return snapshot;
}

void TShiftHealthModel::Reset(std::vector<TShiftHealthRow> rows) {
    beginResetModel();
    // Swapping inside beginResetModel and endResetModel means views never see a half-replaced
    // list; rows are taken by value, so the caller can move them in.
    FRows.swap(rows);
    endResetModel();
}

const TShiftHealthRow* TShiftHealthModel::Row(int row) const {
    return row >= 0 && row < static_cast<int>(FRows.size()) ? &FRows[static_cast<std::size_t>(row)]
                                                            : nullptr;
}

int TShiftHealthModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

QVariant TShiftHealthModel::data(const QModelIndex& index, int role) const {
    const TShiftHealthRow* row = Row(index.row());
    if (row == nullptr || index.parent().isValid()) return {};
    // The texts are written when shown, so they follow the interface language.
    switch (role) {
        case Qt::DisplayRole:
            return row->caption;
        case FactoryRole:
            return row->vendorId.isEmpty()
                       ? QString()
                       : QCoreApplication::translate("TOverviewPage", "Заводской номер %1")
                             .arg(row->vendorId);
        case ShiftRole:
            return QCoreApplication::translate("TOverviewPage", "Смена: %1")
                .arg(ShiftStateText(row->health).toString());
        case OfflineRole:
            return OfflineStateText(row->health).toString();
        case MoneyRole:
            return QCoreApplication::translate("TOverviewPage", "Наличные: %1   Выручка: %2")
                .arg(TengeText(row->cash), TengeText(row->revenue));
        // The tooltip shows the same warning text as the painted lines.
        case WarningRole:
        case Qt::ToolTipRole:
            return ShiftWarningText(row->health).toString();
        case AttentionRole:
            return row->health.NeedsAttention();
        case IdRole:
            return QVariant::fromValue(row->id);
        case OfdIdRole:
            return QVariant::fromValue(row->ofdId);
        case Qt::AccessibleTextRole:
            return row->caption + QStringLiteral(". ") + ShiftWarningText(row->health).toString();
        default:
            return {};
    }
}

}  // namespace tellary
