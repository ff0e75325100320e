/*
 * Keeps the goods read so far in FRows and refills them from the catalog's search. A new database
 * or search text reads the first kPage rows, Reload re-reads as many as were shown, and fetchMore
 * appends the next kPage as the view scrolls. FComplete records whether the last read came back
 * short, which ends fetching.
 */
#include "goods/goods_list_model.h"

#include <algorithm>
#include <exception>

#include "core/money.h"
#include "store/amount_text.h"
#include "ui/log.h"

namespace tellary {

TGoodsListModel::TGoodsListModel(QObject* parent) : QAbstractListModel(parent) {}

void TGoodsListModel::SetDatabase(std::shared_ptr<store::LocalDatabase> database) {
    if (database)
        FCatalog.emplace(std::move(database));
    else
        FCatalog.reset();
    replaceRows(kPage);
}

void TGoodsListModel::SetSearchText(const QString& text) {
    FText = text;
    replaceRows(kPage);
}

// Re-reads at least one page, or every row already read: with 250 rows shown it asks for 250, so a
// reload does not shrink the list back to 100.
void TGoodsListModel::Reload() { replaceRows(std::max(kPage, static_cast<int>(FRows.size()))); }

std::vector<store::Good> TGoodsListModel::read(int limit, int offset) {
    if (!FCatalog) return {};
    try {
        // Cleared before each search so it only ever describes the latest read.
        FError.clear();
        return FCatalog->Search(FText.toStdString(), limit, offset);
    } catch (const std::exception& e) {
        FError = QString::fromStdString(e.what());
        qCWarning(lcWindow).noquote() << "the goods catalog cannot be read:" << FError;
        // On failure no rows come back: replaceRows empties the list, and fetchMore appends
        // nothing and stops fetching.
        return {};
    }
}

// One reset for the whole list: cheaper than row by row, and it clears a selection that would
// otherwise stand on a row that now shows another good.
void TGoodsListModel::replaceRows(int count) {
    beginResetModel();
    FRows = read(count, 0);
    // Fewer rows than asked means the search is exhausted: asking for 100 and getting 37 sets
    // FComplete.
    FComplete = static_cast<int>(FRows.size()) < count;
    endResetModel();
}

int TGoodsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

QVariant TGoodsListModel::data(const QModelIndex& index, int role) const {
    const store::Good* good = Good(index.row());
    // Good() checks the row's range, so an index past the rows gives an empty value.
    if (good == nullptr || !index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(good->name);
        case DetailRole:
        case Qt::AccessibleDescriptionRole:
            return Detail(*good);
        case IdRole:
            return QVariant::fromValue<qlonglong>(good->id);
        default:
            return {};
    }
}

bool TGoodsListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !FComplete;
}

void TGoodsListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || FComplete) return;
    std::vector<store::Good> more = read(kPage, static_cast<int>(FRows.size()));
    // A short page ends fetching, e.g. 40 rows where 100 were asked; an empty one also returns
    // before any insert is announced.
    FComplete = static_cast<int>(more.size()) < kPage;
    if (more.empty()) return;
    const int first = static_cast<int>(FRows.size());
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    FRows.insert(FRows.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
    endInsertRows();
}

const store::Good* TGoodsListModel::Good(int row) const {
    if (row < 0 || row >= static_cast<int>(FRows.size())) return nullptr;
    return &FRows[static_cast<std::size_t>(row)];
}

int TGoodsListModel::RowOf(std::int64_t id) const {
    const auto it =
        std::find_if(FRows.begin(), FRows.end(), [id](const store::Good& g) { return g.id == id; });
    return it == FRows.end() ? -1 : static_cast<int>(it - FRows.begin());
}

QString TGoodsListModel::Detail(const store::Good& good) {
    const QString price =
        QString::fromStdString(store::AmountText(good.priceUnits)) + QLatin1Char(' ') +
        QString::fromUtf8(money::kTengeSign.data(), static_cast<int>(money::kTengeSign.size()));
    if (good.barcode.empty()) return price;
    return QString::fromStdString(good.barcode) + QStringLiteral(" · ") + price;
}

}  // namespace tellary
