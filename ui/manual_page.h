#pragma once
// The manual behind "Инструкция": the HTML pages under docs/manual/<language>/, embedded as
// ":/manual/", shown in a browser inside the window in the interface language. Links between the
// pages work like a web browser's; switching the language shows the same page of the other
// language's manual.

#include <QObject>
#include <QUrl>

class QPushButton;
class QTextBrowser;
class QWidget;

namespace tellary {

struct TPageServices;

class TManualPage : public QObject {
    Q_OBJECT

public:
    // Fills `page` (tiManual) and opens the contents of the manual in the active language.
    explicit TManualPage(QWidget* page);
    // As a page of the window: it needs none of the services.
    TManualPage(QWidget* page, const TPageServices&) : TManualPage(page) {}

    QTextBrowser* browser() const { return FBrowser; }

    // The address of `file` ("index.html", "day.html#close") in the manual of `language`.
    static QUrl PageUrl(const QString& language, const QString& file);
    // The manual's address for the active language's page that `url` shows in another.
    static QUrl SameInActiveLanguage(const QUrl& url);

    void ShowContents();

private:
    void followLanguage();
    void updateButtons();

    QTextBrowser* FBrowser = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FContents = nullptr;
};

}  // namespace tellary
