#pragma once
// The cash-box list as model/view: the model owns the records read from the core's reply, the
// filter keeps the entries whose caption or detail line holds the search text. Ten thousand
// cash boxes must load and filter within a frame, so no entry is a widget and the search keys
// are folded once when the list is loaded, not on every keystroke.

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <vector>

#include "core/json.h"
#include "records/kkm_object.h"
#include "ui/two_line_list_delegate.h"

namespace tellary {

class TCashBoxListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // "ID:… РНМ:…", empty without registration data
        DetailRole = TTwoLineListDelegate::DetailRole,
    };

    struct Entry {
        TKKMObject record;
        QString caption;
        QString detail;
        QString key;  // caption and detail, case-folded, for the search
    };

    explicit TCashBoxListModel(QObject* parent = nullptr);

    // The entries of a GetKKMList `response_data`, in reply order; any thread (the command
    // call's worker reads them). A reply that is not an array of cash boxes throws
    // json::ReadError.
    static std::vector<Entry> ReadEntries(const json::Json& data);
    // Replaces every entry, on the window's thread.
    void SetEntries(std::vector<Entry> entries);
    // Both at once (tests and benchmarks); a reply that does not fit changes nothing.
    void Load(const json::Json& data) { SetEntries(ReadEntries(data)); }

    // Writes every detail line again in the interface language now active; the search keys
    // follow for the next search.
    void Retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The record the entry at `row` owns; nullptr outside the list.
    const TKKMObject* Record(int row) const;
    // Whether the entry's caption or detail line holds `folded` (already case-folded).
    bool Matches(int row, const QString& folded) const;

private:
    std::vector<Entry> FEntries;
};

class TCashBoxFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TCashBoxFilter(TCashBoxListModel* source, QObject* parent = nullptr);

    // An empty text shows every entry. The change resets the view in one step, which also
    // clears its selection: thousands of scattered row removals would cost far more.
    void SetSearchText(const QString& text);
    QString SearchText() const { return FText; }

    // The record behind a row of this filter; nullptr for an invalid index.
    const TKKMObject* Record(const QModelIndex& index) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TCashBoxListModel* FSource;
    QString FText;
    QString FFolded;
};

}  // namespace tellary
