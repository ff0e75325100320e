#include "cashboxes/cash_box_list_model.h"

#include "cashboxes/cash_box_entry.h"
#include "cashboxes/parallel_parts.h"

namespace tellary {

TCashBoxListModel::TCashBoxListModel(QObject* parent) : QAbstractListModel(parent) {}

void TCashBoxListModel::SetRecords(std::vector<TKKMObject> records) {
    std::vector<Entry> entries(records.size());
    RunInParts(entries.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Entry& entry = entries[i];
            entry.caption = CashBoxCaption(records[i]);
            entry.detail = CashBoxDetail(records[i]);
            entry.key = (entry.caption + QChar(u'\n') + entry.detail).toCaseFolded();
            entry.record = std::move(records[i]);
        }
    });
    beginResetModel();
    FEntries.swap(entries);
    endResetModel();
}

int TCashBoxListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

QVariant TCashBoxListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = FEntries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return entry.caption;
        case DetailRole:
            return entry.detail;
        default:
            return {};
    }
}

const TKKMObject* TCashBoxListModel::Record(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return &FEntries[static_cast<std::size_t>(row)].record;
}

bool TCashBoxListModel::Matches(int row, const QString& folded) const {
    if (row < 0 || row >= rowCount()) return false;
    return FEntries[static_cast<std::size_t>(row)].key.contains(folded);
}

TCashBoxFilter::TCashBoxFilter(TCashBoxListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), FSource(source) {
    setSourceModel(source);
    setDynamicSortFilter(false);
}

void TCashBoxFilter::SetSearchText(const QString& text) {
    if (text == FText) return;
    beginResetModel();
    FText = text;
    FFolded = text.toCaseFolded();
    endResetModel();
}

const TKKMObject* TCashBoxFilter::Record(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    return FSource->Record(mapToSource(index).row());
}

bool TCashBoxFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // The newline between caption and detail keeps a search from matching across the two.
    return FFolded.isEmpty() || FSource->Matches(sourceRow, FFolded);
}

}  // namespace tellary
