#include "ui/main_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>
#include <exception>

#include "core/folders.h"
#include "core/settings.h"
#include "ui/command_call.h"
#include "ui/connection_page.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/language.h"
#include "ui/local_data.h"
#include "ui/log.h"
#include "ui/nav_bar.h"
#include "ui/sub_page_shell.h"
#include "ui/tr_text.h"
#include "ui/wait_layout.h"

namespace tellary {

TfmMain::TfmMain(TSettings& settings, TPageRegistry pages, QWidget* parent)
    : QMainWindow(parent), FSettings(settings), FPages(std::move(pages)) {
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
    FSlots.reserve(FPages.entries.size());
    for (const TPageEntry& entry : FPages.entries) {
        TSlot& added = FSlots.emplace_back(TSlot{entry});
        if (entry.page == nullptr) continue;
        added.page = new QWidget(FtcMain);
        added.page->setObjectName(QString::fromUtf8(entry.page));
        FtcMain->addWidget(added.page);
    }
    row->addWidget(FtcMain, 1);
    setCentralWidget(central);

    // Made before any page, so that a builder finds them; the overlay is raised above the
    // pages whenever it shows.
    FWaitLayout = new TWaitLayout(this);
    FCaller = new TCommandCaller(this, FWaitLayout, FSettings);
    connect(FCaller, &TCommandCaller::callFinished, this, &TfmMain::closeWhenFiscalCallsEnd);
    FLocalData = new TLocalData(this, LocalDatabaseFile());

    // The page the window starts on: the first of the bar for somebody not signed in.
    const auto start = std::find_if(FSlots.begin(), FSlots.end(), [](const TSlot& s) {
        return s.page != nullptr && s.entry.place == TNavPlace::Upper &&
               s.entry.shownTo.Admit(0, TKKMOperatorRole::lrUnknown);
    });
    if (start != FSlots.end()) {
        buildSlot(*start);
        FtcMain->setCurrentWidget(start->page);
    }
    // After the start page: a page shown from now on is built before anyone else hears of it.
    connect(FtcMain, &QStackedWidget::currentChanged, this, &TfmMain::buildAt);
    connect(FtcMain, &QStackedWidget::currentChanged, this, &TfmMain::updateBackButton);
    BuildNavBar();

    setMinimumSize(800, 600);
    resize(1120, 760);
}

TfmMain::~TfmMain() = default;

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
    FWaitingFill = TDialogLayout::Of(this)->fills();
}

void TfmMain::closeWhenFiscalCallsEnd() {
    if (!FCloseWhenDone || FCaller->FiscalCallsRunning() > 0) return;
    // A message about the outcome (a lost reply, an error) stays for the cashier to read; only
    // the waiting message, or a viewer of the registered document, lets the window go.
    const TDialogLayout* dialog = TDialogLayout::Find(this);
    const bool waitingShown =
        dialog != nullptr && dialog->isVisible() && dialog->fills() == FWaitingFill;
    if (dialog != nullptr && dialog->isVisible() && !waitingShown) {
        FCloseWhenDone = false;
        return;
    }
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

TfmMain::TSlot* TfmMain::slot(TNavEntryId id) {
    for (TSlot& s : FSlots)
        if (s.entry.id == id) return &s;
    return nullptr;
}

const TfmMain::TSlot* TfmMain::slot(TNavEntryId id) const {
    for (const TSlot& s : FSlots)
        if (s.entry.id == id) return &s;
    return nullptr;
}

TfmMain::TSlot* TfmMain::currentSlot() {
    QWidget* shown = FtcMain->currentWidget();
    for (TSlot& s : FSlots)
        if (s.page != nullptr && s.page == shown) return &s;
    return nullptr;
}

QWidget* TfmMain::page(TNavEntryId id) const {
    const TSlot* s = slot(id);
    return s != nullptr ? s->page : nullptr;
}

TNavEntryId TfmMain::CurrentPage() const {
    QWidget* shown = FtcMain->currentWidget();
    for (const TSlot& s : FSlots)
        if (s.page != nullptr && s.page == shown) return s.entry.id;
    return TNavEntryId::None;
}

bool TfmMain::IsPageBuilt(TNavEntryId id) const {
    const TSlot* s = slot(id);
    return s != nullptr && s->built;
}

QObject* TfmMain::BuildPage(TNavEntryId id) {
    TSlot* s = slot(id);
    if (s == nullptr) return nullptr;
    buildSlot(*s);
    return s->object;
}

TSubPageShell* TfmMain::shell(TNavEntryId id) {
    TSlot* s = slot(id);
    if (s == nullptr) return nullptr;
    buildSlot(*s);
    return s->shell;
}

void TfmMain::buildAt(int index) {
    QWidget* shown = FtcMain->widget(index);
    for (TSlot& s : FSlots)
        if (s.page != nullptr && s.page == shown) buildSlot(s);
}

void TfmMain::buildSlot(TSlot& s) {
    if (s.built || s.page == nullptr) return;
    s.built = true;
    if (s.entry.shell != nullptr) {
        s.shell = new TSubPageShell(s.page, *s.entry.shell);
        connect(s.shell, &TSubPageShell::subPageChanged, this, &TfmMain::updateBackButton);
    }
    const TPageServices services{*FCaller,     FSettings, *FLocalData, *this,
                                 *FWaitLayout, *this,     s.shell};
    if (s.entry.build) s.object = s.entry.build(s.page, services);
    for (const TPageSection& section : FPages.sections)
        if (section.page == s.entry.id && section.build && s.object != nullptr)
            section.build(s.object, s.page, services);
    // A page filled while it is already on screen: its new children would otherwise wait for a
    // queued show, and whoever opened the page would look at invisible widgets.
    if (s.page->isVisible()) {
        for (QWidget* child : s.page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && child->isHidden() &&
                !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        if (s.page->layout() != nullptr) s.page->layout()->activate();
    }
}

void TfmMain::BuildNavBar() { FNavBar->Build(FPages.entries, FSignedInOperator); }

void TfmMain::NavEntryClick(TNavEntryId id) { openEntry(id, {}); }

void TfmMain::Open(TNavEntryId id, std::any argument) {
    FNavBar->Select(id);
    openEntry(id, std::move(argument));
}

void TfmMain::openEntry(TNavEntryId id, std::any argument) {
    try {
        TSlot* s = slot(id);
        if (s == nullptr || s->page == nullptr) return;  // the operator status opens nothing
        const bool again = FtcMain->currentWidget() == s->page;
        buildSlot(*s);
        // The page fills itself before it shows.
        if (s->entry.open) s->entry.open(s->object, TPageOpening{again, std::move(argument)});
        FtcMain->setCurrentWidget(s->page);
    } catch (const std::exception& error) {
        // A failing page must not take the window down.
        qCWarning(lcWindow) << "opening entry" << static_cast<int>(id) << "failed:" << error.what();
    }
}

void TfmMain::SignIn(const std::optional<TKKMOperator>& signedIn) {
    if (signedIn) FSignedInOperator = *signedIn;
    BuildNavBar();
    for (const TSlot& s : FSlots)
        if (s.entry.openedAfterSignIn.Admit(FSignedInOperator.id, FSignedInOperator.role) &&
            s.entry.shownTo.Admit(FSignedInOperator.id, FSignedInOperator.role)) {
            Open(s.entry.id);
            return;
        }
}

std::string TfmMain::ConnectionFieldsUrl(const std::string& command) const {
    const TSlot* s = slot(TNavEntryId::Connection);
    if (const auto* connection = s != nullptr ? qobject_cast<TConnectionPage*>(s->object) : nullptr)
        return connection->FieldsUrl(command);
    return FSettings.URL() + command;
}

// The back button only means something on a sub-page below the list.
void TfmMain::updateBackButton() {
    const TSlot* s = currentSlot();
    FNavBar->header()->setVisible(s != nullptr && s->shell != nullptr && s->shell->IsDeep());
}

void TfmMain::btnNavBarBackClick() {
    if (TSlot* s = currentSlot(); s != nullptr && s->shell != nullptr) s->shell->Back();
}

}  // namespace tellary
