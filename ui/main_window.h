#pragma once
// The configurator's one window: the navigation bar on the left, one page per function on the
// right (tcMain), the wait overlay and the dialog layer over both. The window's code is split
// by page: main_window.cpp (shell and navigation), sub_page_shells.cpp (cash-box and operator
// containers with their headers, breadcrumbs and back button), connection_page.cpp,
// about_page.cpp (About and language), manual_page.cpp (the manual behind "Инструкция").
//
// Pages of other areas plug in through typed parts: the page widgets of tcMain, the sub-page
// shells of the cash-box and operator pages, the command caller, the signed-in operator and the
// signals below, which fire when the bar opens their page. objectNames name every widget for
// tests and for anyone driving the window; the code itself does not look widgets up by name.
//
// Only the connection page is built with the window; every other page is filled the first time
// it is opened (through tcMain or the bar), or when tcCashBox()/tsOperators() or BuildPage ask
// for it. Building and styling hidden pages used to cost most of the start-up.

#include <QMainWindow>
#include <bitset>

#include "records/kkm_operator.h"
#include "ui/nav_bar.h"
#include "ui/sub_page_shell.h"

class QComboBox;
class QCloseEvent;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QAction;
class QWidget;

namespace tellary {

class TCommandCaller;
class TLocalData;
class TNavBar;
class TSettings;
class TWaitLayout;

class TfmMain : public QMainWindow {
    Q_OBJECT

public:
    // Page indexes of tcMain.
    enum Page {
        tiConnection,
        tiCashBox,
        tiOperators,
        tiReports,
        tiMoneyPlacement,
        tiTicket,
        tiLang,
        tiAbout,
        tiManual,
        tiJournal,
        tiGoods
    };
    static constexpr int kPageCount = tiGoods + 1;
    // Sub-page indexes of tcCashBox and tsOperators.
    enum SubPage { SubEmpty, SubList, SubInfo, SubSettings };

    // Reads the settings file first, then builds the window for a user not yet signed in.
    explicit TfmMain(TSettings& settings, QWidget* parent = nullptr);
    ~TfmMain() override;

    TSettings& settings() const { return FSettings; }
    TCommandCaller* caller() const { return FCaller; }
    TWaitLayout* waitLayout() const { return FWaitLayout; }
    TNavBar* navBar() const { return FNavBar; }
    // The journal of documents and the goods catalog; opening starts with the window.
    TLocalData* localData() const { return FLocalData; }
    const TKKMOperator& signedInOperator() const { return FSignedInOperator; }

    QStackedWidget* tcMain() const { return FtcMain; }
    // The page widget of tcMain for `index` (filled or not).
    QWidget* page(Page index) const;
    // The shells of the cash-box and operator pages; they build their page first if it has not
    // been opened yet.
    const TSubPageShell& cashBoxShell() const;
    const TSubPageShell& operatorsShell() const;
    QStackedWidget* tcCashBox() const { return cashBoxShell().container; }
    QStackedWidget* tsOperators() const { return operatorsShell().container; }

    // The address of `command` composed from the connection page's fields as they stand (scheme,
    // host, ":", port, "/", command), which may differ from the saved settings while the user
    // types. DeleteKKM goes there.
    std::string ConnectionFieldsUrl(const std::string& command) const;

    // Fills page `index` of tcMain unless it is filled already; an area that adds to a page calls
    // this before it looks inside. The window fills the shells it owns, then pageBuilt lets the
    // area of that page fill the rest.
    void BuildPage(int index);
    bool IsPageBuilt(int index) const {
        return index >= 0 && index < kPageCount && FPageBuilt.test(static_cast<std::size_t>(index));
    }

    // The title of the info sub-page of the cash-box (tiCashBox) or operator (tiOperators)
    // container: the area's name until its area sets another. The operator area shows the
    // chosen operator's name there; the title survives a visit to the settings sub-page.
    void SetInfoTitle(int page, const QString& title);

    // What an entry click does (also used by tests and by pages that navigate).
    void NavEntryClick(TNavEntryId id);
    void BuildNavBar();

signals:
    // Page `index` of tcMain has just been filled by the window (the reports, money placement
    // and ticket pages are left empty for their areas).
    void pageBuilt(int index);
    // The bar opened a page that loads its data from the core.
    void cashBoxesOpened();
    void operatorsOpened();
    void reportsOpening();
    void moneyPlacementOpening();
    void ticketOpening();
    void journalOpening();
    void goodsOpening();

protected:
    // The window's own texts that a kept text cannot redo: shell titles, the language page.
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // A receipt, deposit or withdrawal on its way holds the first close until its reply is in;
    // a second close exits at once (the journal's pending entry then covers the call).
    void closeEvent(QCloseEvent* event) override;

private:
    // main_window.cpp
    void updateBackButton();
    void closeWhenFiscalCallsEnd();
    void btnNavBarBackClick();

    // sub_page_shells.cpp
    void buildCashBoxPage(QWidget* page);
    void buildOperatorsPage(QWidget* page);
    void tcCashBoxChange();
    void tsOperatorsChange();

    // connection_page.cpp
    void buildConnectionPage(QWidget* page);
    void loadConnectionFields();
    void updateConnectButton();
    void cbHTTPSchemeChange();
    void edTellaryHostChangeTracking();
    void edTellaryPortChangeTracking();
    void edAccessPinChangeTracking();
    void btnCheckConnectionToTellaryClick();

    // about_page.cpp
    void buildAboutPage(QWidget* page);
    void buildLangPage(QWidget* page);
    void showActiveLanguage();
    void chooseLanguage(const char* language);
    void OpenAboutPage();
    void GetTellaryVersionInfo();

    TSettings& FSettings;
    TKKMOperator FSignedInOperator;
    TWaitLayout* FWaitLayout = nullptr;
    TCommandCaller* FCaller = nullptr;
    TLocalData* FLocalData = nullptr;
    bool FFirstFramePainted = false;
    bool FCloseWhenDone = false;  // a close waits for the fiscal calls on their way
    TNavBar* FNavBar = nullptr;
    QStackedWidget* FtcMain = nullptr;
    TSubPageShell FCashBoxShell;
    TSubPageShell FOperatorsShell;
    std::bitset<kPageCount> FPageBuilt;

    QComboBox* FcbHTTPScheme = nullptr;
    QLineEdit* FedTellaryHost = nullptr;
    QLineEdit* FedTellaryPort = nullptr;
    QLineEdit* FedAccessPin = nullptr;
    QPushButton* FbtnCheckConnection = nullptr;
    QLabel* FlbTellaryConfigVer = nullptr;
    QLabel* FlbTellaryVer = nullptr;
    class QRadioButton* FrbLangKazakh = nullptr;
    class QRadioButton* FrbLangRussian = nullptr;
};

}  // namespace tellary
