/*
 * The cash box page inside its sub-page shell. It has an empty hint, a list, an info view and a
 * settings view, all stacked in one container. RefreshKKMList fetches GetKKMList and reads the
 * entries on the worker. It then fills the list model and picks the empty or list sub-page, and
 * can open one box's info afterwards. The list's selection, read fresh through SelectedRecord each
 * time, drives the info, settings and delete actions. The add menu opens the new-box or
 * existing-box dialog; only the existing-box dialog, when accepted, refreshes the list here.
 */
#include "cashboxes/cash_box_area.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "cashboxes/add_cash_box_window.h"
#include "cashboxes/cash_box_info_page.h"
#include "cashboxes/cash_box_list_model.h"
#include "cashboxes/cash_box_list_page.h"
#include "cashboxes/cash_box_settings_page.h"
#include "cashboxes/cash_box_widgets.h"
#include "cashboxes/select_ofd_window.h"
#include "records/kkm_object.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/sub_page_shell.h"

namespace tellary {

// The two add actions are connected by index in the constructor: the first opens the new-box
// dialog, the second the existing-box dialog, so their order here matters.
const TSubPageShellNames TCashBoxArea::kShell = {
    "tcCashBox",
    "layCashBoxTabHeader",
    "lbCashBoxTabHeader",
    QT_TRANSLATE_NOOP("TfmMain", "Кассы"),
    "btnCashBoxSettings",
    "BreadcrumbCashBox",
    "btnCashBoxList",
    "btnCashBoxInfo",
    "CashBoxSettingsLayout",
    {"tiCashBoxEmpty", "tiCashBoxList", "tiCashBoxInfo", "tiCashBoxSettings"},
    "cbCashBoxAddPageHeader",
    "cbCashBoxAdd",
    {{"actAddNewCashBox", QT_TRANSLATE_NOOP("TfmMain", "Создать новую кассу")},
     {"actAddExistingCashBox", QT_TRANSLATE_NOOP("TfmMain", "Добавить существующую кассу")}},
    {QT_TRANSLATE_NOOP("TfmMain", "Здесь вы увидите список касс."),
     QT_TRANSLATE_NOOP("TfmMain", "Чтобы добавить кассу, нажмите"),
     QT_TRANSLATE_NOOP("TfmMain", "на кнопку «Добавить»")},
};

TCashBoxArea::TCashBoxArea(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services), FShell(*services.shell) {
    const TSubPageShell& shell = FShell;
    FtcCashBox = shell.container;

    // The shell's empty sub-page carries the hint and the add menu; the picture is ours.
    QWidget* empty = FtcCashBox->widget(TSubPageShell::SubEmpty);
    auto* icon = new QLabel(empty);
    icon->setObjectName(QStringLiteral("imgCashBoxEmpty"));
    icon->setPixmap(CashBoxIcon(QStringLiteral("cashbox-empty")).pixmap(96, 96));
    icon->setAlignment(Qt::AlignHCenter);
    // Index 1 places the picture after the empty layout's first item, and the 12-pixel spacing
    // follows it at index 2.
    shell.emptyLayout->insertWidget(1, icon);
    shell.emptyLayout->insertSpacing(2, 12);

    FList = new TCashBoxListPage(FtcCashBox->widget(TSubPageShell::SubList));
    FInfo = new TCashBoxInfoPage(FtcCashBox->widget(TSubPageShell::SubInfo), FServices.caller);
    // Settings gets a function, not a record, so it reads whatever is selected when it asks, not
    // what was selected at construction.
    FSettings = new TCashBoxSettingsPage(FtcCashBox->widget(TSubPageShell::SubSettings),
                                         FServices.caller, [this] { return SelectedRecord(); });

    connect(FList, &TCashBoxListPage::entryClicked, this, &TCashBoxArea::lbxCashBoxListItemClick);
    connect(FInfo, &TCashBoxInfoPage::deleteRequested, this, &TCashBoxArea::btnDeleteCashBoxClick);
    connect(FSettings, &TCashBoxSettingsPage::savedAndConfirmed, this,
            [this] { RefreshKKMList(); });
    connect(shell.settingsButton, &QPushButton::clicked, this,
            &TCashBoxArea::btnCashBoxSettingsClick);
    // The window's add menu: a new cash box, then an existing one.
    connect(shell.addActions.at(0), &QAction::triggered, this,
            &TCashBoxArea::actAddNewCashBoxExecute);
    connect(shell.addActions.at(1), &QAction::triggered, this,
            &TCashBoxArea::actAddExistingCashBoxExecute);

    // Sizes are refitted on every sub-page switch, and once now for the sub-page shown at start.
    connect(FtcCashBox, &QStackedWidget::currentChanged, this, &TCashBoxArea::fitSubPages);
    fitSubPages();
}

// The container sizes itself to its largest sub-page; only the one shown may count, or the
// short list would scroll past the info page's height.
void TCashBoxArea::fitSubPages() {
    for (int i = 0; i < FtcCashBox->count(); ++i) {
        QWidget* sub = FtcCashBox->widget(i);
        const bool shown = i == FtcCashBox->currentIndex();
        sub->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                           shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    FtcCashBox->updateGeometry();
    // Each switch also scrolls back to the top, so a new sub-page never opens part-way down.
    FShell.scroll->verticalScrollBar()->setValue(0);
}

const TKKMObject* TCashBoxArea::SelectedRecord() const {
    return FList != nullptr ? FList->SelectedRecord() : nullptr;
}

void TCashBoxArea::Opening(const TPageOpening& opening) {
    // The pointer form of any_cast gives null when the argument holds anything else, so a plain
    // opening passes 0 and opens no info.
    const auto* show = std::any_cast<TShowCashBoxInfo>(&opening.argument);
    RefreshKKMList(show != nullptr ? show->id : 0);
}

void TCashBoxArea::RefreshKKMList(std::int64_t showId) {
    TCallOptions options;
    // Read on the worker: a reply that does not fit leaves the list as it was.
    options.Read(
        [](const TCommandReply& reply) { return TCashBoxListModel::ReadEntries(reply.data); },
        [this, showId](std::vector<TCashBoxListModel::Entry>& entries) {
            // The model is replaced only here, on the window's thread, after the worker read
            // succeeded.
            FList->model()->SetEntries(std::move(entries));
            const bool none = FList->model()->rowCount() == 0;
            // An empty reply shows the empty hint with its add menu; otherwise the list sub-page
            // is shown.
            FtcCashBox->setCurrentIndex(none ? TSubPageShell::SubEmpty : TSubPageShell::SubList);
            // Info is opened after SetEntries, so the search for the id runs over the fresh rows;
            // for example, an opening with id 7 shows the list, then the row whose record has id
            // 7.
            if (showId != 0) showInfo(showId);
        });
    FServices.caller.Start(this, FServices.caller.Request("GetKKMList"), std::move(options));
}

void TCashBoxArea::showInfo(std::int64_t id) {
    TCashBoxListModel* model = FList->model();
    // A linear scan where the first matching id wins; an id that is not found leaves the list
    // sub-page as it is.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->Record(row)->id != id) continue;
        // A search left in the box may hide the entry; the list shows it again.
        if (!FList->filter()->mapFromSource(model->index(row)).isValid())
            FList->searchBox()->clear();
        // The row is mapped again here, since clearing the search may have changed the filter's
        // rows.
        lbxCashBoxListItemClick(FList->filter()->mapFromSource(model->index(row)));
        return;
    }
}

void TCashBoxArea::lbxCashBoxListItemClick(const QModelIndex& index) {
    // The index belongs to the filter, not the model, so rows are read through the filter.
    const TKKMObject* record = FList->filter()->Record(index);
    if (record == nullptr) return;
    // If the info page refuses the record, the breadcrumb and the sub-page stay as they were.
    if (!FInfo->Open(*record)) return;
    SetText(FShell.infoCrumb, FList->filter()->data(index, Qt::DisplayRole).toString());
    FtcCashBox->setCurrentIndex(TSubPageShell::SubInfo);
}

std::string TCashBoxArea::DeleteKKMUrl() const {
    return FServices.host.ConnectionFieldsUrl("DeleteKKM");
}

void TCashBoxArea::btnDeleteCashBoxClick() {
    if (SelectedRecord() == nullptr) return;
    // The dialog belongs to the window, which owns this page: `this` outlives it.
    ShowMessageDialog(
        &FServices.window, TText::translate("TCashBoxArea", "Удалить кассу"),
        TText::translate("TCashBoxArea",
                         "Вы действительно хотите удалить данную кассу из списка касс?"),
        [this](int button) {
            // Only button 1 deletes; cancel and closing the dialog do nothing.
            if (button != 1) return;
            // The selection is read again here, because it may have changed, or vanished, while
            // the dialog was open.
            const TKKMObject* record = SelectedRecord();
            if (record == nullptr) return;
            TCommandCaller& caller = FServices.caller;
            TCommandRequest request = caller.Request("DeleteKKM");
            request.body = record->AsJSON();
            for (std::string_view member : TKKMObject::DateTimeMembers())
                request.dateTimeMembers.emplace_back(member);
            // Taken now, on confirmation, from the fields as the user sees them.
            request.url = DeleteKKMUrl();
            TCallOptions options;
            // The exclusive key keeps a second confirmation from starting a second DeleteKKM call
            // while one is running.
            options.exclusive = QStringLiteral("DeleteKKM");
            // After the core deletes, the list is fetched again; if it is now empty, the empty
            // hint is shown.
            options.onSuccess = [this] { RefreshKKMList(); };
            caller.Start(this, std::move(request), std::move(options));
        },
        TDialogKind::dkCancelDelete);
}

void TCashBoxArea::btnCashBoxSettingsClick() {
    const TKKMObject* record = SelectedRecord();
    if (record == nullptr) return;
    // The form is filled before it is shown, so it never appears with another box's values.
    FSettings->Fill(*record);
    FtcCashBox->setCurrentIndex(TSubPageShell::SubSettings);
}

void TCashBoxArea::actAddNewCashBoxExecute() {
    auto* window = new TfmSelectOFD(&FServices.window, FServices.settings);
    // The dialog deletes itself on close; nothing here refreshes the list after a new box is made.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void TCashBoxArea::actAddExistingCashBoxExecute() {
    auto* window = new TfmAddCashBox(&FServices.window, FServices.settings);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted) return;
        RefreshKKMList();
        // The list sub-page is shown at once; when the refresh's reply arrives, RefreshKKMList
        // picks the empty or list sub-page again.
        FtcCashBox->setCurrentIndex(TSubPageShell::SubList);
    });
    window->open();
}

}  // namespace tellary
