#pragma once
// The add-operator window: a fixed 480 x 600 window over the main window with the operator
// editor's fields in a scroll box. It lists the core's cash boxes when it is shown, and saves the
// new operator with "SaveOperator"; a saved operator closes it with the Accepted result, the
// close button with Rejected (nothing sent). It has its own wait overlay and dialog layer, so
// its calls and their failures stay on it.

#include <QDialog>

#include "operators/operator_form.h"

namespace tellary {

class TCommandCaller;
class TSettings;
class TWaitLayout;

class TfmAddUser : public QDialog {
    Q_OBJECT

public:
    TfmAddUser(TSettings& settings, QWidget* parent);

    TCommandCaller* caller() const { return FCaller; }
    TWaitLayout* waitLayout() const { return FWaitLayout; }
    const TOperatorForm& form() const { return FForm; }

    // The record "Добавить" sends: a new operator (id 0, no owner, no e-mail, no free data)
    // with the form's name, PIN, role and cash boxes. The code field plays no part.
    TKKMOperator NewOperator() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing while the save runs keeps the window until it ends (KeepWhileCallsRun), so an
    // operator the core added still reloads the list.
    void done(int result) override;

private:
    void LoadCashBoxes();
    void UpdateSaveButton();
    void btnSaveOperatorClick();

    TOperatorForm FForm;
    TWaitLayout* FWaitLayout = nullptr;
    TCommandCaller* FCaller = nullptr;
    bool FLoadStarted = false;
};

}  // namespace tellary
