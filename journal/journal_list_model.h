#pragma once
// The documents of the journal as the page lists them: newest first, loaded a page at a time as
// the view scrolls (fetchMore), so a journal of 100,000 documents shows its first entries at
// once. A page read takes about 0.1 ms and is made on the window's thread; storing is not this
// model's business.

#include <QAbstractListModel>
#include <memory>
#include <vector>

#include "store/journal.h"

namespace tellary {

class TJournalListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        DetailRole = Qt::UserRole,  // "<date time> · <cash box> · смена <n>"
        IdRole,                     // the journal's id (qlonglong)
    };
    static constexpr int kPageSize = 100;

    explicit TJournalListModel(QObject* parent = nullptr);

    // Lists the documents of `database` that match `filter` from the newest; nothing without a
    // database.
    void Show(std::shared_ptr<store::LocalDatabase> database, store::JournalFilter filter);
    // The same database with another filter (a search typed).
    void SetFilter(store::JournalFilter filter);
    // Reads the list again from the newest (documents stored since).
    void Reload();

    const store::JournalSummary* Entry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A page could not be read (the database failed underneath): the list stops there.
    void readFailed();
    // The search index answered as damaged; the page was read without it (slower), and the
    // index wants building again (store::Journal::RebuildSearchIndex, on a worker).
    void searchIndexDamaged();

private:
    std::optional<store::Journal> FJournal;
    store::JournalFilter FFilter;
    std::vector<store::JournalSummary> FRows;
    bool FHasMore = false;
};

// What a list row says about a document, in the window's language.
QString JournalCaption(const store::JournalSummary& entry);
QString JournalDetail(const store::JournalSummary& entry);
// The document's kind as a word ("Продажа", "Z-отчет"...), also the viewer's caption and the
// start of a PDF's file name.
QString JournalKindText(const store::JournalSummary& entry);

}  // namespace tellary
