#pragma once
// The cash-box area of the main window: fills the list, info and settings sub-pages of
// tcCashBox and answers the bar's "Кассы" entry by reloading the list.

#include <QObject>

namespace tellary {

class TfmMain;

class TCashBoxArea : public QObject {
    Q_OBJECT

public:
    explicit TCashBoxArea(TfmMain& window);

    // Reloads the list from the core; ends on the list or on the empty sub-page.
    void RefreshKKMList();

private:
    void build();

    TfmMain& FWindow;
};

}  // namespace tellary
