#pragma once
// The journal of documents (tiJournal): every receipt, report and slip the configurator kept,
// newest first, with a search, "Копия" (the document drawn again from the reply it came with,
// marked as a copy) and "Возврат" (a sale or purchase receipt turned into its return, which
// opens on the ticket page). A cashier sees the documents of the cash boxes bound to them, an
// administrator all.

#include <QObject>
#include <cstdint>
#include <memory>

#include "fiscal/return_ticket.h"
#include "store/journal.h"
#include "ui/page_registry.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;

namespace tellary {

class TJournalListModel;

class TJournalPage : public QObject {
    Q_OBJECT

public:
    TJournalPage(QWidget* page, const TPageServices& services);

    // The list is read again whenever a document was stored since it was last read, so a
    // receipt just sent is there on the next visit; otherwise the list and its place stay.
    void Opening();

    TJournalListModel* model() const { return FModel; }

private:
    void build(QWidget* page);
    void show(std::shared_ptr<store::LocalDatabase> database);
    store::JournalFilter Filter() const;
    const store::JournalSummary* Selected() const;
    void selectionChanged();
    void btnJournalReprintClick();
    void btnJournalReturnClick();
    void settleUndecided(const store::JournalSummary& entry);
    void rebuildSearchIndex();
    // Reads the selected document's entry on a worker, then hands it to `use` on the window's
    // thread; nothing when the page is gone or the entry cannot be read.
    template <typename Result, typename Read, typename Use>
    void Fetch(Read read, Use use);

    const TPageServices FServices;
    std::shared_ptr<store::LocalDatabase> FDatabase;
    bool FOpened = false;
    std::int64_t FShownLastId = -1;  // the recorder's revision when the list was read
    bool FBusy = false;              // a copy or a return is being read
    bool FRebuilding = false;        // the search index is being built again

    TJournalListModel* FModel = nullptr;
    QLineEdit* FsbJournal = nullptr;
    QListView* FlbxJournal = nullptr;
    QLabel* FlbJournalEmpty = nullptr;
    QPushButton* FbtnJournalReprint = nullptr;
    QPushButton* FbtnJournalReturn = nullptr;
};

}  // namespace tellary
