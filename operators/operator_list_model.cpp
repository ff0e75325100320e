/*
 * Holds the operator entries as plain values copied from the records, answers the view's roles
 * from them and paints each entry as two lines. SetOperators replaces all entries inside a model
 * reset, so every attached view and proxy rebuilds at once. data serves the name, the detail line,
 * the JSON tag and a search string from the stored entry, and the delegate reads the name and the
 * detail through those same roles. The delegate's height and its content box are both derived from
 * the margin and padding constants, so the two stay in step.
 */
#include "operators/operator_list_model.h"

#include <QCoreApplication>

#include "operators/entry_painting.h"
#include "operators/operator_roles.h"

namespace tellary {
namespace {

// The entry's top and bottom margins (the style book's item margin) and the padding inside.
constexpr int kMargin = 2;
constexpr int kPaddingX = 12;
constexpr int kPaddingY = 8;

}  // namespace

void TOperatorListModel::SetOperators(const std::vector<TKKMOperator>& operators) {
    beginResetModel();
    FEntries.clear();
    FEntries.reserve(operators.size());
    for (const TKKMOperator& op : operators)
        FEntries.push_back(
            {QString::fromStdString(op.name), op.id, op.role, QString::fromStdString(op.AsJSON())});
    endResetModel();
}

int TOperatorListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

QVariant TOperatorListModel::data(const QModelIndex& index, int role) const {
    // rowCount() with no argument uses an invalid parent and so returns the full entry count; an
    // index past the end, such as a stale one, gets an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = FEntries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return entry.name;
        case DetailRole:
            return Detail(entry.id, entry.role);
        case TagStringRole:
            return entry.tag;
        case SearchRole:
            // A line break between them: a search never matches across the name and the code.
            return entry.name + QLatin1Char('\n') + QString::number(entry.id);
        default:
            return {};
    }
}

QString TOperatorListModel::Detail(std::int32_t id, TKKMOperatorRole role) {
    return QCoreApplication::translate("TOperatorListModel", "Код:%1·%2")
        .arg(id)
        .arg(OperatorRoleName(role));
}

QSize TOperatorListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex&) const {
    // Example: if TwoLineHeight gives 40, each entry is 40 + 2 × (2 + 8) = 60 pixels tall; the
    // width follows the view.
    return {option.rect.width(), TwoLineHeight(option) + 2 * (kMargin + kPaddingY)};
}

void TOperatorListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem styled = option;
    // initStyleOption fills the copy with the index's state and text; the unchanged option still
    // gives the rectangle for the content box.
    initStyleOption(&styled, index);
    // Inset by the padding on each side and by margin plus padding at top and bottom, which is the
    // same extra height sizeHint adds.
    const QRect content =
        option.rect.adjusted(kPaddingX, kMargin + kPaddingY, -kPaddingX, -kMargin - kPaddingY);
    PaintTwoLineEntry(painter, styled, index, content, index.data(Qt::DisplayRole).toString(),
                      index.data(TOperatorListModel::DetailRole).toString());
}

}  // namespace tellary
