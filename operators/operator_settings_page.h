#pragma once
// The settings sub-page of the operators page (tiOperatorSettings): the operator editor's fields
// for an operator of the list. Opening it fills the fields from the operator record, lists the
// core's cash boxes with the operator's own checked, and only then shows the sub-page; saving
// sends the record back with "SaveOperator" and reports "Сохранено".

#include <QObject>
#include <functional>

#include "operators/operator_form.h"
#include "ui/page_registry.h"

class QWidget;

namespace tellary {

class TOperatorSettingsPage : public QObject {
    Q_OBJECT

public:
    // Builds the form into `page`, the settings sub-page of the operators' shell; `refresh`
    // reloads the operator list (after "Сохранено").
    TOperatorSettingsPage(const TPageServices& services, QWidget* page,
                          std::function<void()> refresh);

    // btnOperatorSettingsClick: opens the sub-page for `opened` once the cash boxes are in; a
    // failed call leaves the info sub-page.
    void Open(const TKKMOperator& opened);

    // The record "Сохранить" sends: the form's code, name, PIN, role and cash boxes, with the
    // opened record's owner, e-mail and free data, which the form does not show.
    TKKMOperator EditedOperator() const;

    const TOperatorForm& form() const { return FForm; }

private:
    void btnSaveOperatorClick();

    const TPageServices FServices;
    std::function<void()> FRefresh;
    TOperatorForm FForm;
    TKKMOperator FOpened;
};

}  // namespace tellary
