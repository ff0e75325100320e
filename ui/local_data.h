#pragma once
// The configurator's own database (journal of documents, goods catalog), opened once per window
// on a worker once the window has shown its first frame (or sooner, when something asks for it),
// so that checking a large file never holds up the window. Pages
// ask for it through WhenOpen; until it is open they wait, and when it cannot be opened they
// run without it. A damaged file was set aside by the store: the user is told once, with the
// name it was kept under.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tellary {

namespace store {
class LocalDatabase;
}
class TJournalRecorder;

class TLocalData : public QObject {
    Q_OBJECT

public:
    using Database = std::shared_ptr<store::LocalDatabase>;

    // `file` is the database's path (core/folders.h LocalDatabaseFile()); `window` shows the
    // message about a file set aside.
    TLocalData(QWidget* window, std::string file);
    ~TLocalData() override;

    // Starts opening on a worker; at most once.
    void Open();
    // Runs `use` on the window's thread with the database once it is open (at once when it is),
    // with nullptr when it cannot be opened; nothing once `context` is gone.
    void WhenOpen(const QObject* context, std::function<void(const Database&)> use);

    // Stores documents into the journal from any thread (ui/journal_recorder.h); shared with
    // the command calls' workers, so it outlives the window if it must. Asking for it starts
    // the opening, since a document is on its way.
    const std::shared_ptr<TJournalRecorder>& recorder() {
        Open();
        return FRecorder;
    }
    // Tells the user, once per window, that a document was not kept in the journal. The
    // operation itself is not in question: the document was registered and is shown.
    void TellNotKept();

    bool IsOpen() const { return FDone; }
    // The database, or nullptr while opening or when it could not be opened.
    const Database& database() const { return FDatabase; }

signals:
    void opened();

private:
    void finished(Database database, QString setAside, QString problem);

    QWidget* FWindow;
    std::string FFile;
    bool FStarted = false;
    bool FDone = false;
    Database FDatabase;
    std::shared_ptr<TJournalRecorder> FRecorder;
    bool FToldNotKept = false;
    struct Waiter;
    std::vector<Waiter> FWaiters;
};

}  // namespace tellary
