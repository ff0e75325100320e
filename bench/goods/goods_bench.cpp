// A catalog of 10,000 goods behind the real window (offscreen): a scan on the ticket page (Enter
// to the position on the list, repainted), a keystroke in the scan field and in the goods page's
// search (to the repainted list), and the import of a 10,000-row CSV file with the event loop's
// longest stall measured meanwhile by a timer that ticks every 2 ms.
//
// Each is printed as a ratio to its floor, measured in the same run: the window repainted with
// nothing changed (the part of a frame that is not ours), and for the import the longest gap of
// the same timer while nothing runs. Budgets: a scan and a keystroke 16 ms, the stall 50 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "../frame_rounds.h"
#include "../pair_ratio.h"
#include "app/window_pages.h"
#include "core/folders.h"
#include "core/settings.h"
#include "goods/goods_area.h"
#include "store/goods.h"
#include "store/goods_csv.h"
#include "tickets/position_list.h"
#include "tickets/ticket_page.h"
#include "ui/dialog_layout.h"
#include "ui/local_data.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace {

using namespace tellary;

constexpr int kGoods = 10'000;
constexpr long long kFirstBarcode = 4'870'000'000'000LL;
constexpr int kTicketPositions = 100;  // on the ticket while a scan raises one of them

template <typename T>
T* Named(const QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

std::string CatalogCsv() {
    const char* kinds[] = {"Молоко", "Кефир", "Хлеб", "Сүт",  "Қымыз",   "Шұбат",  "Ірімшік",
                           "Айран",  "Сахар", "Чай",  "Кофе", "Масло",   "Сыр",    "Колбаса",
                           "Нан",    "Құрт",  "Вода", "Сок",  "Печенье", "Конфеты"};
    const char* brands[] = {"Простоквашино", "Food Master", "Адал",    "Әсем", "Байтақ",
                            "Қазақстан",     "Домик",       "Золотое", "Өнім", "Ұлы Дала"};
    std::string csv =
        "\xEF\xBB\xBF"
        "barcode;name;price;section;unit;vat;product_id\r\n";
    for (int i = 0; i < kGoods; ++i) {
        csv += std::to_string(kFirstBarcode + i) + ";" + kinds[i % 20] + " «" +
               brands[(i / 20) % 10] + "» №" + std::to_string(i) + ";" +
               std::to_string(100 + i % 4900) + ",50;" + std::to_string(1 + i % 32) + ";796;" +
               (i % 2 == 0 ? "12" : "") + ";\r\n";
    }
    return csv;
}

// The window with the ticket and goods pages over a catalog of 10,000 goods in a data folder of
// its own.
class GoodsBench {
public:
    GoodsBench() : settings(dir.filePath(QStringLiteral("settings.config")).toStdString()) {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        csvFile = dir.filePath(QStringLiteral("goods.csv"));
        std::ofstream(csvFile.toStdString(), std::ios::binary) << CatalogCsv();
        {
            store::OpenResult opened = store::LocalDatabase::Open(LocalDatabaseFile());
            store::GoodsCatalog catalog(opened.database);
            store::ImportGoods(catalog, store::ReadGoodsCsvFile(csvFile.toStdString()));
        }
        window = std::make_unique<TfmMain>(settings, WindowPages());
        page = window->PageObject<TTicketPage>(TNavEntryId::Ticket);
        goods = window->PageObject<TGoodsArea>(TNavEntryId::Goods);
        window->resize(1280, 900);
        window->show();
        window->NavEntryClick(TNavEntryId::Goods);
        while (!window->localData()->IsOpen()) QCoreApplication::processEvents();
        list = Named<TTicketPositionList>(window.get(), "lbxTicketsList");
        scan = Named<QLineEdit>(window.get(), "edTicketScan");
        search = Named<QLineEdit>(window.get(), "sbGoods");
        Flush();
    }

    void Show(TNavEntryId id) {
        if (window->CurrentPage() != id) window->tcMain()->setCurrentWidget(window->page(id));
        Flush();
    }
    static void Key(QWidget* field, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
    }
    // A scanner's code typed into the field, before the clock: the scan is its Enter.
    void Scan(long long barcode) {
        scan->setText(QString::number(barcode));
        Key(scan, Qt::Key_Return);
    }
    // Whatever the event loop owes before the next frame, then the frame itself.
    void Frame() {
        QCoreApplication::sendPostedEvents();
        window->repaint();
    }
    void Flush() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void CloseDialog() {
        if (TDialogLayout* layer = TDialogLayout::Find(window.get()); layer && layer->isVisible())
            layer->buttons().at(0)->click();
        Flush();
    }

    QTemporaryDir dir;
    QString csvFile;
    TSettings settings;
    std::unique_ptr<TfmMain> window;
    TTicketPage* page = nullptr;
    TGoodsArea* goods = nullptr;
    TTicketPositionList* list = nullptr;
    QLineEdit* scan = nullptr;
    QLineEdit* search = nullptr;
    std::mt19937 random{24};
};

std::unique_ptr<GoodsBench> gBench;
GoodsBench& Bench() {
    if (!gBench) gBench = std::make_unique<GoodsBench>();
    return *gBench;
}

long long AnyBarcode(GoodsBench& b) {
    return kFirstBarcode + std::uniform_int_distribution<int>(0, kGoods - 1)(b.random);
}

// Times `measured` plus the frame after it, with `prepare` and `restore` outside the clock;
// reports the median and 90th percentile.
template <typename Prepare, typename Measured, typename Restore>
void Run(benchmark::State& state, TNavEntryId shown, Prepare prepare, Measured measured,
         Restore restore) {
    GoodsBench& b = Bench();
    b.Show(shown);
    bench::TimeFrameRounds(state, b, prepare, measured, restore);
}

void Nothing(GoodsBench&) {}

void BM_TicketFrame(benchmark::State& state) {
    Run(state, TNavEntryId::Ticket, Nothing, Nothing, Nothing);
}

// A good that is not on the ticket yet: looked up, built, listed, totalled, scrolled to.
void BM_ScanNew(benchmark::State& state) {
    Run(
        state, TNavEntryId::Ticket, [](GoodsBench& b) { b.page->Reset(); },
        [](GoodsBench& b) { b.Scan(AnyBarcode(b)); }, Nothing);
}

// A good already among 100 positions: found among them and raised by one.
void BM_ScanRepeat(benchmark::State& state) {
    GoodsBench& b = Bench();
    b.page->Reset();
    for (int i = 0; i < kTicketPositions; ++i) b.Scan(kFirstBarcode + i * 97);
    b.Flush();
    Run(
        state, TNavEntryId::Ticket, Nothing,
        [](GoodsBench& g) {
            g.Scan(kFirstBarcode +
                   97 * std::uniform_int_distribution<int>(0, kTicketPositions - 1)(g.random));
        },
        Nothing);
    b.page->Reset();
}

// A letter typed into the scan field after "Молоко «Адал" and taken back: the matches each time.
void BM_ScanFieldKeystroke(benchmark::State& state) {
    GoodsBench& b = Bench();
    b.page->Reset();
    b.scan->setText(QStringLiteral("Молоко «Ада"));
    int round = 0;
    Run(
        state, TNavEntryId::Ticket, Nothing,
        [&](GoodsBench& g) {
            if (++round % 2 != 0)
                GoodsBench::Key(g.scan, Qt::Key_L, QStringLiteral("л"));
            else
                GoodsBench::Key(g.scan, Qt::Key_Backspace);
        },
        Nothing);
    b.scan->clear();
}

void BM_GoodsFrame(benchmark::State& state) {
    Run(state, TNavEntryId::Goods, Nothing, Nothing, Nothing);
}

// A letter typed into the goods page's search and taken back; the search text is common ("Сүт")
// or rare ("№9999", found once after reading the whole catalog).
void GoodsSearchKeystroke(benchmark::State& state, const QString& base, const QString& letter) {
    GoodsBench& b = Bench();
    b.search->setText(base);
    int round = 0;
    Run(
        state, TNavEntryId::Goods, Nothing,
        [&](GoodsBench& g) {
            if (++round % 2 != 0)
                GoodsBench::Key(g.search, Qt::Key_unknown, letter);
            else
                GoodsBench::Key(g.search, Qt::Key_Backspace);
        },
        Nothing);
    b.search->clear();
}
void BM_GoodsSearchKeystroke(benchmark::State& state) {
    GoodsSearchKeystroke(state, QStringLiteral("Сү"), QStringLiteral("т"));
}
void BM_GoodsSearchRareKeystroke(benchmark::State& state) {
    GoodsSearchKeystroke(state, QStringLiteral("№999"), QStringLiteral("9"));
}

// The longest gap between ticks of a 2 ms timer while `running` holds, and how long it held.
template <typename Running>
std::pair<double, double> LongestGap(Running running) {
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    while (running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    tick.stop();
    return {static_cast<double>(longest) / 1e6, static_cast<double>(clock.nsecsElapsed()) / 1e6};
}

double gImportMs = 1000;  // how long the idle floor listens: as long as an import took

// The 10,000-row file imported again through the goods page (every good updated by its
// barcode), the window's event loop ticking meanwhile. The iteration's time is the longest stall.
void BM_ImportStall(benchmark::State& state) {
    GoodsBench& b = Bench();
    b.Show(TNavEntryId::Goods);
    double worst = 0;
    for (auto _ : state) {
        bool done = false;
        QMetaObject::Connection finished =
            QObject::connect(b.goods, &TGoodsArea::transferFinished, b.goods, [&] { done = true; });
        if (!b.goods->ImportFile(b.csvFile)) state.SkipWithError("an import is already running");
        const auto [gap, total] = LongestGap([&] { return !done; });
        QObject::disconnect(finished);
        state.SetIterationTime(gap / 1000);
        worst = std::max(worst, gap);
        gImportMs = total;
        state.counters["import_ms"] = total;
        b.CloseDialog();
    }
    state.counters["longest_stall_ms"] = worst;
}

// The same timer with nothing running, for as long as an import took.
void BM_IdleStall(benchmark::State& state) {
    Bench().Show(TNavEntryId::Goods);
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto [gap, total] =
            LongestGap([&] { return static_cast<double>(clock.elapsed()) < gImportMs; });
        (void)total;
        state.SetIterationTime(gap / 1000);
        worst = std::max(worst, gap);
    }
    state.counters["longest_stall_ms"] = worst;
}

#define GOODS_BENCH(name, iterations) \
    BENCHMARK(name)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond)
GOODS_BENCH(BM_TicketFrame, 60);
GOODS_BENCH(BM_ScanNew, 60);
GOODS_BENCH(BM_ScanRepeat, 60);
GOODS_BENCH(BM_ScanFieldKeystroke, 60);
GOODS_BENCH(BM_GoodsFrame, 60);
GOODS_BENCH(BM_GoodsSearchKeystroke, 60);
GOODS_BENCH(BM_GoodsSearchRareKeystroke, 60);
GOODS_BENCH(BM_ImportStall, 3);
GOODS_BENCH(BM_IdleStall, 3);
#undef GOODS_BENCH

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyStyleBook(app);
    const int status =
        tellary::bench::RunWithRatios(argc, argv,
                                      {{"BM_ScanNew", "BM_TicketFrame"},
                                       {"BM_ScanRepeat", "BM_TicketFrame"},
                                       {"BM_ScanFieldKeystroke", "BM_TicketFrame"},
                                       {"BM_GoodsSearchKeystroke", "BM_GoodsFrame"},
                                       {"BM_GoodsSearchRareKeystroke", "BM_GoodsFrame"},
                                       {"BM_ImportStall", "BM_IdleStall"}});
    gBench.reset();
    return status;
}
