#pragma once
// The money placement page (tiMoneyPlacement): a cash deposit into, or a withdrawal from, the
// drawer of a chosen cash box, with its slip shown in the document viewer.

#include <QObject>

namespace tellary {

class TfmMain;
class TCashBoxPicker;

class TMoneyPlacementPage : public QObject {
    Q_OBJECT

public:
    explicit TMoneyPlacementPage(TfmMain& window);

private:
    void build(QWidget* page);

    TfmMain& FWindow;
    TCashBoxPicker* FcbMoneyPlacementCashBoxList = nullptr;
};

}  // namespace tellary
