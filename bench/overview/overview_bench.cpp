// The overview over 1,000 cash boxes, measured through the real window (offscreen) against a
// scripted core on loopback:
//   refresh: "Обновить" to the list read, aged, ordered and painted and the day's figures shown,
//            against fetching the same reply and reading it into records alone (goal 1.5);
//   stall:   a timer ticks every millisecond on the window's thread meanwhile; the longest gap
//            between two ticks is how long the window was held (goal 50 ms).

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window_pages.h"
#include "bench/cash_box_list_reply.h"
#include "bench/stall_meter.h"
#include "cashboxes/cash_box_entry.h"
#include "core/command.h"
#include "core/reply_classification.h"
#include "core/settings.h"
#include "overview/overview_page.h"
#include "support/scripted_server.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace {

using namespace tellary;

constexpr int kCashBoxes = 1000;

using bench::Median;
using bench::StallMeter;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // The day's figures read a journal of this run's own, never the user's.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QApplication app(argc, argv);
    ApplyStyleBook(app);

    test::ScriptedServer core;
    const std::string list = bench::CashBoxListReply(kCashBoxes);
    core.Script("/GetKKMList", test::ScriptedReply{200, list});
    TSettings settings(dir.filePath(QStringLiteral("settings.config")).toStdString());
    settings.Host = "127.0.0.1";
    settings.Port = core.Port();
    settings.HTTPScheme = "http://";
    settings.SaveSettings();
    auto window = std::make_unique<TfmMain>(settings, WindowPages());
    settings.PinCode = "1234";
    window->resize(1120, 760);
    window->show();
    QCoreApplication::processEvents();

    StallMeter meter;
    int refreshed = 0;
    window->NavEntryClick(TNavEntryId::Overview);
    auto* page = window->PageObject<TOverviewPage>(TNavEntryId::Overview);
    if (page == nullptr) {
        std::fprintf(stderr, "the overview did not open\n");
        return 1;
    }
    QObject::connect(page, &TOverviewPage::refreshed, page, [&refreshed] { ++refreshed; });
    auto* refresh = window->findChild<QPushButton*>(QStringLiteral("btnShiftHealthRefresh"));
    auto* view = window->findChild<QListView*>(QStringLiteral("lbxShiftHealth"));
    meter.Run([] {}, [&] { return refreshed >= 1; });  // the opening's own reading

    std::printf("overview: a reply of %d cash boxes, %.2f MB\n", kCashBoxes, list.size() / 1e6);
    std::vector<double> refreshMs, floorMs, stallMs;
    QElapsedTimer timer;
    for (int round = 0; round < 17; ++round) {
        const int target = refreshed + 1;
        const double ms = meter.Run([&] { refresh->click(); }, [&] { return refreshed >= target; });
        timer.start();
        view->viewport()->grab();  // painted
        const double painted = ms + timer.nsecsElapsed() / 1e6;
        const double stall = meter.LongestMs();

        // The floor: the same fetch, then the list read into records.
        timer.start();
        const TCustomHTTPResponse fetched =
            SendCommand(MakeRequest("GetKKMList", "1234"), settings.Access());
        const TReplyVerdict verdict = ClassifyReply(fetched);
        const std::vector<TKKMObject> boxes = CashBoxesFromReply(verdict.data);
        const double floor = timer.nsecsElapsed() / 1e6;
        if (boxes.size() != static_cast<std::size_t>(kCashBoxes) ||
            page->model()->rowCount() != kCashBoxes) {
            std::fprintf(stderr, "the list was not read whole\n");
            return 1;
        }
        if (round < 2) continue;  // warm-up
        refreshMs.push_back(painted);
        floorMs.push_back(floor);
        stallMs.push_back(stall);
    }
    std::printf(
        "overview refresh: click to painted list and figures %.1f ms, fetch + read of the list "
        "%.1f ms (medians of %zu), ratio %.2f (goal <= 1.5); longest stall %.1f ms (goal <= 50)\n",
        Median(refreshMs), Median(floorMs), refreshMs.size(), Median(refreshMs) / Median(floorMs),
        *std::max_element(stallMs.begin(), stallMs.end()));
    return 0;
}
