#pragma once
// The overview's list of cash boxes as model/view: one row per cash box with its shift, its
// connection to the OFD, its money and what to do. A core may list a thousand cash boxes; the
// rows are read, aged and ordered on the call's worker and handed over in one reset.

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/http_client.h"
#include "core/money.h"
#include "records/kkm_object.h"
#include "records/shift_health.h"

namespace tellary {

struct TShiftHealthRow {
    QString caption;  // the cash box's name, or its factory number
    QString vendorId;
    std::int64_t id = 0;
    std::uint32_t ofdId = 0;
    TShiftHealth health;
    double cash = 0;
    double revenue = 0;
};

// What one reading of the cash boxes makes: the rows in the order they show (those that need
// attention first, those the core already refuses before them) and the figures over them.
struct TShiftHealthSnapshot {
    std::vector<TShiftHealthRow> rows;
    money::Units openRevenue = 0;  // revenue of the open shifts
    int openShifts = 0;
    int attention = 0;
    TClockSkew skew;
};

// `now` is this machine's local clock at the reading; `reply` carries the core's Date header.
TShiftHealthSnapshot MakeSnapshot(const std::vector<TKKMObject>& boxes,
                                  const TCustomHTTPResponse& reply, DateTime now);

class TShiftHealthModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        FactoryRole = Qt::UserRole + 1,
        ShiftRole,
        OfflineRole,
        MoneyRole,
        WarningRole,    // empty when nothing needs doing
        AttentionRole,  // bool: the row shows a warning
        IdRole,         // the cash box's `id`
        OfdIdRole,      // its ofd_id, what the reports are asked for
    };

    using QAbstractListModel::QAbstractListModel;

    void Reset(std::vector<TShiftHealthRow> rows);
    const TShiftHealthRow* Row(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<TShiftHealthRow> FRows;
};

}  // namespace tellary
