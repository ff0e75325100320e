#pragma once
// The operator editor's list of the cash boxes an operator may use: a search box over a list of
// entries with check boxes. A click anywhere on an entry toggles it; after every change the
// checked entries move to the top, each group keeping its order. The whole list is as tall as
// its entries (66 for the search box and margins plus 56 per entry), so the form around it
// scrolls instead of the list.

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QLineEdit;
class QListView;

namespace tellary {

class TKKMObject;

class TCashBoxCheckModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        DetailRole = Qt::UserRole + 1,  // "ID:<ofd_id>·РНМ:<fns_kkm_id>", empty without reg_info
        TagRole,                        // the cash box's `id` (qlonglong)
    };

    using QAbstractListModel::QAbstractListModel;

    // One entry per cash box in order; those whose `id` is in `checked` are checked (and so
    // come first).
    void Fill(const std::vector<TKKMObject>& boxes, const std::vector<std::int64_t>& checked);
    // Writes the detail lines again in the interface language now active.
    void Retranslate();
    // Flips the check of entry `row` and reorders.
    void Toggle(int row);
    // The tags of the checked entries in list order.
    std::vector<std::int64_t> CheckedTags() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void checksChanged();

private:
    // Moves the checked entries to the top, each group in its order; returns each old row's
    // new row.
    std::vector<int> checkedFirst();

    struct Entry {
        QString caption;
        QString detail;
        std::int64_t tag;
        bool checked;
        std::uint32_t ofdId;  // with regNumber, what the detail is written from
        std::optional<QString> regNumber;
    };
    std::vector<Entry> FEntries;
};

// Keeps the entries whose caption or detail holds the search text (ignoring case).
class TCashBoxCheckFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString FText;
};

class TCashBoxCheckList : public QWidget {
    Q_OBJECT

public:
    static constexpr int kChromeHeight = 66;  // the search box and the margins
    static constexpr int kEntryHeight = 56;   // an entry with its bottom margin of 8

    // The widget is `lbxCheckCashBoxForOperator`; its search box is named `searchName`.
    TCashBoxCheckList(const QString& searchName, QWidget* parent = nullptr);

    // Refills the entries and sets the height for their number.
    void Fill(const std::vector<TKKMObject>& boxes, const std::vector<std::int64_t>& checked = {});
    std::vector<std::int64_t> CheckedTags() const { return FModel->CheckedTags(); }

    TCashBoxCheckModel* model() const { return FModel; }
    QListView* view() const { return FView; }
    QLineEdit* searchBox() const { return FSearch; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleAt(const QModelIndex& proxyIndex);

    QLineEdit* FSearch;
    QListView* FView;
    TCashBoxCheckModel* FModel;
    TCashBoxCheckFilter* FFilter;
};

}  // namespace tellary
