/*
 * Builds the overview page's widgets and keeps them filled from two sources. The core's GetKKMList
 * reply is turned into a TShiftHealthSnapshot on a worker and shown in the list and the summary
 * labels. The local journal's receipts for the current day are counted by CountDay on another
 * worker. Refresh starts the chain: its reply shows the snapshot and then asks countDay for the
 * day's figures, and showDay ends it by emitting refreshed. FReading lets one reading run at a
 * time, and the timer runs only between the page's Show and Hide.
 */
#include "overview/overview_page.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "cashboxes/cash_box_area.h"
#include "cashboxes/cash_box_entry.h"
#include "fiscal/ticket_amounts.h"
#include "overview/shift_health_delegate.h"
#include "records/kkm_operator.h"
#include "store/journal.h"
#include "ui/command_call.h"
#include "ui/local_data.h"
#include "ui/off_thread.h"
#include "ui/shift_health_text.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "viewer/report_call.h"

namespace tellary {
namespace {

// One day in milliseconds; countDay cuts the clock's reading down to a multiple of it.
constexpr std::int64_t kDayMs = 24 * kHourMs;

// Makes a named, word-wrapped, plain-text label; an empty style leaves the label's style name
// unset.
QLabel* PlainLabel(QWidget* parent, const char* name, const QString& style = {}) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Names of cash boxes come from the core: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty()) SetStyleName(label, style);
    return label;
}

QString Tenge(money::Units units) {
    return QString::fromStdString(tickets::FormatTengeUnits(units));
}

// The payment types as the ticket page names them, in the order of the wire's ordinals.
const char* const kPaymentNames[] = {
    QT_TRANSLATE_NOOP("TOverviewPage", "Наличные"),
    QT_TRANSLATE_NOOP("TOverviewPage", "Картой"),
    QT_TRANSLATE_NOOP("TOverviewPage", "Кредит"),
    QT_TRANSLATE_NOOP("TOverviewPage", "Тара"),
    QT_TRANSLATE_NOOP("TOverviewPage", "Мобильный (QR)"),
};

}  // namespace

TOverviewPage::TOverviewPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services), FClock([] { return Now(); }) {
    build(page);
    FTimer = new QTimer(this);
    FTimer->setInterval(kRefreshMs);
    // Ticks go through Refresh like the button does, so the FReading guard also drops a tick while
    // a reading is still out.
    connect(FTimer, &QTimer::timeout, this, [this] { Refresh(/*quiet=*/true); });
    // The minute's reading runs only while the page shows.
    page->installEventFilter(this);
}

// Lays out the title, the figures card, the report and refresh buttons, and the cash-box list,
// which takes all spare height (stretch 1).
void TOverviewPage::build(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(12);
    QLabel* title = PlainLabel(page, "lbOverviewTitle", QStringLiteral("PageTitleStyle"));
    SetText(title, TText::translate("TOverviewPage", "Обзор"));
    layout->addWidget(title);

    auto* figures = new QFrame(page);
    figures->setObjectName(QStringLiteral("OverviewFigures"));
    SetStyleName(figures, QStringLiteral("CardStyle"));
    auto* lines = new QVBoxLayout(figures);
    lines->setContentsMargins(20, 14, 20, 14);
    lines->setSpacing(4);
    FlbShopRevenue = PlainLabel(figures, "lbShopRevenue", QStringLiteral("GroupLabelStyle"));
    FlbDayReceipts = PlainLabel(figures, "lbDayReceipts");
    FlbDayPayments = PlainLabel(figures, "lbDayPayments", QStringLiteral("CaptionStyle"));
    FlbShiftHealthAttention = PlainLabel(figures, "lbShiftHealthAttention");
    FlbClockSkew = PlainLabel(figures, "lbClockSkew", QStringLiteral("FieldErrorTextStyle"));
    // The skew line stays hidden until showSnapshot has a skew text to put in it.
    FlbClockSkew->hide();
    for (QLabel* label :
         {FlbShopRevenue, FlbDayReceipts, FlbDayPayments, FlbShiftHealthAttention, FlbClockSkew})
        lines->addWidget(label);
    layout->addWidget(figures);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Each button is parented to the page and added to the buttons layout below.
    const auto button = [page](const char* name, const TText& text, const char* style) {
        auto* b = new QPushButton(page);
        b->setObjectName(QString::fromLatin1(name));
        SetText(b, text);
        SetStyleName(b, QString::fromLatin1(style));
        return b;
    };
    FbtnShiftHealthCloseShift =
        button("btnShiftHealthCloseShift",
               TText::translate("TOverviewPage", "Закрыть смену (Z-отчёт)"), "ButtonstylePrimary");
    FbtnShiftHealthXReport =
        button("btnShiftHealthXReport", TText::translate("TOverviewPage", "X-отчёт"),
               "ButtonstyleSecondary");
    FbtnShiftHealthRefresh =
        button("btnShiftHealthRefresh", TText::translate("TOverviewPage", "Обновить"),
               "ButtonstyleSecondary");
    buttons->addWidget(FbtnShiftHealthCloseShift);
    buttons->addWidget(FbtnShiftHealthXReport);
    buttons->addStretch(1);
    buttons->addWidget(FbtnShiftHealthRefresh);
    layout->addLayout(buttons);

    FModel = new TShiftHealthModel(this);
    FlbxShiftHealth = new QListView(page);
    FlbxShiftHealth->setObjectName(QStringLiteral("lbxShiftHealth"));
    SetStyleName(FlbxShiftHealth, QStringLiteral("CashBoxListStyle"));
    FlbxShiftHealth->setModel(FModel);
    FlbxShiftHealth->setItemDelegate(new TShiftHealthDelegate(FlbxShiftHealth));
    // Rows with warnings are taller; each row's height is known without painting it, so a
    // thousand still lay out at once.
    FlbxShiftHealth->setSelectionMode(QAbstractItemView::SingleSelection);
    FlbxShiftHealth->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlbxShiftHealth->setMouseTracking(true);
    FlbxShiftHealth->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    SetAccessibleName(FlbxShiftHealth, TText::translate("TOverviewPage", "Кассы"));
    layout->addWidget(FlbxShiftHealth, 1);

    // Selection changes and model resets both re-run UpdateButtons, since a reset drops the
    // current index until showSnapshot sets it again.
    connect(FbtnShiftHealthRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(FbtnShiftHealthXReport, &QPushButton::clicked, this, [this] { takeReport(false); });
    connect(FbtnShiftHealthCloseShift, &QPushButton::clicked, this, [this] { takeReport(true); });
    connect(FlbxShiftHealth->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TOverviewPage::UpdateButtons);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TOverviewPage::UpdateButtons);
    connect(FlbxShiftHealth, &QListView::doubleClicked, this,
            &TOverviewPage::lbxShiftHealthDoubleClick);
    // Sets the buttons once with nothing selected, so both report buttons start disabled.
    UpdateButtons();
}

// True when the signed-in operator is admitted neither as administrator nor as senior cashier.
bool TOverviewPage::IsCashier() const {
    const TKKMOperator& op = FServices.host.SignedInOperator();
    return !(kAdministrator | kSeniorCashier).Admit(op.id, op.role);
}

// UpdateButtons reads the signed-in operator afresh, so the report buttons follow whoever is
// signed in now; the timer's first tick comes a full interval after this reading.
void TOverviewPage::Opening() {
    UpdateButtons();
    Refresh();
    FTimer->start();
}

bool TOverviewPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        // Stopping on Hide means no readings go out for a page that is not shown.
        FTimer->stop();
    } else if (event->type() == QEvent::Show && !FTimer->isActive()) {
        // Shown again without an opening (the window restored): what it shows may be old.
        FTimer->start();
        // The timer's first tick is a minute away, so a quiet reading is made now.
        Refresh(/*quiet=*/true);
    }
    // The event is never consumed; the page still gets its Show and Hide.
    return QObject::eventFilter(watched, event);
}

void TOverviewPage::Refresh(bool quiet) {
    // A reading still on its way answers for this one too.
    if (FReading) return;
    // Cleared by either the read callback or onFailure; until one of them runs, every later
    // Refresh returns at once.
    FReading = true;
    TCallOptions options;
    options.quiet = quiet;
    // Read, aged and ordered on the worker: a thousand cash boxes would hold up the window.
    options.Read(
        [clock = FClock](const TCommandReply& reply) {
            return MakeSnapshot(CashBoxesFromReply(reply.data), reply.http, clock());
        },
        [this](TShiftHealthSnapshot& snapshot) {
            // Runs back on the page's thread after the worker; the guard is released before
            // anything is shown.
            FReading = false;
            showSnapshot(snapshot);
            // A cashier's day is that of the cash boxes the core lists for them.
            std::optional<std::vector<std::int64_t>> cashBoxes;
            // For any other operator cashBoxes stays nullopt, and no cash-box list is passed on to
            // the journal.
            if (IsCashier()) {
                cashBoxes.emplace();
                for (const TShiftHealthRow& row : snapshot.rows) cashBoxes->push_back(row.id);
            }
            // The day's figures are counted only after a successful reading.
            countDay(cashBoxes);
        });
    // A failed reading only releases the guard: the list, the labels and the day's figures stay as
    // they were, and refreshed is not emitted.
    options.onFailure = [this](TReplyKind) { FReading = false; };
    FServices.caller.Start(this, FServices.caller.Request("GetKKMList"), std::move(options));
}

void TOverviewPage::showSnapshot(const TShiftHealthSnapshot& snapshot) {
    // The selected cash box is remembered by id, since Reset invalidates both the row pointer and
    // the index; id 0 means none and skips the search.
    const TShiftHealthRow* selected = SelectedRow();
    const std::int64_t selectedId = selected != nullptr ? selected->id : 0;
    FModel->Reset(snapshot.rows);
    // Linear search over the new rows. After re-ordering, the cash box can sit at another row or
    // be gone, in which case nothing is selected.
    for (int row = 0; selectedId != 0 && row < FModel->rowCount(); ++row)
        if (FModel->Row(row)->id == selectedId) {
            FlbxShiftHealth->setCurrentIndex(FModel->index(row));
            break;
        }

    SetText(FlbShopRevenue, TText::translate("TOverviewPage", "Выручка открытых смен: %1")
                                .arg(Tenge(snapshot.openRevenue)));
    const int total = static_cast<int>(snapshot.rows.size());
    if (total == 0)
        SetText(FlbShiftHealthAttention, TText::translate("TOverviewPage", "Касс нет"));
    else if (snapshot.attention == 0)
        SetText(FlbShiftHealthAttention,
                TText::translate("TOverviewPage", "Все кассы в порядке: %1").arg(total));
    else
        SetText(FlbShiftHealthAttention,
                TText::translate("TOverviewPage", "Требуют внимания: %1 из %2 касс")
                    .arg(snapshot.attention)
                    .arg(total));
    // The style is set on every reading, so a label that showed a warning goes back to ValueStyle
    // once attention falls to 0.
    SetStyleName(FlbShiftHealthAttention, snapshot.attention > 0
                                              ? QStringLiteral("FieldErrorTextStyle")
                                              : QStringLiteral("ValueStyle"));
    const TText skew = ClockSkewText(snapshot.skew);
    SetText(FlbClockSkew, skew);
    // An empty skew text hides the line rather than leaving a blank one.
    FlbClockSkew->setVisible(!skew.isEmpty());
}

void TOverviewPage::countDay(const std::optional<std::vector<std::int64_t>>& cashBoxes) {
    const DateTime now = FClock();
    // Truncates to a multiple of kDayMs: a reading of 1.5 days in ms gives from = 1 day and to = 2
    // days.
    const DateTime from{now.ms - now.ms % kDayMs};
    const DateTime to{from.ms + kDayMs};
    FServices.localData.WhenOpen(
        this, [this, cashBoxes, from, to](const TLocalData::Database& database) {
            // With no database, showDay(nullopt) writes the unavailable message, so refreshed
            // still follows.
            if (!database) {
                showDay(std::nullopt);
                return;
            }
            // The day's receipts are read and their payments parsed on a worker.
            RunOffThread(
                this,
                [database, cashBoxes, from, to]() -> std::optional<TDayFigures> {
                    try {
                        // Runs on a worker with copies of the bounds and the list; any exception
                        // from reading or counting becomes nullopt and is shown like a missing
                        // database.
                        return CountDay(store::Journal(database).Receipts(from, to, cashBoxes));
                    } catch (const std::exception&) {
                        return std::nullopt;
                    }
                },
                [this](std::optional<TDayFigures>& day) { showDay(day); });
        });
}

// Ends each successful reading's chain: both branches emit refreshed once the labels are set.
void TOverviewPage::showDay(const std::optional<TDayFigures>& day) {
    if (!day) {
        SetText(FlbDayReceipts, TText::translate("TOverviewPage",
                                                 "Журнал документов недоступен: цифры дня "
                                                 "не посчитаны"));
        SetText(FlbDayPayments, TText());
        emit refreshed();
        return;
    }
    SetText(FlbDayReceipts,
            TText::translate("TOverviewPage",
                             "Сегодня чеков продажи: %1 на %2 · возвратов: %3 на %4 · "
                             "средний чек: %5")
                .arg(day->sales)
                .arg(Tenge(day->salesSum))
                .arg(day->returns)
                .arg(Tenge(day->returnsSum))
                .arg(Tenge(day->averageSale)));
    TText payments;
    for (std::size_t i = 0; i < day->byPayment.size(); ++i) {
        // Cash always; the other types when they took anything today.
        if (i != 0 && day->byPayment[i] == money::Units(0)) continue;
        // The names come through the same translation context that marked kPaymentNames, so index
        // i names byPayment[i].
        const TText part = TText::translate("TOverviewPage", kPaymentNames[i]) +
                           TText(QStringLiteral(": ") + Tenge(day->byPayment[i]));
        // Parts are joined with " · ", and the first one starts the text; cash 5000 and card 2000
        // with nothing else give two parts.
        payments = payments.isEmpty() ? part : payments + TText(QStringLiteral(" · ")) + part;
    }
    SetText(FlbDayPayments, payments);
    emit refreshed();
}

// The pointer is into the model's rows and is good only until the next Reset.
const TShiftHealthRow* TOverviewPage::SelectedRow() const {
    const QModelIndex current = FlbxShiftHealth->currentIndex();
    return current.isValid() ? FModel->Row(current.row()) : nullptr;
}

void TOverviewPage::UpdateButtons() {
    // Reports are not a cashier's: the core would refuse them.
    const bool reports = !IsCashier();
    FbtnShiftHealthCloseShift->setVisible(reports);
    FbtnShiftHealthXReport->setVisible(reports);
    const TShiftHealthRow* row = SelectedRow();
    // Both reports need a selected cash box with an open shift; with none selected they stay
    // disabled.
    FbtnShiftHealthXReport->setEnabled(row != nullptr && row->health.shiftOpen);
    FbtnShiftHealthCloseShift->setEnabled(row != nullptr && row->health.shiftOpen);
}

void TOverviewPage::takeReport(bool closeShift) {
    const TShiftHealthRow* row = SelectedRow();
    // The buttons are disabled without a selection, but the click handler checks again.
    if (row == nullptr) return;
    TReportOrder order;
    order.type = closeShift ? TReportTypeEnum::REPORT_Z : TReportTypeEnum::REPORT_X;
    order.kkmOfdId = row->ofdId;
    order.kkmId = row->id;
    order.kkmName = row->caption;
    // The viewer is captioned as the reports page captions the same report.
    order.caption = closeShift ? TText::translate("TReportsPage", "Z-отчет (закрытие смены)")
                               : TText::translate("TReportsPage", "X-отчет (промежуточный отчет)");
    // Refresh is handed to TakeReport as its follow-up, so after a report the list can be read
    // again, since a Z report closes the shift.
    TakeReport(FServices, this, order, [this] { Refresh(); });
}

void TOverviewPage::lbxShiftHealthDoubleClick() {
    const TShiftHealthRow* row = SelectedRow();
    // The cash box's info is on the administrator's cash-box page.
    const TKKMOperator& op = FServices.host.SignedInOperator();
    // Only an administrator opens the cash-box page; for anyone else a double-click does nothing.
    if (row == nullptr || !kAdministrator.Admit(op.id, op.role)) return;
    FServices.host.Open(TNavEntryId::CashBoxes, TShowCashBoxInfo{row->id});
}

}  // namespace tellary
