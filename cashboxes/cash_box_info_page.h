#pragma once
// The info sub-page of one cash box (tiCashBoxInfo): its shift, cash and revenue, the two sets
// of non-nullable sums, its factory and registration data with copy buttons, the name of its
// OFD (asked from the core) and the button that deletes it.

#include <QObject>
#include <QString>
#include <map>

#include "ui/tr_text.h"

class QLabel;
class QPushButton;
class QWidget;

namespace tellary {

class TCommandCaller;
class TKKMObject;

class TCashBoxInfoPage : public QObject {
    Q_OBJECT

public:
    // Fills `page`; the OFD lookup runs through `caller` (the main window's).
    TCashBoxInfoPage(QWidget* page, TCommandCaller& caller);

    // Shows `box`. Without registration data only the shift and the sums change and false is
    // returned: such a cash box has no info page to show. Otherwise the whole page is filled,
    // the OFD name is asked for, and true is returned.
    bool Open(const TKKMObject& box);

    // A value label by its name ("lbCashSum", ...), for the page's owner and its tests.
    QLabel* value(const QString& name) const;

signals:
    // btnDeleteCashBox was pressed.
    void deleteRequested();

private:
    void LookUpOfdName(const std::string& ofdUid);
    void setValue(const char* name, const TText& text);

    TCommandCaller& FCaller;
    std::map<QString, QLabel*> FValues;
    int FLookup = 0;  // the OFD name of an earlier cash box must not land on a later one
};

}  // namespace tellary
