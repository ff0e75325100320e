#pragma once
// The About page (tiAbout: both versions and the maker) and the language page (tiLang), which
// switches the whole interface between Kazakh and Russian at once and keeps the choice in the
// settings file.

#include <QObject>

#include "ui/page_registry.h"

class QLabel;
class QRadioButton;
class QWidget;

namespace tellary {

class TAboutPage : public QObject {
    Q_OBJECT

public:
    TAboutPage(QWidget* page, const TPageServices& services);

    // OpenAboutPage: the configurator's version, and the core's once somebody is signed in.
    void Opening();

private:
    void GetTellaryVersionInfo();

    const TPageServices FServices;
    QLabel* FlbTellaryConfigVer = nullptr;
    QLabel* FlbTellaryVer = nullptr;
};

class TLanguagePage : public QObject {
    Q_OBJECT

public:
    TLanguagePage(QWidget* page, const TPageServices& services);

private:
    void showActiveLanguage();
    void chooseLanguage(const char* language);

    const TPageServices FServices;
    QRadioButton* FrbLangKazakh = nullptr;
    QRadioButton* FrbLangRussian = nullptr;
};

}  // namespace tellary
