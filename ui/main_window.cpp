#include "ui/main_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>

#include "core/folders.h"
#include "core/settings.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/language.h"
#include "ui/local_data.h"
#include "ui/log.h"
#include "ui/manual_page.h"
#include "ui/nav_bar.h"
#include "ui/tr_text.h"
#include "ui/wait_layout.h"

namespace tellary {

TfmMain::TfmMain(TSettings& settings, QWidget* parent) : QMainWindow(parent), FSettings(settings) {
    setObjectName(QStringLiteral("fmMain"));
    // A file that names no language (written before the choice existed) leaves it to the
    // system locale; LoadSettings replaces this with the file's choice when there is one.
    if (FSettings.Language != kLanguageKazakh && FSettings.Language != kLanguageRussian)
        FSettings.Language = SystemLanguage();
    FSettings.LoadSettings();           // before anything that shows a setting
    ApplyLanguage(FSettings.Language);  // before any text is put on the window
    SetWindowTitle(this, TText::translate("TfmMain", "Tellary - Конфигуратор"));
    InstallComboWheelGuard();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralArea"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    FNavBar = new TNavBar(central);
    row->addWidget(FNavBar);
    connect(FNavBar, &TNavBar::entryClicked, this, &TfmMain::NavEntryClick);
    connect(FNavBar->backButton(), &QPushButton::clicked, this, &TfmMain::btnNavBarBackClick);

    FtcMain = new QStackedWidget(central);
    FtcMain->setObjectName(QStringLiteral("tcMain"));
    for (const char* name :
         {"tiConnection", "tiCashBox", "tiOperators", "tiReports", "tiMoneyPlacement", "tiTicket",
          "tiLang", "tiAbout", "tiManual", "tiJournal", "tiGoods"}) {
        auto* page = new QWidget(FtcMain);
        page->setObjectName(QString::fromUtf8(name));
        FtcMain->addWidget(page);
    }
    // Before any other listener, so that they find the page they are told about filled.
    connect(FtcMain, &QStackedWidget::currentChanged, this, &TfmMain::BuildPage);
    BuildPage(tiConnection);
    row->addWidget(FtcMain, 1);
    setCentralWidget(central);

    // Created after the pages so that it starts above them; Show raises it again anyway.
    FWaitLayout = new TWaitLayout(this);
    FCaller = new TCommandCaller(this, FWaitLayout, FSettings);
    connect(FCaller, &TCommandCaller::callFinished, this, &TfmMain::closeWhenFiscalCallsEnd);
    FLocalData = new TLocalData(this, LocalDatabaseFile());

    BuildNavBar();
    FtcMain->setCurrentIndex(tiConnection);
    connect(FtcMain, &QStackedWidget::currentChanged, this, &TfmMain::updateBackButton);
    loadConnectionFields();

    setMinimumSize(800, 600);
    resize(1120, 760);
}

bool TfmMain::event(QEvent* event) {
    // The local database is checked on a worker once the first frame is painted: started with
    // the window, that worker took the processor from the first frame on a two-core machine.
    // The journal and the goods wait for it, and ask for it themselves when they come first.
    if (event->type() == QEvent::Paint && !FFirstFramePainted) {
        FFirstFramePainted = true;
        QMetaObject::invokeMethod(FLocalData, &TLocalData::Open, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

namespace {
const char* const kRegisteringTitle = QT_TRANSLATE_NOOP("TfmMain", "Документ регистрируется");
}  // namespace

void TfmMain::closeEvent(QCloseEvent* event) {
    if (FCaller->FiscalCallsRunning() == 0 || FCloseWhenDone) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    FCloseWhenDone = true;
    ShowMessageDialog(
        this, TText::translate("TfmMain", kRegisteringTitle),
        TText::translate("TfmMain",
                         "Сервер еще не ответил на отправленный документ. Окно закроется, как "
                         "только ответ придет. Закройте окно еще раз, чтобы выйти сейчас: "
                         "документ будет проверен при следующем входе."),
        nullptr, TDialogKind::dkOk);
}

void TfmMain::closeWhenFiscalCallsEnd() {
    if (!FCloseWhenDone || FCaller->FiscalCallsRunning() > 0) return;
    // A message about the outcome (a lost reply, an error) stays for the cashier to read; only
    // the waiting message, or a viewer of the registered document, lets the window go.
    const TDialogLayout* dialog = TDialogLayout::Find(this);
    const bool waitingShown =
        dialog != nullptr && dialog->isVisible() &&
        dialog->title() == TText::translate("TfmMain", kRegisteringTitle).toString();
    if (dialog != nullptr && dialog->isVisible() && !waitingShown) {
        FCloseWhenDone = false;
        return;
    }
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

TfmMain::~TfmMain() = default;

void TfmMain::BuildPage(int index) {
    if (index < 0 || index >= FtcMain->count() || IsPageBuilt(index)) return;
    FPageBuilt.set(static_cast<std::size_t>(index));
    QWidget* page = FtcMain->widget(index);
    switch (index) {
        case tiConnection:
            buildConnectionPage(page);
            break;
        case tiCashBox:
            buildCashBoxPage(page);
            FCashBoxShell.container->setCurrentIndex(SubEmpty);
            tcCashBoxChange();
            break;
        case tiOperators:
            buildOperatorsPage(page);
            FOperatorsShell.container->setCurrentIndex(SubEmpty);
            tsOperatorsChange();
            break;
        case tiReports:
        case tiMoneyPlacement:
        case tiTicket:
        case tiJournal:
        case tiGoods:
            break;  // filled entirely by their areas
        case tiLang:
            buildLangPage(page);
            break;
        case tiAbout:
            buildAboutPage(page);
            break;
        case tiManual:
            new TManualPage(page);
            break;
        default:
            break;
    }
    emit pageBuilt(index);
    // A page filled while it is already on screen: its new children would otherwise wait for a
    // queued show, and whoever opened the page would look at invisible widgets.
    if (page->isVisible()) {
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && child->isHidden() &&
                !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        if (page->layout() != nullptr) page->layout()->activate();
    }
}

QWidget* TfmMain::page(Page index) const { return FtcMain->widget(index); }

const TSubPageShell& TfmMain::cashBoxShell() const {
    const_cast<TfmMain*>(this)->BuildPage(tiCashBox);
    return FCashBoxShell;
}

const TSubPageShell& TfmMain::operatorsShell() const {
    const_cast<TfmMain*>(this)->BuildPage(tiOperators);
    return FOperatorsShell;
}

void TfmMain::BuildNavBar() { FNavBar->Build(FSignedInOperator); }

void TfmMain::NavEntryClick(TNavEntryId id) {
    try {
        switch (id) {
            case TNavEntryId::Connection:
                FtcMain->setCurrentIndex(tiConnection);
                break;
            case TNavEntryId::CashBoxes:
                FtcMain->setCurrentIndex(tiCashBox);
                emit cashBoxesOpened();
                break;
            case TNavEntryId::Operators:
                FtcMain->setCurrentIndex(tiOperators);
                emit operatorsOpened();
                break;
            case TNavEntryId::Reports:
                BuildPage(tiReports);  // its listeners fill it before it shows
                emit reportsOpening();
                FtcMain->setCurrentIndex(tiReports);
                break;
            case TNavEntryId::MoneyPlacement:
                BuildPage(tiMoneyPlacement);  // its listeners fill it before it shows
                emit moneyPlacementOpening();
                FtcMain->setCurrentIndex(tiMoneyPlacement);
                break;
            case TNavEntryId::Ticket:
                if (FtcMain->currentIndex() == tiTicket) break;
                BuildPage(tiTicket);  // its listeners fill it before it shows
                emit ticketOpening();
                FtcMain->setCurrentIndex(tiTicket);
                break;
            case TNavEntryId::Journal:
                BuildPage(tiJournal);  // its listeners fill it before it shows
                emit journalOpening();
                FtcMain->setCurrentIndex(tiJournal);
                break;
            case TNavEntryId::Goods:
                BuildPage(tiGoods);  // its listeners fill it before it shows
                emit goodsOpening();
                FtcMain->setCurrentIndex(tiGoods);
                break;
            case TNavEntryId::About:
                OpenAboutPage();
                break;
            case TNavEntryId::Manual:
                FtcMain->setCurrentIndex(tiManual);
                break;
            case TNavEntryId::Language:
                FtcMain->setCurrentIndex(tiLang);
                break;
            case TNavEntryId::OperatorStatus:  // shows who is signed in, opens nothing
            case TNavEntryId::None:
                break;
        }
    } catch (const std::exception& error) {
        // A failing page must not take the window down.
        qCWarning(lcWindow) << "opening entry" << static_cast<int>(id) << "failed:" << error.what();
    }
}

void TfmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The shells' titles depend on the sub-page shown, so they are set again from it.
        tcCashBoxChange();
        tsOperatorsChange();
        showActiveLanguage();
    }
    QMainWindow::changeEvent(event);
}

// The back button only means something on a cash-box or operator sub-page below the list.
void TfmMain::updateBackButton() {
    const int page = FtcMain->currentIndex();
    const auto deepIn = [](const TSubPageShell& shell) {
        return shell.container != nullptr && shell.container->currentIndex() >= SubInfo;
    };
    const bool deep = (page == tiCashBox && deepIn(FCashBoxShell)) ||
                      (page == tiOperators && deepIn(FOperatorsShell));
    FNavBar->header()->setVisible(deep);
}

void TfmMain::btnNavBarBackClick() {
    QStackedWidget* container = nullptr;
    if (FtcMain->currentIndex() == tiCashBox) container = FCashBoxShell.container;
    if (FtcMain->currentIndex() == tiOperators) container = FOperatorsShell.container;
    if (container == nullptr) return;
    if (container->currentIndex() == SubInfo)
        container->setCurrentIndex(SubList);
    else if (container->currentIndex() == SubSettings)
        container->setCurrentIndex(SubInfo);
}

}  // namespace tellary
