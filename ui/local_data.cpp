#include "ui/local_data.h"

#include <QPointer>
#include <QWidget>

#include "store/local_database.h"
#include "ui/dialog_layout.h"
#include "ui/journal_recorder.h"
#include "ui/log.h"
#include "ui/off_thread.h"
#include "ui/tr_text.h"

namespace tellary {

struct TLocalData::Waiter {
    QPointer<const QObject> context;
    std::function<void(const Database&)> use;
};

TLocalData::TLocalData(QWidget* window, std::string file)
    : QObject(window),
      FWindow(window),
      FFile(std::move(file)),
      FRecorder(std::make_shared<TJournalRecorder>()) {}

TLocalData::~TLocalData() = default;

void TLocalData::Open() {
    if (FStarted) return;
    FStarted = true;
    struct TOpened {
        Database database;
        QString setAside;
        QString problem;
    };
    RunOffThread(
        this,
        [file = FFile] {
            store::OpenResult result = store::LocalDatabase::Open(file);
            TOpened opened;
            if (result.status == store::OpenStatus::Recovered)
                opened.setAside = QString::fromStdString(result.setAsidePath.string());
            if (!result.database)
                opened.problem = QString::fromStdString(
                    result.error.empty() ? "written by a newer program (schema " +
                                               std::to_string(result.fileVersion) + ")"
                                         : result.error);
            opened.database = std::move(result.database);
            return opened;
        },
        [this](TOpened& opened) {
            finished(std::move(opened.database), opened.setAside, opened.problem);
        });
}

void TLocalData::WhenOpen(const QObject* context, std::function<void(const Database&)> use) {
    if (FDone) {
        use(FDatabase);
        return;
    }
    FWaiters.push_back({context, std::move(use)});
    Open();
}

void TLocalData::TellNotKept() {
    if (FToldNotKept) return;
    FToldNotKept = true;
    ShowMessageDialog(FWindow, TText::translate("TLocalData", "Журнал документов"),
                      TText::translate("TLocalData",
                                       "Документ не удалось сохранить в журнале документов. "
                                       "Операция выполнена, документ можно распечатать сейчас; "
                                       "копию из журнала получить не удастся."),
                      nullptr, TDialogKind::dkOk);
}

void TLocalData::finished(Database database, QString setAside, QString problem) {
    FDone = true;
    FDatabase = std::move(database);
    FRecorder->SetDatabase(FDatabase);
    if (!problem.isEmpty())
        qCWarning(lcWindow).noquote() << "the local database" << QString::fromStdString(FFile)
                                      << "cannot be used:" << problem;
    if (!setAside.isEmpty())
        ShowMessageDialog(
            FWindow, TText::translate("TLocalData", "Журнал документов"),
            TText::translate("TLocalData",
                             "Файл журнала документов и товаров был поврежден. Он сохранен "
                             "под именем «%1», начат новый журнал.")
                .arg(setAside),
            nullptr, TDialogKind::dkOk);
    std::vector<Waiter> waiters;
    waiters.swap(FWaiters);
    for (Waiter& waiter : waiters)
        if (!waiter.context.isNull()) waiter.use(FDatabase);
    emit opened();
}

}  // namespace tellary
