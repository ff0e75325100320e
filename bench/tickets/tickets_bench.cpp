// A ticket of N positions on the real page in a real window (offscreen): adding, changing and
// removing one position, and one keystroke in the ticket modifier, each measured from the
// user's confirming click to the repainted window, so the figure is what one frame must hold.
// The window repainted with nothing changed is measured beside them as the floor.
//
// Reported per benchmark: median_ms and p90_ms over the iterations (the budget is one frame,
// 16 ms, at the median, for 200 positions). N = 20 and 200 show what grows with the ticket.
// Closing the editor without adding is measured too: it is part of every add and change.

#include <benchmark/benchmark.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/window_pages.h"
#include "bench/frame_rounds.h"
#include "core/settings.h"
#include "tickets/add_ticket_position.h"
#include "tickets/position_list.h"
#include "tickets/ticket_page.h"
#include "ui/dialog_layout.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace {

using namespace tellary;

template <typename T>
T* Named(const QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The page in its window with exactly `count` positions.
class TicketBench {
public:
    TicketBench() : settings(dir.filePath(QStringLiteral("settings.config")).toStdString()) {
        window = std::make_unique<TfmMain>(settings, WindowPages());
        page = window->PageObject<TTicketPage>(TNavEntryId::Ticket);
        window->resize(1280, 900);
        window->show();
        window->tcMain()->setCurrentWidget(window->page(TNavEntryId::Ticket));
        list = Named<TTicketPositionList>(window.get(), "lbxTicketsList");
        Flush();
    }

    void Resize(int count) {
        while (list->Count() < count) Add(list->Count());
        while (list->Count() > count) Remove(list->Count() - 1);
        Flush();
    }

    TfmAddTicketPosition* OpenAdd() {
        Named<QPushButton>(window.get(), "btnAddTicketPosition")->click();
        return Editor();
    }
    TfmAddTicketPosition* OpenChange(int index) {
        Named<QPushButton>(list->Entries().at(index), "btnEditPosition")->click();
        return Editor();
    }
    void AskRemove(int index) {
        Named<QPushButton>(list->Entries().at(index), "btnDeletePosition")->click();
    }
    void ConfirmRemove() { TDialogLayout::Find(window.get())->buttons().at(1)->click(); }

    static void Fill(TfmAddTicketPosition* editor, int n) {
        Named<QLineEdit>(editor, "edPositionName")
            ->setText(QStringLiteral("Тауар / Товар %1").arg(n));
        Named<QLineEdit>(editor, "edPositionPrice")->setText(QStringLiteral("1250.75"));
        Named<QDoubleSpinBox>(editor, "sbPositionQuantity")->setValue(1 + n % 7);
        Named<QComboBox>(editor, "cbPositionUnit")->setCurrentIndex(n % 33);
        Named<QComboBox>(editor, "cbPositionSection")->setCurrentIndex(n % 32);
        Named<QComboBox>(editor, "cbPositionTax")->setCurrentIndex(n % 3);
        Named<QLineEdit>(editor, "edPositionModifier")
            ->setText(n % 4 == 0 ? QStringLiteral("10") : QString());
    }
    static void Confirm(TfmAddTicketPosition* editor) {
        Named<QPushButton>(editor, "btnPositionConfirm")->click();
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

    QTemporaryDir dir;
    TSettings settings;
    std::unique_ptr<TfmMain> window;
    TTicketPage* page = nullptr;
    TTicketPositionList* list = nullptr;

private:
    TfmAddTicketPosition* Editor() const {
        for (auto* editor : window->findChildren<TfmAddTicketPosition*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    void Add(int n) {
        TfmAddTicketPosition* editor = OpenAdd();
        Fill(editor, n);
        Confirm(editor);
        Flush();
    }
    void Remove(int index) {
        AskRemove(index);
        ConfirmRemove();
        Flush();
    }
};

// Made in main() after the application and gone before it.
std::unique_ptr<TicketBench> gBench;
TicketBench& Bench() {
    if (!gBench) gBench = std::make_unique<TicketBench>();
    return *gBench;
}

// Times `measured` once per iteration with `prepare` and `restore` outside the clock, and
// reports the median and 90th percentile of those times.
template <typename Prepare, typename Measured, typename Restore>
void Run(benchmark::State& state, Prepare prepare, Measured measured, Restore restore) {
    TicketBench& b = Bench();
    b.Resize(static_cast<int>(state.range(0)));
    bench::TimeFrameRounds(state, b, prepare, measured, restore);
    state.counters["positions"] = static_cast<double>(b.list->Count());
}

void BM_FrameFloor(benchmark::State& state) {
    Run(
        state, [](TicketBench&) {}, [](TicketBench&) {}, [](TicketBench&) {});
}

// Closing the editor with nothing added: the part of adding and changing that is the window
// going away rather than the page.
void BM_EditorCancel(benchmark::State& state) {
    TfmAddTicketPosition* editor = nullptr;
    Run(
        state,
        [&](TicketBench& b) {
            editor = b.OpenAdd();
            TicketBench::Fill(editor, 7);
        },
        [&](TicketBench&) { editor->reject(); }, [](TicketBench&) {});
}

void BM_AddOnePosition(benchmark::State& state) {
    TfmAddTicketPosition* editor = nullptr;
    Run(
        state,
        [&](TicketBench& b) {
            editor = b.OpenAdd();
            TicketBench::Fill(editor, 7);
        },
        [&](TicketBench&) { TicketBench::Confirm(editor); },
        [](TicketBench& b) {
            b.Flush();
            b.AskRemove(b.list->Count() - 1);
            b.ConfirmRemove();
        });
}

void BM_ChangeOnePosition(benchmark::State& state) {
    TfmAddTicketPosition* editor = nullptr;
    int round = 0;
    Run(
        state,
        [&](TicketBench& b) {
            editor = b.OpenChange(b.list->Count() / 2);
            Named<QDoubleSpinBox>(editor, "sbPositionQuantity")->setValue(1 + ++round % 5);
        },
        [&](TicketBench&) { TicketBench::Confirm(editor); }, [](TicketBench&) {});
}

void BM_RemoveOnePosition(benchmark::State& state) {
    Run(
        state, [](TicketBench& b) { b.AskRemove(b.list->Count() / 2); },
        [](TicketBench& b) { b.ConfirmRemove(); },
        [](TicketBench& b) {
            b.Flush();
            TfmAddTicketPosition* editor = b.OpenAdd();
            TicketBench::Fill(editor, 3);
            TicketBench::Confirm(editor);
        });
}

// One typed character in the ticket modifier: the totals are all that follows it.
void BM_TicketModifierKeystroke(benchmark::State& state) {
    int round = 0;
    Run(
        state, [](TicketBench&) {},
        [&](TicketBench& b) {
            QLineEdit* field = Named<QLineEdit>(b.window.get(), "edTicketModifier");
            const bool type = ++round % 2 != 0;
            QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_5 : Qt::Key_Backspace, Qt::NoModifier,
                            type ? QStringLiteral("5") : QString());
            QCoreApplication::sendEvent(field, &press);
        },
        [](TicketBench&) {});
}

BENCHMARK(BM_FrameFloor)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCancel)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOnePosition)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeOnePosition)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveOnePosition)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TicketModifierKeystroke)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyStyleBook(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gBench.reset();
    return 0;
}
