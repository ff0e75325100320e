// Ten thousand cash boxes in the list page, offscreen:
//   fill:      GetKKMList reply text -> records -> model reset -> first paint of the visible rows,
//              as a ratio to nlohmann parsing the same text, the two runs interleaved so that a
//              changing load on the machine falls on both alike (goal: 1.5 at most);
//   keystroke: one more letter in the search box until the list has painted again, median and
//              worst over a typed sequence (goal: 16 ms, one frame).

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/cash_box_list_reply.h"
#include "cashboxes/cash_box_list_model.h"
#include "cashboxes/cash_box_list_page.h"
#include "core/json.h"
#include "records/kkm_object.h"
#include "ui/style_book.h"

namespace {

using tellary::json::Json;

constexpr int kCashBoxes = 10000;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the view run its delayed layout, then paints what is visible.
void Paint(QListView* view) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QPixmap shot = view->viewport()->grab();
    if (shot.isNull()) std::fprintf(stderr, "nothing painted\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tellary::ApplyStyleBook(app);

    QWidget page;
    page.resize(800, 600);
    tellary::TCashBoxListPage list(&page);
    page.show();
    QListView* view = list.view();
    Paint(view);

    const std::string text = tellary::bench::CashBoxListReply(kCashBoxes);
    std::printf("reply: %d cash boxes, %.1f MB\n", kCashBoxes, text.size() / 1e6);

    constexpr int kRounds = 15;
    std::vector<double> floorMs;
    std::vector<double> fillMs;
    std::vector<double> parseMs, modelMs, paintMs;  // the parts of a fill
    QElapsedTimer timer;
    for (int round = 0; round < kRounds + 2; ++round) {
        // The list frees the entries a reload replaced on a thread of its own; let it finish so
        // that it does not slow the floor down.
        QThread::msleep(200);
        timer.start();
        Json parsed = Json::parse(text);
        const double floor = timer.nsecsElapsed() / 1e6;
        parsed = Json();

        // A reload: ten thousand entries replace the previous ten thousand.
        timer.start();
        const Json reply = tellary::json::Parse(text);
        const double parsed_at = timer.nsecsElapsed() / 1e6;
        list.model()->Load(reply.at("response_data"));
        const double model_at = timer.nsecsElapsed() / 1e6;
        Paint(view);
        const double fill = timer.nsecsElapsed() / 1e6;
        if (round < 2) continue;  // warm-up
        floorMs.push_back(floor);
        fillMs.push_back(fill);
        parseMs.push_back(parsed_at);
        modelMs.push_back(model_at - parsed_at);
        paintMs.push_back(fill - model_at);
    }
    const double ratio = Median(fillMs) / Median(floorMs);
    std::printf(
        "fill: parse floor %.1f ms, reply to painted list %.1f ms (medians of %d), "
        "ratio %.2f (goal <= 1.5)\n",
        Median(floorMs), Median(fillMs), kRounds, ratio);
    std::printf("  of which: parse %.1f, records into the model %.1f, layout and paint %.1f ms\n",
                Median(parseMs), Median(modelMs), Median(paintMs));

    // Typing: digits of an ID, a name with Kazakh letters, then erasing letter by letter.
    std::vector<double> keyMs;
    const QStringList typed = {QStringLiteral("4812"), QStringLiteral("касса №7"),
                               QStringLiteral("әсем"), QStringLiteral("РНМ:01010101")};
    for (const QString& word : typed) {
        for (int n = 1; n <= word.size(); ++n) {
            timer.start();
            list.searchBox()->setText(word.left(n));
            Paint(view);
            keyMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        for (int n = static_cast<int>(word.size()) - 1; n >= 0; --n) {
            timer.start();
            list.searchBox()->setText(word.left(n));
            Paint(view);
            keyMs.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const double worst = *std::max_element(keyMs.begin(), keyMs.end());
    std::printf("keystroke over %d entries: median %.2f ms, worst %.2f ms of %zu (goal <= 16)\n",
                kCashBoxes, Median(keyMs), worst, keyMs.size());
    return 0;
}
