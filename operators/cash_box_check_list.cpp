/*
 * Backs the operator editor's cash-box list. TCashBoxCheckModel holds one entry per cash box with
 * its check, TCashBoxCheckFilter narrows the entries by the search text, and TCashBoxCheckList
 * joins both to a QListView drawn by TCheckEntryDelegate. A click or the space bar on a filtered
 * row is mapped back to the model's row and toggled there, which reorders the entries so the
 * checked ones lead. Fill fixes the widget's height for the number of entries, so the view itself
 * never scrolls.
 */
#include "operators/cash_box_check_list.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "cashboxes/cash_box_entry.h"
#include "operators/entry_painting.h"
#include "records/kkm_operator.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

constexpr int kSearchHeight = 40;
constexpr int kSearchGap = 10;
// The row keeps this space empty under its card, so neighbouring cards are 8 pixels apart.
constexpr int kBottomMargin = 8;  // between two entries (the last one's stays below it)
constexpr int kPaddingX = 14;
// The side of the square check box, in pixels.
constexpr int kIndicator = 18;

// An entry: a check box at the left, the caption over the detail line beside it.
class TCheckEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every entry is the same 56 pixels tall, bottom margin included, which is what lets
    // setUniformItemSizes and the widget's fixed height agree.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), TCashBoxCheckList::kEntryHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem styled = option;
        initStyleOption(&styled, index);
        // The card leaves the row's bottom 8 pixels empty. The text area starts 44 pixels in
        // (padding 14, box 18, gap 12), with 4 pixels trimmed above and below, so it is 40 pixels
        // tall inside a 48-pixel card.
        const QRect card = option.rect.adjusted(0, 0, 0, -kBottomMargin);
        const QRect content = card.adjusted(kPaddingX + kIndicator + 12, 4, -kPaddingX, -4);
        PaintTwoLineEntry(painter, styled, index, content, index.data(Qt::DisplayRole).toString(),
                          index.data(TCashBoxCheckModel::DetailRole).toString());

        // The box is centred on the card: for a card from y 0 to 47, center().y() is 23, so the
        // box spans 15 to 32.
        PaintCheckBox(painter,
                      QRect(card.left() + kPaddingX, card.center().y() - kIndicator / 2 + 1,
                            kIndicator, kIndicator),
                      index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
    }
};

}  // namespace

void TCashBoxCheckModel::Fill(const std::vector<TKKMObject>& boxes,
                              const std::vector<std::int64_t>& checked) {
    // A full reset drops every earlier index, persistent ones too, so the new-row map checkedFirst
    // returns is not needed here.
    beginResetModel();
    FEntries.clear();
    FEntries.reserve(boxes.size());
    for (const TKKMObject& box : boxes) {
        // An id listed twice in `checked` still checks only its one entry, and an id that matches
        // no box is ignored.
        const bool isChecked = std::find(checked.begin(), checked.end(),
                                         static_cast<std::int64_t>(box.id)) != checked.end();
        FEntries.push_back({CashBoxCaption(box), CashBoxDetail(box, TDetailSeparator::MiddleDot),
                            box.id, isChecked, box.ofd_id, CashBoxRegNumber(box)});
    }
    // Checks set while filling count as check changes: the operator's cash boxes open on top.
    checkedFirst();
    endResetModel();
}

void TCashBoxCheckModel::Retranslate() {
    // With no entries there is nothing to rewrite and no range to signal.
    if (FEntries.empty()) return;
    for (Entry& entry : FEntries)
        entry.detail = CashBoxDetail(entry.ofdId, entry.regNumber, TDetailSeparator::MiddleDot);
    // The tooltip is signalled as well because it is built from the detail.
    emit dataChanged(index(0), index(rowCount() - 1), {DetailRole, Qt::ToolTipRole});
}

void TCashBoxCheckModel::Toggle(int row) {
    // Rows outside the list are ignored, so a stale or invalid row changes nothing.
    if (row < 0 || row >= rowCount()) return;
    // A layout change rather than a reset: the keyboard focus moves along with its entry.
    emit layoutAboutToBeChanged();
    Entry& entry = FEntries[static_cast<std::size_t>(row)];
    entry.checked = !entry.checked;
    // Example: checks [no, yes, no, yes] give the order [1, 3, 0, 2] and newRowOf [2, 0, 3, 1], so
    // old row 0 now sits at row 2.
    const std::vector<int> newRowOf = checkedFirst();
    // Every persistent index, the view's current index among them, is moved to its entry's new
    // row, so the keyboard focus follows the toggled entry into or out of the checked group.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after << this->index(newRowOf[static_cast<std::size_t>(index.row())], 0);
    changePersistentIndexList(before, after);
    emit layoutChanged();
    // Sent after layoutChanged, so a listener that reads CheckedTags sees the settled order.
    emit checksChanged();
}

std::vector<int> TCashBoxCheckModel::checkedFirst() {
    std::vector<int> order(FEntries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // stable_partition keeps each group's relative order, so toggling one entry never shuffles the
    // others within their group.
    std::stable_partition(order.begin(), order.end(), [this](int row) {
        return FEntries[static_cast<std::size_t>(row)].checked;
    });
    std::vector<Entry> sorted;
    sorted.reserve(FEntries.size());
    std::vector<int> newRowOf(FEntries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(FEntries[static_cast<std::size_t>(order[i])]);
        newRowOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
    FEntries = std::move(sorted);
    return newRowOf;
}

std::vector<std::int64_t> TCashBoxCheckModel::CheckedTags() const {
    TKKMOperator collector;  // its binding rule keeps every id once
    for (const Entry& entry : FEntries)
        if (entry.checked) collector.AddBinding(entry.tag);
    return collector.bindings;
}

int TCashBoxCheckModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

QVariant TCashBoxCheckModel::data(const QModelIndex& index, int role) const {
    // Invalid or out-of-range indexes give an empty QVariant instead of reading past FEntries.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = FEntries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return entry.caption;
        case Qt::ToolTipRole:
            // The tooltip adds the detail on its own line, or is just the caption when there is no
            // detail.
            return entry.detail.isEmpty() ? entry.caption : entry.caption + u'\n' + entry.detail;
        case Qt::CheckStateRole:
            return entry.checked ? Qt::Checked : Qt::Unchecked;
        case DetailRole:
            return entry.detail;
        case TagRole:
            // The id is wrapped as qlonglong so the QVariant holds the full 64-bit value.
            return QVariant::fromValue<qlonglong>(entry.tag);
        default:
            return {};
    }
}

void TCashBoxCheckFilter::SetSearchText(const QString& text) {
    // Surrounding spaces are trimmed, so a search of only spaces keeps every entry;
    // invalidateFilter runs filterAcceptsRow again for each row.
    FText = text.trimmed();
    invalidateFilter();
}

bool TCashBoxCheckFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QString& text = FText;
    // An empty search keeps every row.
    if (text.isEmpty()) return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive) ||
           index.data(TCashBoxCheckModel::DetailRole)
               .toString()
               .contains(text, Qt::CaseInsensitive);
}

TCashBoxCheckList::TCashBoxCheckList(const QString& searchName, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lbxCheckCashBoxForOperator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout has no margins, so this 10-pixel gap is the only space between the search box and
    // the list.
    layout->setSpacing(kSearchGap);

    FSearch = new QLineEdit(this);
    FSearch->setObjectName(searchName);
    SetPlaceholderText(FSearch,
                       TText::translate("TCashBoxCheckList", "Поиск по наименованию или ID кассы"));
    FSearch->setFixedHeight(kSearchHeight);
    // The clear button's object name is derived from the search box's, so each form kind gets its
    // own.
    AddClearButton(FSearch, searchName + QStringLiteral("Clear"));
    layout->addWidget(FSearch);

    FModel = new TCashBoxCheckModel(this);
    FFilter = new TCashBoxCheckFilter(this);
    FFilter->setSourceModel(FModel);

    FView = new QListView(this);
    FView->setObjectName(QStringLiteral("lbxCheckCashBoxForOperatorView"));
    SetStyleName(FView, QStringLiteral("ListBoxCheckDetailItemStyle"));
    FView->setModel(FFilter);
    FView->setItemDelegate(new TCheckEntryDelegate(FView));
    FView->setUniformItemSizes(true);
    // No selection highlight: a click toggles the entry's check instead of selecting it.
    FView->setSelectionMode(QAbstractItemView::NoSelection);
    FView->setFrameShape(QFrame::NoFrame);
    // Both scroll bars are off because the widget is made tall enough for every entry.
    FView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FView->setMouseTracking(true);
    // Lets eventFilter catch the space bar before the view handles it.
    FView->installEventFilter(this);
    layout->addWidget(FView, 1);

    // Typing changes only the filter; the model and its checks are untouched.
    connect(FSearch, &QLineEdit::textChanged, FFilter, &TCashBoxCheckFilter::SetSearchText);
    connect(FView, &QListView::clicked, this, &TCashBoxCheckList::toggleAt);
    OnLanguageChange(this, [this] { FModel->Retranslate(); });
    // Starts empty, which also sets the height to the 66 pixels of the search box and margins
    // alone.
    Fill({});
}

void TCashBoxCheckList::Fill(const std::vector<TKKMObject>& boxes,
                             const std::vector<std::int64_t>& checked) {
    FModel->Fill(boxes, checked);
    // Example: 3 cash boxes give 66 + 3 × 56 = 234 pixels.
    setFixedHeight(kChromeHeight + kEntryHeight * FModel->rowCount());
}

void TCashBoxCheckList::toggleAt(const QModelIndex& proxyIndex) {
    if (!proxyIndex.isValid()) return;
    // The proxy's row differs from the model's while a search hides entries, so the index is
    // mapped to the source before toggling.
    FModel->Toggle(FFilter->mapToSource(proxyIndex).row());
}

// The space bar toggles the entry under the keyboard focus, as a click does.
bool TCashBoxCheckList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggleAt(FView->currentIndex());
        // Returning true consumes the key, so the view does not act on the space as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tellary
