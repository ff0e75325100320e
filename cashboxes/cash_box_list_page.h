#pragma once
// The list sub-page of the cash-box tab: the search box sbCashBoxList above the list
// lbxCashBoxList, whose entries a delegate paints from the model (caption and detail line), and
// the NotFoundLayout panel shown while the list holds no entry at all.

#include <QObject>
#include <QString>

class QLineEdit;
class QListView;
class QModelIndex;
class QWidget;

namespace tellary {

class TCashBoxFilter;
class TCashBoxListModel;
class TKKMObject;

class TCashBoxListPage : public QObject {
    Q_OBJECT

public:
    // Fills `page` (tiCashBoxList).
    explicit TCashBoxListPage(QWidget* page);

    TCashBoxListModel* model() const { return FModel; }
    TCashBoxFilter* filter() const { return FFilter; }
    QListView* view() const { return FView; }
    QLineEdit* searchBox() const { return FSearch; }

    // The record of the selected entry; nullptr when none is selected.
    const TKKMObject* SelectedRecord() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // lbxCashBoxListItemClick: an entry was clicked (an index of the filter).
    void entryClicked(const QModelIndex& index);

private:
    void sbCashBoxListChangeTracking(const QString& text);
    void lbxCashBoxListPainting();

    TCashBoxListModel* FModel;
    TCashBoxFilter* FFilter;
    QListView* FView;
    QLineEdit* FSearch;
    QWidget* FNotFound;
};

}  // namespace tellary
