#pragma once
// "Создать новую кассу", second step: the core hands out a new factory number (ЗНМ) with its
// year of manufacture for the chosen OFD; the user registers the cash box under it at the OFD.
// Nothing is saved here.

#include <string>

#include "cashboxes/command_window.h"

class QLabel;
class QPushButton;

namespace tellary {

class TfmGetVendorID : public TCommandWindow {
    Q_OBJECT

public:
    TfmGetVendorID(QWidget* owner, TSettings& settings);

    // The chosen OFD: its name for "Оператор ОФД" and its uid for GetVendorId.
    void SetOfd(const QString& name, std::string uid);

    // Asks the core for a factory number; does nothing without an OFD.
    void GetVendorId();

    std::string ofd_uid;

protected:
    void FormShow() override { GetVendorId(); }

private:
    QLabel* FlbOfdName;
    QLabel* FlbVendorID;
    QLabel* FlbYear;
};

}  // namespace tellary
