// What the protection against a lost reply costs a normal ticket: the time from the click on
// "Сформировать чек" to the receipt in the viewer, with the cash box read before sending and the
// receipt written ahead into the journal (a pending entry, then settled: two commits), and
// without either (one commit after the reply), on the real page in a real window (offscreen)
// against the simulated core on loopback.
// The two run in alternating rounds (which goes first alternates too), so the drift of a shared
// machine falls on both; printed are both medians, their ratio and the median of the rounds'
// ratios.
//
//   bench_lost_reply [rounds]     (default 25; other arguments are ignored)

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/window_pages.h"
#include "cashboxes/cash_box_picker.h"
#include "core/settings.h"
#include "tickets/add_ticket_position.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/main_window.h"
#include "ui/style_book.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace {

using namespace tellary;

constexpr std::uint32_t kDemoCashBox = 11545;

// Searches all descendants by object name; a missing widget ends the whole run with exit code 1
// instead of returning null, so callers use the result directly.
template <typename T>
T* Named(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "bench_lost_reply: no %s\n", name);
        std::exit(1);
    }
    return found;
}

// Pumps the event loop in slices of at most 5 ms until done() holds, and exits with code 1 after
// ms milliseconds (30 s by default); a condition that is already true returns at once.
void WaitUntil(const std::function<bool()>& done, const char* what, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            std::fprintf(stderr, "bench_lost_reply: timed out waiting for %s\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Delivers queued deferred deletes on every slice, so objects released with deleteLater
        // are destroyed during the wait and not only when an outer event loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // Even counts average the two middle values: {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives (2 +
    // 3) / 2 = 2.5.
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Core {
public:
    explicit Core(const QString& db) {
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tellary-core-sim");
        // Asking for port 0 leaves the choice of port to the simulator, so the real port has to be
        // read from its standard output below.
        process.start(program,
                      {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), db,
                       QStringLiteral("--seed"), QStringLiteral("demo")});
        if (!process.waitForStarted(10000)) {
            std::fprintf(stderr, "bench_lost_reply: cannot start %s\n", qPrintable(program));
            std::exit(1);
        }
        const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)"));
        QString seen;
        WaitUntil(
            [&] {
                process.waitForReadyRead(50);
                // Output accumulates in seen because the listening line can arrive split across
                // reads; the match is retried on the whole text each time.
                seen += QString::fromUtf8(process.readAllStandardOutput());
                const auto match = listening.match(seen);
                if (match.hasMatch()) port = match.captured(1).toInt();
                return port > 0;
            },
            "the simulated core");
    }
    // Asks the process to end and kills it if it has not finished within 10 s.
    ~Core() {
        process.terminate();
        if (!process.waitForFinished(10000)) process.kill();
    }

    QProcess process;
    int port = 0;
};

class Till {
public:
    Till(const QString& folder, int port)
        : settings(QDir(folder).filePath(QStringLiteral("settings.config")).toStdString()) {
        // Port is set and saved before the window is built, because the window is constructed from
        // these settings.
        settings.Port = port;
        settings.SaveSettings();
        window = std::make_unique<TfmMain>(settings, WindowPages());
        // Counts every finished command call; Call compares this counter with a target to tell
        // when its own command has ended.
        QObject::connect(window->caller(), &TCommandCaller::callFinished, window.get(),
                         [this] { ++finished; });
        window->resize(1280, 900);
        window->show();

        Named<QLineEdit>(window.get(), "edAccessPin")->setText(QStringLiteral("3333"));
        // Sign-in with the PIN typed above runs as a command, so the click goes through Call and
        // the constructor waits for it.
        Call([&] { Named<QPushButton>(window.get(), "btnCheckConnectionToTellary")->click(); });
        TDialogLayout::Find(window.get())->buttons().at(0)->click();
        Call([&] { window->NavEntryClick(TNavEntryId::Ticket); });
        auto* boxes = Named<QComboBox>(window.get(), "cbTicketCashBoxList");
        // Selects the entry whose TagRole data equals kDemoCashBox; if none matches, findData
        // gives -1 and the combo box is left with no selection.
        boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
        Named<QComboBox>(window.get(), "cbOperationType")->setCurrentIndex(2);
    }

    // Milliseconds from the click to the receipt shown, for one ticket of three positions.
    double Ticket(bool checked) {
        // The flag is set on the caller before each ticket, so rounds can alternate paths without
        // rebuilding the window.
        window->caller()->SetLostReplyCheck(checked);
        // Three positions at 1250.75 with quantities 1, 2 and 3 total 1250.75 × 6 = 7504.50, which
        // the cash of 10000 below exceeds.
        for (int n = 0; n < 3; ++n) AddPosition(n);
        Named<QLineEdit>(window.get(), "edTicketCash")->setText(QStringLiteral("10000"));
        auto* send = Named<QPushButton>(window.get(), "btnBuildTicket");
        QElapsedTimer timer;
        timer.start();
        send->click();
        TfmDocumentImage* viewer = nullptr;
        WaitUntil(
            [&] {
                // The viewer is found anywhere under the window and counts only once it is
                // visible, so merely creating it does not stop the clock.
                viewer = window->findChild<TfmDocumentImage*>();
                return viewer != nullptr && viewer->isVisible();
            },
            "the receipt");
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        viewer->close();
        // Waiting until no viewer remains keeps the next Ticket from finding this one and stopping
        // its clock early.
        WaitUntil([&] { return window->findChild<TfmDocumentImage*>() == nullptr; },
                  "the viewer to close");
        return ms;
    }

    TSettings settings;
    std::unique_ptr<TfmMain> window;
    int finished = 0;

private:
    void Call(const std::function<void()>& start) {
        // The target is taken before start() runs, so a callFinished emitted inside start itself
        // still counts.
        const int target = finished + 1;
        start();
        WaitUntil([&] { return finished >= target; }, "a command");
    }
    void AddPosition(int n) {
        Named<QPushButton>(window.get(), "btnAddTicketPosition")->click();
        TfmAddTicketPosition* editor = nullptr;
        WaitUntil(
            [&] {
                // If several editors exist, the last visible one in findChildren order is taken.
                for (auto* e : window->findChildren<TfmAddTicketPosition*>())
                    if (e->isVisible()) editor = e;
                return editor != nullptr;
            },
            "the position editor");
        Named<QLineEdit>(editor, "edPositionName")->setText(QStringLiteral("Тауар %1").arg(n));
        Named<QLineEdit>(editor, "edPositionPrice")->setText(QStringLiteral("1250.75"));
        Named<QDoubleSpinBox>(editor, "sbPositionQuantity")->setValue(1 + n);
        Named<QComboBox>(editor, "cbPositionUnit")->setCurrentIndex(0);
        Named<QComboBox>(editor, "cbPositionSection")->setCurrentIndex(0);
        Named<QComboBox>(editor, "cbPositionTax")->setCurrentIndex(0);
        Named<QPushButton>(editor, "btnPositionConfirm")->click();
        // The next AddPosition waits for a visible editor, so waiting here keeps it from picking
        // up the one just confirmed.
        WaitUntil([&] { return !editor->isVisible(); }, "the position editor to close");
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is forced only when no platform is set, so the environment can still choose
    // another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyStyleBook(app);
    int rounds = 25;
    // A missing, zero, negative or non-numeric argument keeps 25 rounds: "abc" converts to 0 and
    // fails the test for > 0.
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0) rounds = QByteArray(argv[1]).toInt();

    // Documents, settings and the core's database all go under this directory, which is removed
    // when dir is destroyed at the end of main.
    QTemporaryDir dir;
    SetDocumentFolder(dir.path().toStdString() + "/");
    QDir::setCurrent(dir.path());
    double withCheck = 0, without = 0;
    std::vector<double> checked, unchecked, ratios;
    {
        Core core(dir.filePath(QStringLiteral("core.db")));
        Till till(dir.path(), core.port);
        till.Ticket(true);  // warm-up: fonts, templates, the first connection
        // The unchecked path gets its own warm-up, so neither side's first-use costs enter the
        // rounds.
        till.Ticket(false);
        for (int round = 0; round < rounds; ++round) {
            // Round 0 sends the checked ticket first and round 1 the unchecked one, and so on
            // alternately.
            const bool checkFirst = round % 2 == 0;
            const double first = till.Ticket(checkFirst);
            const double second = till.Ticket(!checkFirst);
            const double c = checkFirst ? first : second;
            const double u = checkFirst ? second : first;
            checked.push_back(c);
            unchecked.push_back(u);
            // Each round's ratio compares two tickets sent back to back, so slow drift of the
            // machine largely cancels within it.
            ratios.push_back(c / u);
        }
        withCheck = Median(checked);
        without = Median(unchecked);
    }
    std::printf("click to receipt, %d rounds: with the check %.1f ms, without %.1f ms (medians)\n",
                rounds, withCheck, without);
    std::printf("ratio with / without: %.3f (of the medians), %.3f (median of the rounds)\n",
                withCheck / without, Median(ratios));
    return 0;
}
