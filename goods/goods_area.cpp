/*
 * Builds and runs the goods catalog page: a title, add/import/export buttons, a search field, a
 * list backed by TGoodsListModel with an in-list "why empty" label, and a count line. The database
 * arrives asynchronously through localData.WhenOpen on the first Opening. FDatabaseKnown then
 * records that an answer came, and FDatabase, possibly null, records whether it is usable. Every
 * change funnels into updateState, which enables controls and picks the empty and count texts.
 * Opening a list entry or clicking Add opens a TfmGoodsEditor, and the Delete key asks for
 * confirmation and deletes off the UI thread. Each edit ends in reloadAndShow, which reloads the
 * model and recounts.
 */
#include "goods/goods_area.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "goods/goods_editor.h"
#include "goods/goods_list_model.h"
#include "store/goods.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/local_data.h"
#include "ui/log.h"
#include "ui/off_thread.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/two_line_list_delegate.h"

namespace tellary {

// The page is the QObject parent, so the area is destroyed with the page. All widgets are built at
// once, before any database is known.
TGoodsArea::TGoodsArea(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    build(page);
}

void TGoodsArea::build(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 20);
    layout->setSpacing(12);

    auto* title = new QLabel(page);
    title->setObjectName(QStringLiteral("lbGoodsTitle"));
    SetText(title, TText::translate("TGoodsArea", "Товары"));
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);

    // Every button starts disabled; only updateState enables it, once a database is usable.
    const auto button = [page](const char* name, const TText& text, const char* style) {
        auto* b = new QPushButton(page);
        b->setObjectName(QString::fromLatin1(name));
        SetText(b, text);
        SetStyleName(b, QString::fromLatin1(style));
        b->setEnabled(false);
        return b;
    };
    FbtnAdd = button("btnGoodsAdd", TText::translate("TGoodsArea", "Добавить товар"),
                     "ButtonstylePrimary");
    FbtnImport = button("btnGoodsImport", TText::translate("TGoodsArea", "Импорт из CSV"),
                        "ButtonstyleSecondary");
    SetToolTip(FbtnImport,
               TText::translate("TGoodsArea",
                                "Загрузить товары из таблицы CSV: товары с тем же штрихкодом "
                                "обновляются, остальные добавляются"));
    FbtnExport = button("btnGoodsExport", TText::translate("TGoodsArea", "Экспорт в CSV"),
                        "ButtonstyleSecondary");
    SetToolTip(FbtnExport, TText::translate("TGoodsArea", "Выгрузить весь каталог в таблицу CSV"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(FbtnAdd);
    buttons->addWidget(FbtnImport);
    buttons->addWidget(FbtnExport);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    FsbGoods = new QLineEdit(page);
    FsbGoods->setObjectName(QStringLiteral("sbGoods"));
    SetPlaceholderText(FsbGoods,
                       TText::translate("TGoodsArea", "Поиск по наименованию или штрихкоду"));
    AddClearButton(FsbGoods, QStringLiteral("sbGoodsClear"));
    FsbGoods->setEnabled(false);
    layout->addWidget(FsbGoods);

    // The model is owned by the area, not the view. It stays empty until SetDatabase is called.
    FModel = new TGoodsListModel(this);
    FlbxGoods = new QListView(page);
    FlbxGoods->setObjectName(QStringLiteral("lbxGoods"));
    SetStyleName(FlbxGoods, QStringLiteral("CashBoxListStyle"));
    FlbxGoods->setModel(FModel);
    FlbxGoods->setItemDelegate(
        new TTwoLineListDelegate(QStringLiteral("GoodsListItemStyle"), FlbxGoods));
    // Same height for every entry: the view then lays out thousands without asking each.
    FlbxGoods->setUniformItemSizes(true);
    FlbxGoods->setSelectionMode(QAbstractItemView::SingleSelection);
    FlbxGoods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlbxGoods->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FlbxGoods->setMouseTracking(true);
    FlbxGoods->setMinimumHeight(160);
    // The filter catches the Delete key on the list; see eventFilter.
    FlbxGoods->installEventFilter(this);
    SetAccessibleName(FlbxGoods, TText::translate("TGoodsArea", "Товары"));
    layout->addWidget(FlbxGoods, 1);

    // Inside the list, where the entries would be: why there are none.
    FlbEmpty = new QLabel(FlbxGoods->viewport());
    FlbEmpty->setObjectName(QStringLiteral("lbGoodsEmpty"));
    FlbEmpty->setAlignment(Qt::AlignCenter);
    FlbEmpty->setWordWrap(true);
    // It may carry the database's own words.
    FlbEmpty->setTextFormat(Qt::PlainText);
    SetStyleName(FlbEmpty, QStringLiteral("CaptionStyle"));
    // A layout on the viewport keeps the label inside the list area, pinned to its top with
    // margins.
    auto* inside = new QVBoxLayout(FlbxGoods->viewport());
    inside->setContentsMargins(16, 32, 16, 32);
    inside->addWidget(FlbEmpty, 0, Qt::AlignTop);

    FlbCount = new QLabel(page);
    FlbCount->setObjectName(QStringLiteral("lbGoodsCount"));
    SetStyleName(FlbCount, QStringLiteral("CaptionStyle"));
    layout->addWidget(FlbCount);

    // A search only filters the model. The catalog count is left alone, since it covers the whole
    // catalog.
    connect(FsbGoods, &QLineEdit::textChanged, this, [this](const QString& text) {
        FModel->SetSearchText(text);
        updateState();
    });
    connect(FbtnAdd, &QPushButton::clicked, this, &TGoodsArea::btnGoodsAddClick);
    connect(FbtnImport, &QPushButton::clicked, this, &TGoodsArea::btnGoodsImportClick);
    connect(FbtnExport, &QPushButton::clicked, this, &TGoodsArea::btnGoodsExportClick);
    connect(FlbxGoods, &QListView::clicked, this, &TGoodsArea::lbxGoodsItemClick);
    // Enter opens an entry too, unless the style already turns every click into an activation.
    connect(FlbxGoods, &QListView::activated, this, [this](const QModelIndex& index) {
        if (!FlbxGoods->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr,
                                           FlbxGoods))
            lbxGoodsItemClick(index);
    });
    // A model reset comes from reloads and searches alike; it refreshes the empty text and the
    // count line.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TGoodsArea::updateState);
    OnLanguageChange(this, [this] { updateState(); });
    updateState();
}

// The catalog is read again on every visit: the ticket page saves goods too.
void TGoodsArea::Opening() {
    // After the first answer, each visit only reloads and recounts.
    if (FDatabaseKnown) {
        FModel->Reload();
        recount();
        return;
    }
    // The callback may receive a null database; databaseReady still marks it known, so updateState
    // shows "unavailable" instead of "opening".
    FServices.localData.WhenOpen(
        this, [this](const std::shared_ptr<store::LocalDatabase>& db) { databaseReady(db); });
}

void TGoodsArea::databaseReady(const std::shared_ptr<store::LocalDatabase>& database) {
    FDatabaseKnown = true;
    FDatabase = database;
    FModel->SetDatabase(database);
    recount();
}

void TGoodsArea::updateState() {
    // Controls are enabled only with a database and while FTransferRunning is clear.
    const bool usable = FDatabase != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(FbtnAdd), static_cast<QWidget*>(FbtnImport),
                       static_cast<QWidget*>(FbtnExport), static_cast<QWidget*>(FsbGoods)})
        w->setEnabled(usable && !FTransferRunning);

    QString empty;
    // The empty text is chosen in priority order: still opening, no database, model read error,
    // then no rows. With no rows, an empty search means an empty catalog, and a non-empty one
    // means no match.
    if (!FDatabaseKnown) {
        empty = TText::translate("TGoodsArea", "Каталог товаров открывается…").toString();
    } else if (!usable) {
        empty = TText::translate("TGoodsArea",
                                 "Каталог товаров недоступен: базу данных программы не удалось "
                                 "открыть. Товары можно добавлять в чек вручную.")
                    .toString();
    } else if (!FModel->Error().isEmpty()) {
        empty = TText::translate("TGoodsArea", "Каталог товаров не удалось прочитать: %1")
                    .arg(FModel->Error())
                    .toString();
    } else if (FModel->rowCount() == 0) {
        // A search of only spaces counts as no search.
        empty = FModel->SearchText().trimmed().isEmpty()
                    ? TText::translate("TGoodsArea",
                                       "Товаров пока нет. Добавьте товар или загрузите таблицу "
                                       "CSV.")
                          .toString()
                    : TText::translate("TGoodsArea", "Ничего не найдено").toString();
    }
    FlbEmpty->setText(empty);
    // An empty text hides the label, so a list with rows shows nothing over it.
    FlbEmpty->setVisible(!empty.isEmpty());

    FlbCount->setText(
        FCount < 0
            ? QString()
            : TText::translate("TGoodsArea", "Товаров в каталоге: %1").arg(FCount).toString());
}

// Counted when the catalog may have changed, not on every keystroke of the search.
void TGoodsArea::recount() {
    // Reset first, so a failed or impossible count shows nothing rather than a stale number.
    FCount = -1;
    if (FDatabase) {
        try {
            FCount = store::GoodsCatalog(FDatabase).Count();
        } catch (const std::exception& e) {
            qCWarning(lcWindow) << "the goods cannot be counted:" << e.what();
        }
    }
    updateState();
}

// A null good makes the editor start a new entry.
void TGoodsArea::btnGoodsAddClick() { openEditor(nullptr); }

void TGoodsArea::lbxGoodsItemClick(const QModelIndex& index) {
    // An invalid row gives no good, and nothing opens.
    if (const store::Good* good = FModel->Good(index.row())) openEditor(good);
}

void TGoodsArea::openEditor(const store::Good* good) {
    if (!FDatabase) return;
    // The editor is parented to the window and shown with open(), not exec(), so this returns at
    // once. The day comes from FClock through vat::DayOf.
    auto* editor = new TfmGoodsEditor(FDatabase, vat::DayOf(FClock()), &FServices.window);
    if (good != nullptr) editor->LoadGood(*good);
    connect(editor, &QDialog::finished, this, [this, editor](int result) {
        // deleteLater defers destruction past this slot, so editor->Saved() is still readable on
        // the next lines.
        editor->deleteLater();
        // Accepted reloads and selects the saved good, and Deleted reloads without a selection.
        // Any other result leaves the list untouched.
        if (result == QDialog::Accepted)
            reloadAndShow(editor->Saved().id);
        else if (result == TfmGoodsEditor::Deleted)
            reloadAndShow(0);
    });
    editor->open();
}

void TGoodsArea::reloadAndShow(std::int64_t id) {
    FModel->Reload();
    recount();
    // id 0 means nothing to select. RowOf returns a negative row when the good is not in the
    // current, possibly filtered, rows.
    const int row = id == 0 ? -1 : FModel->RowOf(id);
    if (row < 0) return;
    const QModelIndex index = FModel->index(row);
    FlbxGoods->setCurrentIndex(index);
    FlbxGoods->scrollTo(index);
}

bool TGoodsArea::eventFilter(QObject* watched, QEvent* event) {
    // The Delete key is consumed even with no current entry; askDelete then returns without
    // asking.
    if (watched == FlbxGoods && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        askDelete(FlbxGoods->currentIndex());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TGoodsArea::askDelete(const QModelIndex& index) {
    const store::Good* good = FModel->Good(index.row());
    if (good == nullptr || !FDatabase || !index.isValid()) return;
    // Only the id is kept, because the model's pointer may not survive a reload before the dialog
    // is answered.
    const std::int64_t id = good->id;
    ShowMessageDialog(
        &FServices.window, TText::translate("TGoodsArea", "Удалить товар"),
        TText::translate("TGoodsArea", "Вы действительно хотите удалить товар «%1»?")
            .arg(QString::fromStdString(good->name)),
        [this, id](int button) {
            // Only button 1 of the dkCancelDelete dialog goes on. Any other answer leaves the
            // catalog as it is.
            if (button != 1) return;
            RunOffThread(
                this,
                [database = FDatabase, id]() -> QString {
                    try {
                        store::GoodsCatalog(database).Delete(id);
                        return {};
                    } catch (const std::exception& e) {
                        return QString::fromStdString(e.what());
                    }
                },
                [this](const QString& error) {
                    if (!error.isEmpty())
                        ShowMessageDialog(
                            &FServices.window, TText::translate("TGoodsArea", "Товар не удален"),
                            TText::translate("TGoodsArea",
                                             "Каталог товаров не записал изменение: %1")
                                .arg(error),
                            nullptr, TDialogKind::dkOk);
                    // The list is reloaded whether or not the delete failed, so it shows what the
                    // catalog holds.
                    reloadAndShow(0);
                });
        },
        TDialogKind::dkCancelDelete);
}

}  // namespace tellary
