#pragma once
// The configurator's own database (journal of documents, goods catalog), opened once per window
// on a worker once the window has shown its first frame (or sooner, when something asks for it),
// so that checking a large file never holds up the window. Pages
// ask for it through WhenOpen; until it is open they wait, and when it cannot be opened they
// run without it. A damaged file was set aside by the store: the user is told once, with the
// name it was kept under. A file that another program holds locked is tried again every few
// seconds; the user is told once, plainly, and the documents registered meanwhile wait in
// memory. Once a day the open database is copied into "backups" beside it (store/backup.h).
//
// While any document is not yet written into the journal, the window shows a banner that says
// so (not a one-off message): it goes away once they are written.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QTimer;

namespace tellary {

namespace store {
class LocalDatabase;
}
class TCommandCaller;
class TJournalRecorder;
struct TKKMOperator;

class TLocalData : public QObject {
    Q_OBJECT

public:
    using Database = std::shared_ptr<store::LocalDatabase>;

    // How often writes the journal did not take are tried again, and a locked file opened.
    static constexpr int kRetryMs = 5000;

    // `file` is the database's path (core/folders.h LocalDatabaseFile()); `window` shows the
    // messages and the banner.
    TLocalData(QWidget* window, std::string file);
    ~TLocalData() override;

    // Starts opening on a worker; at most once (a locked file is tried again by itself).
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

    // After a sign-in: the fiscal calls an earlier run left pending (a kill, a power cut, a
    // close during the call) on the cash boxes of `signedIn` are checked against the core as a
    // lost reply is, and the cashier is told what became of each (ui/pending_resolution.h).
    void ResolvePending(const TKKMOperator& signedIn, TCommandCaller& caller);

    bool IsOpen() const { return FDone; }
    // The database, or nullptr while opening or when it could not be opened.
    const Database& database() const { return FDatabase; }

signals:
    void opened();
    // The pending entries found at a sign-in were settled (the journal page reads again).
    void pendingResolved();

private:
    struct Opening;
    void StartOpening();
    void finished(const Opening& opening);
    void showUnwritten(int count);
    void retry();

    QWidget* FWindow;
    std::string FFile;
    bool FStarted = false;
    bool FDone = false;
    bool FToldBusy = false;
    bool FOpening = false;
    bool FBusy = false;  // the last try found the file held by another program
    Database FDatabase;
    std::shared_ptr<TJournalRecorder> FRecorder;
    QTimer* FRetry = nullptr;
    QFrame* FBanner = nullptr;
    QLabel* FBannerText = nullptr;
    int FUnwritten = 0;
    struct Waiter;
    std::vector<Waiter> FWaiters;
};

}  // namespace tellary
