#pragma once
// The overview page (tiOverview): the shop's day at a glance. Every cash box with the age of its
// shift and of its time without the OFD, the warnings before the core refuses, the day's
// figures from the journal, and the X and Z reports of a chosen cash box. It reads the cash
// boxes when it opens, on "Обновить" and every minute while it shows, off the window's thread.

#include <QObject>
#include <functional>
#include <optional>

#include "core/datetime.h"
#include "overview/day_figures.h"
#include "overview/shift_health_model.h"
#include "ui/page_registry.h"

class QLabel;
class QListView;
class QPushButton;
class QTimer;

namespace tellary {

class TShiftHealthModel;

class TOverviewPage : public QObject {
    Q_OBJECT

public:
    TOverviewPage(QWidget* page, const TPageServices& services);

    void Opening();
    // Reads the cash boxes again. `quiet`: started by the minute's timer, so no overlay and no
    // dialog; a failure only keeps the figures of the last reading.
    void Refresh(bool quiet = false);

    // The clock the ages are counted by: the machine's local time unless a test sets another.
    void SetClock(std::function<DateTime()> clock) { FClock = std::move(clock); }
    static constexpr int kRefreshMs = 60 * 1000;

    TShiftHealthModel* model() const { return FModel; }
    QTimer* refreshTimer() const { return FTimer; }

signals:
    // A reading of the cash boxes and the day's figures that followed it are shown.
    void refreshed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* page);
    void showSnapshot(const TShiftHealthSnapshot& snapshot);
    void countDay(const std::optional<std::vector<std::int64_t>>& cashBoxes);
    void showDay(const std::optional<TDayFigures>& day);
    void UpdateButtons();
    void takeReport(bool closeShift);
    void lbxShiftHealthDoubleClick();
    bool IsCashier() const;
    const TShiftHealthRow* SelectedRow() const;

    const TPageServices FServices;
    std::function<DateTime()> FClock;
    TShiftHealthModel* FModel = nullptr;
    QListView* FlbxShiftHealth = nullptr;
    QLabel* FlbShopRevenue = nullptr;
    QLabel* FlbDayReceipts = nullptr;
    QLabel* FlbDayPayments = nullptr;
    QLabel* FlbShiftHealthAttention = nullptr;
    QLabel* FlbClockSkew = nullptr;
    QPushButton* FbtnShiftHealthRefresh = nullptr;
    QPushButton* FbtnShiftHealthXReport = nullptr;
    QPushButton* FbtnShiftHealthCloseShift = nullptr;
    QTimer* FTimer = nullptr;
    bool FReading = false;
};

}  // namespace tellary
