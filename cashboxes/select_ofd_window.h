#pragma once
// "Создать новую кассу", first step: the user chooses the OFD the new cash box will work with,
// then asks the core for a factory number (TfmGetVendorID opens on top of this window).

#include "cashboxes/command_window.h"

class QPushButton;

namespace tellary {

class TOfdList;

class TfmSelectOFD : public TCommandWindow {
    Q_OBJECT

public:
    TfmSelectOFD(QWidget* owner, TSettings& settings);

    TOfdList* ofdList() const { return FcbOfdList; }

protected:
    void FormShow() override;

private:
    void cbOFDListChange();
    void btnGetVendorIDClick();

    TOfdList* FcbOfdList;
    QPushButton* FbtnGetVendorID;
};

}  // namespace tellary
