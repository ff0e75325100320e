#pragma once
// The cash-box page (tiCashBox): fills the empty, list, info and settings sub-pages of its shell
// (tcCashBox), wires the header's "Настройки" button and the two "Добавить" actions, and answers
// the bar's "Кассы" entry by reloading the list.

#include <QObject>
#include <cstdint>
#include <string>

#include "ui/page_registry.h"

class QModelIndex;
class QStackedWidget;
class QWidget;

namespace tellary {

class TCashBoxInfoPage;
class TCashBoxListPage;
class TCashBoxSettingsPage;
class TKKMObject;
class TSubPageShell;
struct TSubPageShellNames;

// What another page hands the cash-box page to open one cash box's info (TPageHost::Open).
struct TShowCashBoxInfo {
    std::int64_t id = 0;  // the cash box's `id`
};

class TCashBoxArea : public QObject {
    Q_OBJECT

public:
    // Fills the sub-pages of the shell the window framed `page` with.
    TCashBoxArea(QWidget* page, const TPageServices& services);

    // The frame the window builds around the page: tcCashBox with its header and breadcrumb.
    static const TSubPageShellNames kShell;

    // Reloads the list from the core; ends on the list or on the empty sub-page, or on the info
    // of the cash box `showId` when the list has it.
    void RefreshKKMList(std::int64_t showId = 0);
    // The bar reloads the list; another page may ask for a cash box's info (TShowCashBoxInfo).
    void Opening(const TPageOpening& opening);

    // The cash box whose info and settings the sub-pages show: the selected list entry's.
    const TKKMObject* SelectedRecord() const;

    TCashBoxListPage* listPage() const { return FList; }
    TCashBoxInfoPage* infoPage() const { return FInfo; }
    TCashBoxSettingsPage* settingsPage() const { return FSettings; }

    // The address DeleteKKM goes to: scheme, host, ":", port from the connection page's fields
    // as they stand, then "/DeleteKKM".
    std::string DeleteKKMUrl() const;

private:
    void fitSubPages();
    void lbxCashBoxListItemClick(const QModelIndex& index);
    void showInfo(std::int64_t id);
    void btnDeleteCashBoxClick();
    void btnCashBoxSettingsClick();
    void actAddNewCashBoxExecute();
    void actAddExistingCashBoxExecute();

    const TPageServices FServices;
    TSubPageShell& FShell;
    QStackedWidget* FtcCashBox = nullptr;
    TCashBoxListPage* FList = nullptr;
    TCashBoxInfoPage* FInfo = nullptr;
    TCashBoxSettingsPage* FSettings = nullptr;
};

}  // namespace tellary
