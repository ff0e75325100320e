/*
 * Turns a cash-box list reply into entries and serves them to the list view and its search filter.
 * ReadEntries builds each entry on any thread, with its record, caption, detail line and a
 * case-folded search key. SetEntries then swaps the entries in under one model reset. Retranslate
 * rewrites the detail lines and keys in place. TCashBoxFilter folds its text once per change and
 * asks Matches for each row, so typing never folds a caption.
 */
#include "cashboxes/cash_box_list_model.h"

#include <memory>

#include "cashboxes/cash_box_entry.h"
#include "cashboxes/parallel_parts.h"
#include "ui/off_thread.h"

namespace tellary {

TCashBoxListModel::TCashBoxListModel(QObject* parent) : QAbstractListModel(parent) {}

std::vector<TCashBoxListModel::Entry> TCashBoxListModel::ReadEntries(const json::Json& data) {
    // A null reply counts as an empty list; any other value that is not an array throws before
    // anything is allocated.
    if (!data.is_null() && !data.is_array())
        throw json::ReadError("response_data", "expected an array of cash boxes");
    // The vector is sized up front so that each part writes only its own slots; a null reply gives
    // zero entries.
    std::vector<Entry> entries(data.is_array() ? data.size() : 0);
    // Every element is independent: thousands of cash boxes are read on every core.
    RunInParts(entries.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Entry& entry = entries[i];
            entry.record = TKKMObject::FromJSON(data[i], json::JoinIndex("response_data", i));
            entry.caption = CashBoxCaption(entry.record);
            entry.detail = CashBoxDetail(entry.record);
            // Folding the key once here lets Matches use a plain contains on every keystroke.
            entry.key = (entry.caption + QChar(u'\n') + entry.detail).toCaseFolded();
        }
    });
    return entries;
}

void TCashBoxListModel::SetEntries(std::vector<Entry> entries) {
    beginResetModel();
    // Swapping, rather than assigning, leaves the old entries in `entries`, which are then handed
    // away to be freed.
    FEntries.swap(entries);
    endResetModel();
    // The entries a reload replaces are freed off the window's thread: ten thousand records
    // take longer than a frame to free.
    auto replaced = std::make_shared<std::vector<Entry>>(std::move(entries));
    RunOffThread([replaced] { replaced->clear(); });
}

void TCashBoxListModel::Retranslate() {
    // With no entries there is nothing to rewrite, and index(rowCount() - 1) below would be
    // index(-1).
    if (FEntries.empty()) return;
    RunInParts(FEntries.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Entry& entry = FEntries[i];
            // Only the detail line is rewritten; the caption is kept, and the key is rebuilt from
            // both.
            entry.detail = CashBoxDetail(entry.record);
            entry.key = (entry.caption + QChar(u'\n') + entry.detail).toCaseFolded();
        }
    });
    // One signal covers every row and names only DetailRole; the filter does not re-run, because
    // dynamic filtering is off.
    emit dataChanged(index(0), index(rowCount() - 1), {DetailRole});
}

int TCashBoxListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

QVariant TCashBoxListModel::data(const QModelIndex& index, int role) const {
    // A stale index that points past the end gives an empty value.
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
    // The pointer holds only until the next SetEntries swaps the vector out.
    return &FEntries[static_cast<std::size_t>(row)].record;
}

bool TCashBoxListModel::Matches(int row, const QString& folded) const {
    if (row < 0 || row >= rowCount()) return false;
    // This is a substring test on the prepared key, so `folded` must already be folded: "abc"
    // finds a caption "ABC-1" only through its folded key.
    return FEntries[static_cast<std::size_t>(row)].key.contains(folded);
}

TCashBoxFilter::TCashBoxFilter(TCashBoxListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), FSource(source) {
    setSourceModel(source);
    // With dynamic filtering off, dataChanged does not refilter or reorder rows; only the reset in
    // SetSearchText does.
    setDynamicSortFilter(false);
}

void TCashBoxFilter::SetSearchText(const QString& text) {
    // Setting the same text again leaves the view and its selection untouched.
    if (text == FText) return;
    beginResetModel();
    FText = text;
    FFolded = text.toCaseFolded();
    endResetModel();
}

const TKKMObject* TCashBoxFilter::Record(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    // The filter's row is mapped back to the source row first, because hidden rows shift the
    // numbering.
    return FSource->Record(mapToSource(index).row());
}

bool TCashBoxFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // The newline between caption and detail keeps a search from matching across the two.
    return FFolded.isEmpty() || FSource->Matches(sourceRow, FFolded);
}

}  // namespace tellary
