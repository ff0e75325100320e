#pragma once
// The connection page (tiConnection): where the core runs and which PIN to use, checked with
// one command that signs the first operator of the reply in. The scheme, host and port are
// written into the settings as they are typed; the PIN only once a check has accepted it. Other
// folders may add sections below the connection card (TPageSection).

#include <QObject>
#include <string>

#include "ui/page_registry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tellary {

class TConnectionPage : public QObject {
    Q_OBJECT

public:
    TConnectionPage(QWidget* page, const TPageServices& services);

    // The address of `command` from the fields as they stand: scheme, host, ":", port, "/",
    // command.
    std::string FieldsUrl(const std::string& command) const;
    // Puts `section` below the connection card, after the sections added before it.
    void AddSection(QWidget* section);

private:
    void loadConnectionFields();
    void updateConnectButton();
    void cbHTTPSchemeChange();
    void edTellaryHostChangeTracking();
    void edTellaryPortChangeTracking();
    void edAccessPinChangeTracking();
    void btnCheckConnectionToTellaryClick();

    const TPageServices FServices;
    QVBoxLayout* FLayout = nullptr;
    int FSections = 0;
    QComboBox* FcbHTTPScheme = nullptr;
    QLineEdit* FedTellaryHost = nullptr;
    QLineEdit* FedTellaryPort = nullptr;
    QLineEdit* FedAccessPin = nullptr;
    QPushButton* FbtnCheckConnection = nullptr;
};

}  // namespace tellary
