#include "ui/main_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/settings.h"
#include "ui/command_call.h"
#include "ui/field_helpers.h"
#include "ui/nav_bar.h"
#include "ui/style_book.h"
#include "ui/wait_layout.h"

namespace tellary {

TfmMain::TfmMain(TSettings& settings, QWidget* parent) : QMainWindow(parent), FSettings(settings) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Tellary - Конфигуратор"));
    FSettings.LoadSettings();  // before anything that shows a setting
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
    FtcMain->addWidget(buildConnectionPage());
    FtcMain->addWidget(buildCashBoxPage());
    FtcMain->addWidget(buildOperatorsPage());
    FtcMain->addWidget(
        buildPlaceholderPage(QStringLiteral("tiReports"), QStringLiteral("Отчеты по кассе")));
    FtcMain->addWidget(buildPlaceholderPage(QStringLiteral("tiMoneyPlacement"),
                                            QStringLiteral("Внесение / Изъятие")));
    FtcMain->addWidget(
        buildPlaceholderPage(QStringLiteral("tiTicket"), QStringLiteral("Пробить чек")));
    FtcMain->addWidget(buildLangPage());
    FtcMain->addWidget(buildAboutPage());
    row->addWidget(FtcMain, 1);
    setCentralWidget(central);

    // Created after the pages so that it starts above them; Show raises it again anyway.
    FWaitLayout = new TWaitLayout(this);
    FCaller = new TCommandCaller(this, FWaitLayout, FSettings);

    BuildNavBar();
    FtcMain->setCurrentIndex(tiConnection);
    FtcCashBox->setCurrentIndex(SubEmpty);
    tcCashBoxChange();
    FtsOperators->setCurrentIndex(SubEmpty);
    tsOperatorsChange();
    connect(FtcMain, &QStackedWidget::currentChanged, this, &TfmMain::updateBackButton);
    loadConnectionFields();

    setMinimumSize(800, 600);
    resize(1120, 760);
}

TfmMain::~TfmMain() = default;

QWidget* TfmMain::buildPlaceholderPage(const QString& name, const QString& title) {
    auto* page = new QWidget(FtcMain);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    auto* label = new QLabel(title, page);
    SetStyleName(label, QStringLiteral("PageTitleStyle"));
    layout->addWidget(label);
    layout->addStretch(1);
    return page;
}

void TfmMain::BuildNavBar() { FNavBar->Build(FSignedInOperator); }

void TfmMain::NavEntryClick(int id) {
    try {
        switch (id) {
            case 1:
                FtcMain->setCurrentIndex(tiConnection);
                break;
            case 2:
                FtcMain->setCurrentIndex(tiCashBox);
                emit cashBoxesOpened();
                break;
            case 3:
                FtcMain->setCurrentIndex(tiOperators);
                emit operatorsOpened();
                break;
            case 4:
                emit reportsOpening();
                FtcMain->setCurrentIndex(tiReports);
                break;
            case 5:
                emit moneyPlacementOpening();
                FtcMain->setCurrentIndex(tiMoneyPlacement);
                break;
            case 6:
                if (FtcMain->currentIndex() == tiTicket) break;
                emit ticketOpening();
                FtcMain->setCurrentIndex(tiTicket);
                break;
            case 8:
                OpenAboutPage();
                break;
            case 10:
                FtcMain->setCurrentIndex(tiLang);
                break;
            default:  // 7 (the operator status) and 9 (the manual) open nothing
                break;
        }
    } catch (const std::exception&) {
        // A failing page must not take the window down.
    }
}

// The back button only means something on a cash-box or operator sub-page below the list.
void TfmMain::updateBackButton() {
    const int page = FtcMain->currentIndex();
    const bool deep = (page == tiCashBox && FtcCashBox->currentIndex() >= SubInfo) ||
                      (page == tiOperators && FtsOperators->currentIndex() >= SubInfo);
    FNavBar->header()->setVisible(deep);
}

void TfmMain::btnNavBarBackClick() {
    QStackedWidget* container = nullptr;
    if (FtcMain->currentIndex() == tiCashBox) container = FtcCashBox;
    if (FtcMain->currentIndex() == tiOperators) container = FtsOperators;
    if (container == nullptr) return;
    if (container->currentIndex() == SubInfo)
        container->setCurrentIndex(SubList);
    else if (container->currentIndex() == SubSettings)
        container->setCurrentIndex(SubInfo);
}

}  // namespace tellary
