#pragma once
// The cash-box area of the main window: fills the empty, list, info and settings sub-pages of
// tcCashBox, wires the header's "Настройки" button and the two "Добавить" actions, and answers
// the bar's "Кассы" entry by reloading the list.

#include <QObject>
#include <QPointer>

class QModelIndex;
class QStackedWidget;

namespace tellary {

class TCashBoxInfoPage;
class TCashBoxListPage;
class TCashBoxSettingsPage;
class TfmMain;
class TKKMObject;

class TCashBoxArea : public QObject {
    Q_OBJECT

public:
    explicit TCashBoxArea(TfmMain& window);

    // Reloads the list from the core; ends on the list or on the empty sub-page.
    void RefreshKKMList();

    // The cash box whose info and settings the sub-pages show: the selected list entry's.
    const TKKMObject* SelectedRecord() const;

    TCashBoxListPage* listPage() const { return FList; }
    TCashBoxInfoPage* infoPage() const { return FInfo; }
    TCashBoxSettingsPage* settingsPage() const { return FSettings; }

    // The address DeleteKKM goes to: scheme, host, ":", port from the connection page's fields
    // as they stand, then "/DeleteKKM".
    std::string DeleteKKMUrl() const;

private:
    void build();
    void fitSubPages();
    void lbxCashBoxListItemClick(const QModelIndex& index);
    void btnDeleteCashBoxClick();
    void btnCashBoxSettingsClick();
    void actAddNewCashBoxExecute();
    void actAddExistingCashBoxExecute();

    TfmMain& FWindow;
    QStackedWidget* FtcCashBox = nullptr;
    TCashBoxListPage* FList = nullptr;
    TCashBoxInfoPage* FInfo = nullptr;
    TCashBoxSettingsPage* FSettings = nullptr;
};

}  // namespace tellary
