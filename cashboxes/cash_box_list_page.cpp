#include "cashboxes/cash_box_list_page.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "cashboxes/cash_box_list_model.h"
#include "cashboxes/cash_box_widgets.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/two_line_list_delegate.h"

namespace tellary {

TCashBoxListPage::TCashBoxListPage(QWidget* page) : QObject(page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 12);
    layout->setSpacing(10);

    FSearch = new QLineEdit(page);
    FSearch->setObjectName(QStringLiteral("sbCashBoxList"));
    SetPlaceholderText(FSearch,
                       TText::translate("TCashBoxListPage", "Поиск по наименованию или ID кассы"));
    AddClearButton(FSearch, QStringLiteral("sbCashBoxListClear"));
    layout->addWidget(FSearch);

    FModel = new TCashBoxListModel(this);
    FFilter = new TCashBoxFilter(FModel, this);
    FView = new QListView(page);
    FView->setObjectName(QStringLiteral("lbxCashBoxList"));
    SetStyleName(FView, QStringLiteral("CashBoxListStyle"));
    FView->setModel(FFilter);
    FView->setItemDelegate(
        new TTwoLineListDelegate(QStringLiteral("CashBoxListBoxItemStyle"), FView));
    // Same height for every entry: the view then lays out ten thousand without asking each.
    FView->setUniformItemSizes(true);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FView->setMouseTracking(true);
    FView->setMinimumHeight(220);
    layout->addWidget(FView, 1);

    // The panel of the list style that says there is nothing to show.
    FNotFound = new QWidget(FView->viewport());
    FNotFound->setObjectName(QStringLiteral("NotFoundLayout"));
    auto* notFound = new QVBoxLayout(FNotFound);
    notFound->setContentsMargins(0, 32, 0, 0);
    notFound->setSpacing(8);
    auto* icon = new QLabel(FNotFound);
    icon->setPixmap(CashBoxIcon(QStringLiteral("not-found")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignHCenter);
    notFound->addWidget(icon);
    auto* text = new QLabel(FNotFound);
    SetText(text, TText::translate("TCashBoxListPage", "Кассы не найдены"));
    text->setAlignment(Qt::AlignHCenter);
    SetStyleName(text, QStringLiteral("CaptionStyle"));
    notFound->addWidget(text);
    notFound->addStretch(1);
    FView->viewport()->installEventFilter(this);
    FView->installEventFilter(this);

    connect(FSearch, &QLineEdit::textChanged, this, &TCashBoxListPage::sbCashBoxListChangeTracking);
    // A click opens an entry, and Enter opens the current one. Not `activated` as well: styles
    // that activate on a single click, and every double click, would open the entry twice.
    connect(FView, &QListView::clicked, this, &TCashBoxListPage::entryClicked);
    connect(FModel, &QAbstractItemModel::modelReset, this,
            &TCashBoxListPage::lbxCashBoxListPainting);
    lbxCashBoxListPainting();
    // The filter is not run again: that would clear the selection the open info page stands on.
    OnLanguageChange(this, [this] { FModel->Retranslate(); });
}

bool TCashBoxListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FView->viewport() && event->type() == QEvent::Resize)
        FNotFound->setGeometry(FView->viewport()->rect());
    if (watched == FView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FView->currentIndex().isValid()) {
            emit entryClicked(FView->currentIndex());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TCashBoxListPage::sbCashBoxListChangeTracking(const QString& text) {
    FFilter->SetSearchText(text);
}

// Filtered-out entries still count: the panel tells of an empty list, not of a search that
// found nothing.
void TCashBoxListPage::lbxCashBoxListPainting() {
    FNotFound->setGeometry(FView->viewport()->rect());
    FNotFound->setVisible(FModel->rowCount() == 0);
}

const TKKMObject* TCashBoxListPage::SelectedRecord() const {
    const QModelIndexList selected = FView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : FFilter->Record(selected.front());
}

}  // namespace tellary
