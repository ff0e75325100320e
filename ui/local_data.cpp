/*
 * Opens the configurator's local database on a worker and hands the result to the window's thread,
 * where finished() gives it to the journal recorder, tells the user about a locked or set-aside
 * file, runs the calls queued by WhenOpen and emits opened. A file held by another program leaves
 * the recorder without a database and starts the retry timer, whose ticks open it again. Once the
 * database is open, the same timer runs Flush on a worker while entries remain unwritten. The
 * recorder reports its unwritten count from any thread; that count is queued onto the
 * application's thread and shown as a status-bar banner.
 */
#include "ui/local_data.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <exception>

#include "core/datetime.h"
#include "store/backup.h"
#include "store/local_database.h"
#include "ui/dialog_layout.h"
#include "ui/journal_recorder.h"
#include "ui/log.h"
#include "ui/off_thread.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {

// A call parked by WhenOpen; the guarded context goes null when its object is destroyed, and
// finished() then skips the call.
struct TLocalData::Waiter {
    QPointer<const QObject> context;
    std::function<void(const Database&)> use;
};

// What the worker hands back: the database or null, where a damaged file was moved, the reason it
// cannot be used, and whether another program holds it.
struct TLocalData::Opening {
    Database database;
    QString setAside;
    QString problem;
    bool busy = false;
};

TLocalData::TLocalData(QWidget* window, std::string file)
    : QObject(window),
      FWindow(window),
      FFile(std::move(file)),
      FRecorder(std::make_shared<TJournalRecorder>()) {
    FRetry = new QTimer(this);
    FRetry->setInterval(kRetryMs);
    connect(FRetry, &QTimer::timeout, this, &TLocalData::retry);
    // Told from a worker; shown on the window's thread.
    QPointer<TLocalData> self(this);
    // Captures a guarded pointer, not this, because the shared recorder can report after this
    // object is gone; the destructor also clears the callback.
    FRecorder->SetOnUnwrittenChanged([self](int count) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, count] {
                if (self) self->showUnwritten(count);
            },
            Qt::QueuedConnection);
    });
}

TLocalData::~TLocalData() { FRecorder->SetOnUnwrittenChanged(nullptr); }

void TLocalData::Open() {
    if (FStarted) return;
    FStarted = true;
    StartOpening();
}

void TLocalData::StartOpening() {
    // Keeps to one worker at a time: a retry tick during a slow open starts nothing.
    if (FOpening) return;
    FOpening = true;
    RunOffThread(
        this,
        [file = FFile] {
            store::OpenResult result = store::LocalDatabase::Open(file);
            Opening opening;
            if (result.status == store::OpenStatus::Recovered)
                opening.setAside = QString::fromStdString(result.setAsidePath.string());
            opening.busy = result.status == store::OpenStatus::Busy;
            // No database and no error text is read as a file written with a newer schema.
            if (!result.database)
                opening.problem = QString::fromStdString(
                    result.error.empty() ? "written by a newer program (schema " +
                                               std::to_string(result.fileVersion) + ")"
                                         : result.error);
            opening.database = std::move(result.database);
            return opening;
        },
        [this](const Opening& opening) { finished(opening); });
}

void TLocalData::WhenOpen(const QObject* context, std::function<void(const Database&)> use) {
    if (FDone) {
        use(FDatabase);
        return;
    }
    FWaiters.push_back({context, std::move(use)});
    Open();
}

void TLocalData::finished(const Opening& opening) {
    FOpening = false;
    FBusy = opening.busy;
    const bool first = !FDone;
    FDone = true;
    FDatabase = opening.database;
    if (!opening.problem.isEmpty())
        qCWarning(lcWindow).noquote() << "the local database" << QString::fromStdString(FFile)
                                      << "cannot be used:" << opening.problem;
    if (opening.busy) {
        // Held by another program: documents wait in memory, and the file is tried again.
        if (first) FRecorder->SetDatabase(nullptr);
        if (!FRetry->isActive()) FRetry->start();
        if (!FToldBusy) {
            FToldBusy = true;
            ShowMessageDialog(
                FWindow, TText::translate("TLocalData", "Журнал документов"),
                TText::translate("TLocalData",
                                 "Журнал документов занят другой программой, например другим "
                                 "окном конфигуратора. Документы будут записаны в журнал, как "
                                 "только он освободится; до тех пор внизу окна видно, сколько их "
                                 "ждет записи."),
                nullptr, TDialogKind::dkOk);
        }
        // A later busy try changes nothing else, since the first result already served the waiters
        // and emitted opened.
        if (!first) return;
    } else {
        FRecorder->SetDatabase(FDatabase);
    }
    if (!opening.setAside.isEmpty())
        ShowMessageDialog(
            FWindow, TText::translate("TLocalData", "Журнал документов"),
            TText::translate("TLocalData",
                             "Файл журнала документов и товаров был поврежден. Он сохранен "
                             "под именем «%1», начат новый журнал.")
                .arg(opening.setAside),
            nullptr, TDialogKind::dkOk);
    if (FDatabase) {
        // What waited in memory goes in now; today's backup is made off the window's thread,
        // after the pages got the database.
        RunOffThread([recorder = FRecorder, database = FDatabase] {
            recorder->Flush();
            try {
                store::BackUpDaily(*database, Now());
            } catch (const std::exception& error) {
                qCWarning(lcWindow)
                    << "the daily backup of the local database failed:" << error.what();
            }
        });
    }
    // Taken out of FWaiters before any runs, so the list is left empty and no waiter runs again on
    // a later successful finished().
    std::vector<Waiter> waiters;
    waiters.swap(FWaiters);
    for (Waiter& waiter : waiters)
        if (!waiter.context.isNull()) waiter.use(FDatabase);
    emit opened();
}

void TLocalData::retry() {
    if (!FDatabase) {
        // Only a file another program holds frees up by itself; a refused one stays refused.
        if (FBusy)
            StartOpening();
        else
            FRetry->stop();
        return;
    }
    // Nothing left to write, so the timer stops; showUnwritten starts it again when the count
    // rises.
    if (FUnwritten == 0) {
        FRetry->stop();
        return;
    }
    RunOffThread([recorder = FRecorder] { recorder->Flush(); });
}

void TLocalData::showUnwritten(int count) {
    FUnwritten = count;
    // A count above zero restarts the retry ticks that flush it, even while the database is open.
    if (count > 0 && !FRetry->isActive()) FRetry->start();
    auto* window = qobject_cast<QMainWindow*>(FWindow);
    if (window == nullptr) return;
    // The banner is built the first time a count above zero arrives; a zero before then shows
    // nothing.
    if (FBanner == nullptr) {
        if (count == 0) return;
        QStatusBar* bar = window->statusBar();
        bar->setObjectName(QStringLiteral("sbJournalUnwritten"));
        bar->setSizeGripEnabled(false);
        FBanner = new QFrame(bar);
        FBanner->setObjectName(QStringLiteral("JournalUnwrittenBanner"));
        SetStyleName(FBanner, QStringLiteral("InfoBoxStyle"));
        auto* row = new QHBoxLayout(FBanner);
        row->setContentsMargins(12, 6, 12, 6);
        FBannerText = new QLabel(FBanner);
        FBannerText->setObjectName(QStringLiteral("lbJournalUnwritten"));
        FBannerText->setTextFormat(Qt::PlainText);
        FBannerText->setWordWrap(true);
        row->addWidget(FBannerText, 1);
        bar->addWidget(FBanner, 1);
    }
    if (count > 0)
        SetText(FBannerText,
                TText::translate("TLocalData",
                                 "Документов, еще не записанных в журнал: %1. Они будут "
                                 "записаны, как только журнал станет доступен; не закрывайте "
                                 "программу до тех пор.")
                    .arg(count));
    // The whole status bar hides at zero, so the banner goes away once every document is written.
    window->statusBar()->setVisible(count > 0);
}

}  // namespace tellary
