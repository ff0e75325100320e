#include "ui/manual_page.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/book_icon.h"
#include "ui/language.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {

TManualPage::TManualPage(QWidget* page) : QObject(page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(8);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    FBack = new QPushButton(BookIcon(QStringLiteral("back")), QString(), page);
    FBack->setObjectName(QStringLiteral("btnManualBack"));
    SetText(FBack, TText::translate("TManualPage", "Назад"));
    SetStyleName(FBack, QStringLiteral("BackButtonStyle"));
    FContents = new QPushButton(page);
    FContents->setObjectName(QStringLiteral("btnManualContents"));
    SetText(FContents, TText::translate("TManualPage", "Содержание"));
    SetStyleName(FContents, QStringLiteral("BackButtonStyle"));
    bar->addWidget(FBack);
    bar->addWidget(FContents);
    bar->addStretch(1);
    layout->addLayout(bar);

    FBrowser = new QTextBrowser(page);
    FBrowser->setObjectName(QStringLiteral("tbManual"));
    // Addresses outside the manual go to the system's browser, never into this page.
    FBrowser->setOpenExternalLinks(true);
    FBrowser->setOpenLinks(true);
    layout->addWidget(FBrowser, 1);

    connect(FBack, &QPushButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FContents, &QPushButton::clicked, this, &TManualPage::ShowContents);
    connect(FBrowser, &QTextBrowser::historyChanged, this, &TManualPage::updateButtons);
    OnLanguageChange(this, [this] { followLanguage(); });
    ShowContents();
}

QUrl TManualPage::PageUrl(const QString& language, const QString& file) {
    return QUrl(QStringLiteral("qrc:/manual/%1/%2").arg(language, file));
}

QUrl TManualPage::SameInActiveLanguage(const QUrl& url) {
    const QString active = QString::fromStdString(ActiveLanguage());
    QString path = url.path();  // "/manual/ru/day.html"
    const QString prefix = QStringLiteral("/manual/");
    const qsizetype slash = path.indexOf(u'/', prefix.size());
    if (!path.startsWith(prefix) || slash < 0) return PageUrl(active, QStringLiteral("index.html"));
    path = prefix + active + path.mid(slash);
    QUrl same = url;
    same.setPath(path);
    // A page the other manual lacks falls back to its contents rather than to an empty page.
    if (!QFile::exists(QLatin1Char(':') + path))
        return PageUrl(active, QStringLiteral("index.html"));
    return same;
}

void TManualPage::ShowContents() {
    FBrowser->setSource(
        PageUrl(QString::fromStdString(ActiveLanguage()), QStringLiteral("index.html")));
}

// The same page in the other language; the way back led through pages of the old one.
void TManualPage::followLanguage() {
    // The history is cleared after the new page is shown: setSource keeps the page it replaces
    // as the way back.
    FBrowser->setSource(SameInActiveLanguage(FBrowser->source()));
    FBrowser->clearHistory();
    updateButtons();
}

void TManualPage::updateButtons() { FBack->setEnabled(FBrowser->isBackwardAvailable()); }

}  // namespace tellary
