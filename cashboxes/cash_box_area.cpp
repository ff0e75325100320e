#include "cashboxes/cash_box_area.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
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
#include "ui/main_window.h"

namespace tellary {

TCashBoxArea::TCashBoxArea(TfmMain& window) : QObject(&window), FWindow(window) {
    connect(&window, &TfmMain::pageBuilt, this, [this](int index) {
        if (index == TfmMain::tiCashBox) build();
    });
    if (window.IsPageBuilt(TfmMain::tiCashBox)) build();
    connect(&window, &TfmMain::cashBoxesOpened, this, &TCashBoxArea::RefreshKKMList);
}

void TCashBoxArea::build() {
    if (FtcCashBox != nullptr) return;
    if (!FWindow.IsPageBuilt(TfmMain::tiCashBox)) {
        FWindow.BuildPage(TfmMain::tiCashBox);  // its pageBuilt brings us back here
        return;
    }
    QWidget* page = FWindow.tcMain()->widget(TfmMain::tiCashBox);
    FtcCashBox = FWindow.tcCashBox();

    // The shell's empty sub-page carries the hint and the add menu; the picture is ours.
    QWidget* empty = FtcCashBox->widget(TfmMain::SubEmpty);
    if (auto* emptyLayout = qobject_cast<QVBoxLayout*>(empty->layout())) {
        auto* icon = new QLabel(empty);
        icon->setObjectName(QStringLiteral("imgCashBoxEmpty"));
        icon->setPixmap(CashBoxIcon(QStringLiteral("cashbox-empty")).pixmap(96, 96));
        icon->setAlignment(Qt::AlignHCenter);
        emptyLayout->insertWidget(1, icon);
        emptyLayout->insertSpacing(2, 12);
    }

    FList = new TCashBoxListPage(FtcCashBox->widget(TfmMain::SubList));
    FInfo = new TCashBoxInfoPage(FtcCashBox->widget(TfmMain::SubInfo), *FWindow.caller());
    FSettings = new TCashBoxSettingsPage(FtcCashBox->widget(TfmMain::SubSettings),
                                         *FWindow.caller(), [this] { return SelectedRecord(); });

    connect(FList, &TCashBoxListPage::entryClicked, this, &TCashBoxArea::lbxCashBoxListItemClick);
    connect(FInfo, &TCashBoxInfoPage::deleteRequested, this, &TCashBoxArea::btnDeleteCashBoxClick);
    connect(FSettings, &TCashBoxSettingsPage::savedAndConfirmed, this,
            &TCashBoxArea::RefreshKKMList);
    if (auto* settings = page->findChild<QPushButton*>(QStringLiteral("btnCashBoxSettings")))
        connect(settings, &QPushButton::clicked, this, &TCashBoxArea::btnCashBoxSettingsClick);
    if (auto* addNew = page->findChild<QAction*>(QStringLiteral("actAddNewCashBox")))
        connect(addNew, &QAction::triggered, this, &TCashBoxArea::actAddNewCashBoxExecute);
    if (auto* addExisting = page->findChild<QAction*>(QStringLiteral("actAddExistingCashBox")))
        connect(addExisting, &QAction::triggered, this,
                &TCashBoxArea::actAddExistingCashBoxExecute);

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
    if (auto* scroll = FWindow.findChild<QScrollArea*>(QStringLiteral("tcCashBoxScroll")))
        scroll->verticalScrollBar()->setValue(0);
}

const TKKMObject* TCashBoxArea::SelectedRecord() const {
    return FList != nullptr ? FList->SelectedRecord() : nullptr;
}

void TCashBoxArea::RefreshKKMList() {
    build();
    QPointer<TCashBoxArea> self(this);
    TCallOptions options;
    options.onSuccess = [self](const TCommandReply& reply) {
        if (!self) return;
        // Throws before it changes anything when the reply does not fit: the list stays.
        self->FList->model()->Load(reply.data);
        const bool none = self->FList->model()->rowCount() == 0;
        self->FtcCashBox->setCurrentIndex(none ? TfmMain::SubEmpty : TfmMain::SubList);
    };
    FWindow.caller()->Start(FWindow.caller()->Request("GetKKMList"), std::move(options));
}

void TCashBoxArea::lbxCashBoxListItemClick(const QModelIndex& index) {
    const TKKMObject* record = FList->filter()->Record(index);
    if (record == nullptr) return;
    if (!FInfo->Open(*record)) return;
    if (auto* crumb = FWindow.findChild<QPushButton*>(QStringLiteral("btnCashBoxInfo")))
        SetText(crumb, FList->filter()->data(index, Qt::DisplayRole).toString());
    FtcCashBox->setCurrentIndex(TfmMain::SubInfo);
}

std::string TCashBoxArea::DeleteKKMUrl() const {
    const auto* scheme = FWindow.findChild<QComboBox*>(QStringLiteral("cbHTTPScheme"));
    const auto* host = FWindow.findChild<QLineEdit*>(QStringLiteral("edTellaryHost"));
    const auto* port = FWindow.findChild<QLineEdit*>(QStringLiteral("edTellaryPort"));
    const QString url = (scheme != nullptr ? scheme->currentText() : QString()) +
                        (host != nullptr ? host->text() : QString()) + QStringLiteral(":") +
                        (port != nullptr ? port->text() : QString()) + QStringLiteral("/DeleteKKM");
    return url.toStdString();
}

void TCashBoxArea::btnDeleteCashBoxClick() {
    if (SelectedRecord() == nullptr) return;
    QPointer<TCashBoxArea> self(this);
    ShowMessageDialog(
        &FWindow, TText::translate("TCashBoxArea", "Удалить кассу"),
        TText::translate("TCashBoxArea",
                         "Вы действительно хотите удалить данную кассу из списка касс?"),
        [self](int button) {
            if (!self || button != 1) return;
            const TKKMObject* record = self->SelectedRecord();
            if (record == nullptr) return;
            TCommandCaller* caller = self->FWindow.caller();
            TCommandRequest request = caller->Request("DeleteKKM");
            request.body = record->AsJSON();
            for (std::string_view member : TKKMObject::DateTimeMembers())
                request.dateTimeMembers.emplace_back(member);
            // Taken now, on confirmation, from the fields as the user sees them.
            request.url = self->DeleteKKMUrl();
            TCallOptions options;
            options.exclusive = QStringLiteral("DeleteKKM");
            options.onSuccess = [self](const TCommandReply&) {
                if (self) self->RefreshKKMList();
            };
            caller->Start(std::move(request), std::move(options));
        },
        TDialogKind::dkCancelDelete);
}

void TCashBoxArea::btnCashBoxSettingsClick() {
    const TKKMObject* record = SelectedRecord();
    if (record == nullptr) return;
    FSettings->Fill(*record);
    FtcCashBox->setCurrentIndex(TfmMain::SubSettings);
}

void TCashBoxArea::actAddNewCashBoxExecute() {
    auto* window = new TfmSelectOFD(&FWindow, FWindow.settings());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void TCashBoxArea::actAddExistingCashBoxExecute() {
    auto* window = new TfmAddCashBox(&FWindow, FWindow.settings());
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TCashBoxArea> self(this);
    connect(window, &QDialog::finished, this, [self](int result) {
        if (!self || result != QDialog::Accepted) return;
        self->RefreshKKMList();
        self->FtcCashBox->setCurrentIndex(TfmMain::SubList);
    });
    window->open();
}

}  // namespace tellary
