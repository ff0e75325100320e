#pragma once
// The configurator's one window: the navigation bar on the left, one page per function on the
// right (tcMain), the wait overlay and the dialog layer over both. The window knows no page: it
// reads them from a registry (ui/page_registry.h, written in app/), shows the bar's entries
// for the signed-in operator's role, builds each page the first time it is opened and frames
// the pages with sub-pages in their shells (ui/sub_page_shell.h), with the back button that
// goes with them. objectNames name every widget for tests and for anyone driving the window;
// the code itself does not look widgets up by name.
//
// Only the page the window starts on is built with it; every other page is built the first
// time it is opened (through the bar, tcMain or BuildPage). Building and styling hidden pages
// used to cost most of the start-up.

#include <QMainWindow>
#include <memory>
#include <vector>

#include "records/kkm_operator.h"
#include "ui/nav_bar.h"
#include "ui/page_registry.h"

class QCloseEvent;
class QEvent;
class QStackedWidget;
class QWidget;

namespace tellary {

class TCommandCaller;
class TLocalData;
class TSettings;
class TSubPageShell;
class TWaitLayout;

class TfmMain : public QMainWindow, public TPageHost {
    Q_OBJECT

public:
    // Reads the settings file first, then builds the window for a user not yet signed in, with
    // the entries and pages of `pages`.
    TfmMain(TSettings& settings, TPageRegistry pages, QWidget* parent = nullptr);
    ~TfmMain() override;

    TSettings& settings() const { return FSettings; }
    TCommandCaller* caller() const { return FCaller; }
    TWaitLayout* waitLayout() const { return FWaitLayout; }
    TNavBar* navBar() const { return FNavBar; }
    // The journal of documents and the goods catalog; opening starts after the first frame.
    TLocalData* localData() const { return FLocalData; }
    const TKKMOperator& signedInOperator() const { return FSignedInOperator; }

    QStackedWidget* tcMain() const { return FtcMain; }
    // The page widget of entry `id` in tcMain (built or not); nullptr for an entry without one.
    QWidget* page(TNavEntryId id) const;
    // The entry whose page tcMain shows.
    TNavEntryId CurrentPage() const;
    bool IsPageBuilt(TNavEntryId id) const;
    // Builds the page of entry `id` unless it is built already, and returns its object
    // (nullptr for an entry without a page or a builder).
    QObject* BuildPage(TNavEntryId id);
    // The object of a page, built first if need be; nullptr when it is not a `Page`.
    template <typename Page>
    Page* PageObject(TNavEntryId id) {
        return qobject_cast<Page*>(BuildPage(id));
    }
    // The sub-page shell of a page, built first if need be; nullptr for a page without one.
    TSubPageShell* shell(TNavEntryId id);

    // What an entry click does (also used by tests).
    void NavEntryClick(TNavEntryId id);
    void BuildNavBar();

    // TPageHost
    const TKKMOperator& SignedInOperator() const override { return FSignedInOperator; }
    void SignIn(const std::optional<TKKMOperator>& signedIn) override;
    void Open(TNavEntryId id, std::any argument = {}) override;
    std::string ConnectionFieldsUrl(const std::string& command) const override;

protected:
    bool event(QEvent* event) override;
    // A receipt, deposit or withdrawal on its way holds the first close until its reply is in;
    // a second close exits at once (the journal's pending entry then covers the call).
    void closeEvent(QCloseEvent* event) override;

private:
    // One entry of the registry with what the window made of it.
    struct TSlot {
        TPageEntry entry;
        QWidget* page = nullptr;    // in tcMain; nullptr when the entry opens nothing
        QObject* object = nullptr;  // what the builder made
        TSubPageShell* shell = nullptr;
        bool built = false;
    };

    TSlot* slot(TNavEntryId id);
    const TSlot* slot(TNavEntryId id) const;
    TSlot* currentSlot();
    void buildSlot(TSlot& slot);
    void buildAt(int index);
    void openEntry(TNavEntryId id, std::any argument);
    void updateBackButton();
    void closeWhenFiscalCallsEnd();
    void btnNavBarBackClick();

    TSettings& FSettings;
    TPageRegistry FPages;
    std::vector<TSlot> FSlots;
    TKKMOperator FSignedInOperator;
    TWaitLayout* FWaitLayout = nullptr;
    TCommandCaller* FCaller = nullptr;
    TLocalData* FLocalData = nullptr;
    bool FFirstFramePainted = false;
    bool FCloseWhenDone = false;  // a close waits for the fiscal calls on their way
    int FWaitingFill = -1;        // the dialog layer's fill that asked the cashier to wait
    TNavBar* FNavBar = nullptr;
    QStackedWidget* FtcMain = nullptr;
};

}  // namespace tellary
