#pragma once
// The operator area of the main window: fills the list, info and settings sub-pages of
// tsOperators and answers the bar's "Операторы ККМ" entry by reloading the list. An entry click
// opens the info sub-page under the operator's name; from there the operator is deleted or its
// settings sub-page opened. "Добавить" (actAddNewOperator) opens the add-operator window.

#include <QObject>
#include <QString>

#include "ui/page_registry.h"

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QSortFilterProxyModel;
class QWidget;

namespace tellary {

class TOperatorListModel;
class TOperatorSettingsPage;
class TSubPageShell;
struct TKKMOperator;
struct TSubPageShellNames;

class TOperatorsArea : public QObject {
    Q_OBJECT

public:
    // Fills the sub-pages of the shell the window framed `page` with.
    TOperatorsArea(QWidget* page, const TPageServices& services);

    // The frame the window builds around the page: tsOperators with its header and breadcrumb.
    static const TSubPageShellNames kShell;

    // Reloads the list from the core; ends on the list or on the empty sub-page. A failed call
    // leaves the page as it was.
    void RefreshOperatorList();

    // The operator of the info and settings sub-pages as its list entry keeps it (JSON text);
    // empty until an entry is clicked and again after every reload.
    QString SelectedTag() const { return FSelectedTag; }

private:
    void buildListPage(QWidget* page);
    void buildInfoPage(QWidget* page);
    void lbxOperatorListItemClick(const QModelIndex& index);
    void btnDeleteOperatorClick();
    void btnOperatorSettingsClick();
    void actAddNewOperatorExecute();
    void followSubPage(int index);
    void updateNotFound();

    const TPageServices FServices;
    TSubPageShell& FShell;
    TOperatorListModel* FModel = nullptr;
    QSortFilterProxyModel* FFilter = nullptr;
    QListView* FList = nullptr;
    QWidget* FNotFound = nullptr;
    QLabel* FRole = nullptr;
    QLabel* FCode = nullptr;
    TOperatorSettingsPage* FSettingsPage = nullptr;
    QString FSelectedTag;
};

}  // namespace tellary
