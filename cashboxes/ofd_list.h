#pragma once
// The OFD drop-down of the new and add-existing cash-box windows: each entry shows the OFD's
// name and keeps its uid. Filled from the core by RefreshOFDList.

#include <QComboBox>
#include <QString>

namespace tellary {

class TCommandCaller;

// The one OFD whose cash boxes may use the software VPN.
inline constexpr const char* kSoftwareVpnOfdUid = "76A41602F148468EA85FA0ECBA8B4BBB";

class TOfdList : public QComboBox {
    Q_OBJECT

public:
    enum Role { UidRole = Qt::UserRole };

    // Named cbOfdList, with the prompt "Выбрать ОФД" while nothing is chosen.
    explicit TOfdList(QWidget* parent = nullptr);

    // The chosen OFD's uid, empty when nothing is chosen.
    QString SelectedUid() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

// Sends GetOFDList behind the caller's overlay; on success the list holds the core's OFDs in
// reply order with nothing chosen (and says so through currentIndexChanged). A failed call
// leaves the list as it was.
void RefreshOFDList(TCommandCaller& caller, TOfdList* list);

}  // namespace tellary
