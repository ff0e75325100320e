#pragma once
// The reports page (tiReports): X, Z, sections and operators reports of a chosen cash box,
// rendered and shown in the document viewer.

#include <QObject>
#include <QString>

#include "fiscal/simple_requests.h"
#include "ui/page_registry.h"
#include "ui/tr_text.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace tellary {

class TCashBoxPicker;

class TReportsPage : public QObject {
    Q_OBJECT

public:
    TReportsPage(QWidget* page, const TPageServices& services);

    // The bar opens the page: its cash-box picker is filled again.
    void Opening();

private:
    void build(QWidget* page);
    void UpdateBuildButton();
    void btnBuildReportClick();
    // The checked report type's button; nullptr while none is checked.
    QRadioButton* CheckedButton() const;

    const TPageServices FServices;
    TCashBoxPicker* FcbReportCashBoxList = nullptr;
    QButtonGroup* FReportTypes = nullptr;
    QPushButton* FbtnBuildReport = nullptr;
};

}  // namespace tellary
