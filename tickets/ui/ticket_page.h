#pragma once
// The ticket page (tiTicket): a receipt composed from positions, with its totals, sent to the
// core and shown in the document viewer.

#include <QObject>

namespace tellary {

class TfmMain;
class TCashBoxPicker;

class TTicketPage : public QObject {
    Q_OBJECT

public:
    explicit TTicketPage(TfmMain& window);

private:
    void build(QWidget* page);
    void opening();

    TfmMain& FWindow;
    TCashBoxPicker* FcbTicketCashBoxList = nullptr;
};

}  // namespace tellary
