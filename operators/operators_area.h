#pragma once
// The operator area of the main window: fills the list, info and settings sub-pages of
// tsOperators and answers the bar's "Операторы ККМ" entry by reloading the list.

#include <QObject>

namespace tellary {

class TfmMain;

class TOperatorsArea : public QObject {
    Q_OBJECT

public:
    explicit TOperatorsArea(TfmMain& window);

    // Reloads the list from the core; ends on the list or on the empty sub-page.
    void RefreshOperatorList();

private:
    void build();

    TfmMain& FWindow;
};

}  // namespace tellary
