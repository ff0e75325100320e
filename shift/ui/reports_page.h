#pragma once
// The reports page (tiReports): X, Z, sections and operators reports of a chosen cash box,
// rendered and shown in the document viewer.

#include <QObject>

namespace tellary {

class TfmMain;
class TCashBoxPicker;

class TReportsPage : public QObject {
    Q_OBJECT

public:
    explicit TReportsPage(TfmMain& window);

private:
    void build(QWidget* page);

    TfmMain& FWindow;
    TCashBoxPicker* FcbReportCashBoxList = nullptr;
};

}  // namespace tellary
