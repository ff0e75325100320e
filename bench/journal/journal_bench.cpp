// The journal page over 100,000 documents, in the real window (offscreen), signed in as an
// administrator against a scripted core:
//   open:      a click on "Журнал документов" until its first entries are painted (the first one
//              builds the page; later ones read the list again after a document was stored), as
//              a ratio to a bare list view painting the same hundred rows (goal: 100 ms);
//   keystroke: one more letter in the search box until the list has painted again, as a ratio
//              to the store's page read for the same search alone (goal: 50 ms);
//   stall:     the longest the window's event loop went without turning meanwhile, from a timer
//              ticking every 2 ms (goal: 50 ms).

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/window_pages.h"
#include "core/folders.h"
#include "core/settings.h"
#include "journal/journal_list_model.h"
#include "store/journal.h"
#include "store/local_database.h"
#include "support/scripted_server.h"
#include "ui/journal_recorder.h"
#include "ui/local_data.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace {

using namespace tellary;

constexpr int kDocuments = 100'000;
constexpr int kRounds = 9;

const char* const kNames[] = {"Нан ақ",  "Сүт 3,2%", "Қымыз 0,5 л", "Қант",  "Шай «Әсем»",
                              "Ірімшік", "Алма",     "Кефир",       "Күріш", "Зәйтүн майы"};

store::JournalEntry Document(int n) {
    store::JournalEntry e;
    e.kind = n % 50 == 0 ? store::DocumentKind::XReport : store::DocumentKind::Receipt;
    e.operation = e.kind == store::DocumentKind::Receipt ? store::TicketOperation::Sale
                                                         : store::TicketOperation::None;
    e.kkmId = 1 + n % 4;
    e.kkmOfdId = 11545 + n % 4;
    e.kkmName = "Касса №" + std::to_string(e.kkmId);
    e.shiftNumber = 1 + n / 300;
    e.documentNumber = 1 + n % 300;
    e.fiscalSign = std::to_string(2'000'000'000LL + n);
    e.dateTime = DateTime{MakeDateTime(2025, 1, 1).ms + std::int64_t{n} * 180'000};
    e.totalUnits = std::int64_t{(n * 7919) % 500'000} * 100;
    e.operatorName = "Кассир";
    for (int p = 0; p < 1 + n % 4; ++p) e.positionNames.push_back(kNames[(n + p * 3) % 10]);
    e.request = "{\"kkm_ofd_id\":11545}";
    e.reply = "{\"response_code\":0}";
    return e;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `step` from the event loop and returns its milliseconds until `done` holds; `stall`
// gets the longest gap between two ticks of a 2 ms timer meanwhile.
double Measure(const std::function<void()>& step, const std::function<bool()>& done,
               double& stall) {
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(2);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    double ms = -1;
    ticker.start();
    sinceTick.start();
    QTimer::singleShot(5, &ticker, [&] {
        clock.start();
        step();
    });
    QElapsedTimer limit;
    limit.start();
    while (ms < 0 && limit.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.isValid() && done()) ms = clock.nsecsElapsed() / 1e6;
    }
    // One more tick closes the gap the step left open.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 3);
    stall = std::max(stall, longest);
    return ms;
}

bool Painted(QListView* view) {
    if (view == nullptr || view->model() == nullptr || view->model()->rowCount() == 0) return false;
    return !view->viewport()->grab().isNull();
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path home =
        fs::temp_directory_path() / ("tellary-journal-bench-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    std::shared_ptr<store::LocalDatabase> database;
    {
        QElapsedTimer fill;
        fill.start();
        database = store::LocalDatabase::Open(LocalDatabaseFile()).database;
        if (!database) {
            std::fprintf(stderr, "cannot open the journal\n");
            return 1;
        }
        store::Journal journal(database);
        std::vector<store::JournalEntry> batch;
        for (int n = 1; n <= kDocuments; ++n) {
            batch.push_back(Document(n));
            if (batch.size() == 10'000) {
                journal.StoreAll(batch);
                batch.clear();
            }
        }
        std::printf("journal: %d documents stored in %.1f s\n", kDocuments, fill.elapsed() / 1e3);
    }

    QApplication app(argc, argv);
    ApplyStyleBook(app);
    test::ScriptedServer core;
    core.Script("/GetOperatorList",
                {200, R"({"response_code":0,"response_data":[{"id":1,"name":"Әкімші",)"
                      R"("access_pin":"","role":1,"owner_id":0,"email":"","bindings":[],)"
                      R"("custom_data":null}]})"});
    TSettings settings((home / "settings.config").string());
    settings.Host = "127.0.0.1";
    settings.Port = core.Port();
    settings.SaveSettings();
    TfmMain window(settings, WindowPages());
    window.resize(800, 600);
    window.show();
    auto spin = [](const std::function<bool()>& until) {
        QElapsedTimer t;
        t.start();
        while (!until() && t.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return until();
    };
    if (!spin([&] { return window.localData()->IsOpen(); })) return 1;
    window.findChild<QLineEdit*>(QStringLiteral("edAccessPin"))->setText(QStringLiteral("1234"));
    window.findChild<QPushButton*>(QStringLiteral("btnCheckConnectionToTellary"))->click();
    if (!spin(
            [&] { return window.signedInOperator().role == TKKMOperatorRole::lrAdministrator; })) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }

    double stall = 0;
    QListView* view = nullptr;
    const auto list = [&] {
        if (view == nullptr) view = window.findChild<QListView*>(QStringLiteral("lbxJournal"));
        return view;
    };
    // The first click builds the page.
    const double first = Measure([&] { window.NavEntryClick(TNavEntryId::Journal); },
                                 [&] { return Painted(list()); }, stall);
    std::vector<double> opens;
    store::Journal journal(database);
    for (int round = 0; round < kRounds; ++round) {
        window.NavEntryClick(TNavEntryId::Connection);
        // A receipt kept as the pages keep them, so that the page reads the list again.
        window.localData()->recorder()->RecordWithoutReply(
            {store::DocumentKind::Receipt, 1, 11545, "Касса №1", "{}", {}, {}, {}, 0}, 400,
            round + 1);
        auto* model = static_cast<TJournalListModel*>(view->model());
        const qlonglong before = model->index(0).data(TJournalListModel::IdRole).toLongLong();
        opens.push_back(Measure(
            [&] { window.NavEntryClick(TNavEntryId::Journal); },
            [&] {
                return model->index(0).data(TJournalListModel::IdRole).toLongLong() != before &&
                       Painted(view);
            },
            stall));
    }
    // Floor: a bare list view showing the same hundred captions.
    QStringList rows;
    for (int r = 0; r < TJournalListModel::kPageSize; ++r)
        rows << view->model()->index(r, 0).data().toString();
    std::vector<double> floors;
    for (int round = 0; round < kRounds; ++round) {
        QListView bare;
        bare.resize(view->size());
        bare.show();
        QStringListModel model;
        double unused = 0;
        floors.push_back(Measure(
            [&] {
                model.setStringList(rows);
                bare.setModel(&model);
            },
            [&] { return Painted(&bare); }, unused));
    }

    // Keystrokes: "қымыз" letter by letter and back, then a number.
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("sbJournal"));
    const QStringList typed = {QStringLiteral("қ"),     QStringLiteral("қы"),
                               QStringLiteral("қым"),   QStringLiteral("қымы"),
                               QStringLiteral("қымыз"), QStringLiteral("қымыз 0"),
                               QStringLiteral("1"),     QStringLiteral("12"),
                               QStringLiteral("125"),   QStringLiteral("")};
    std::vector<double> keys, pages;
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : typed) {
            keys.push_back(Measure([&] { search->setText(text); },
                                   [&] { return Painted(view) || text.isEmpty(); }, stall));
            QElapsedTimer t;
            t.start();
            const store::JournalPage page =
                journal.Page({.search = text.toStdString()}, 0, TJournalListModel::kPageSize);
            pages.push_back(t.nsecsElapsed() / 1e6);
            if (page.items.empty() && !text.isEmpty()) std::fprintf(stderr, "nothing found\n");
        }
    }

    const double open = Median(opens);
    const double floor = Median(floors);
    const double key = Median(keys);
    const double keyWorst = *std::max_element(keys.begin(), keys.end());
    const double page = Median(pages);
    std::printf("first open (builds the page): %.1f ms\n", first);
    std::printf("ratio open / floor: %.2f (open %.2f ms median, bare list %.2f ms; goal 100 ms)\n",
                open / floor, open, floor);
    std::printf(
        "ratio keystroke / floor: %.2f (keystroke %.2f ms median, %.2f ms worst; page read "
        "alone %.2f ms; goal 50 ms)\n",
        key / page, key, keyWorst, page);
    std::printf("longest stall of the event loop: %.1f ms (goal 50 ms)\n", stall);
    window.close();
    fs::remove_all(home);
    return 0;
}
