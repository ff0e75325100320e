// The manual behind "Инструкция": opened in the interface language, following a switch, and
// every link and picture inside it leading somewhere that exists.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include "app/window_pages.h"
#include "core/settings.h"
#include "qt_printers.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/manual_page.h"
#include "ui/ui_test_support.h"

namespace tellary {
namespace {

// The two manual languages, used as folder names under ":/manual/".
const QStringList kLanguages = {QStringLiteral("ru"), QStringLiteral("kk")};

QString ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The page files of one language's manual ("index.html", ...).
QStringList PagesOf(const QString& language) {
    QStringList pages;
    // Only file names are kept, and they are sorted, so the two languages' lists can be compared
    // whatever order the iterator gives.
    QDirIterator it(QStringLiteral(":/manual/") + language, {QStringLiteral("*.html")});
    while (it.hasNext()) pages << QFileInfo(it.next()).fileName();
    pages.sort();
    return pages;
}

// Anchors a page offers: <a name="..."> and id="...".
QSet<QString> AnchorsOf(const QString& html) {
    QSet<QString> anchors;
    // The first alternative captures a name attribute in group 1 and the second an id in group 2.
    // Only one of the groups is filled in each match.
    static const QRegularExpression named(
        QStringLiteral(R"re(<a\s[^>]*name="([^"]+)"|\sid="([^"]+)")re"));
    for (auto it = named.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        anchors.insert(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
    }
    return anchors;
}

TEST(Manual, bothLanguagesHaveTheSamePagesAndEveryLinkAndPictureResolves) {
    const QStringList russian = PagesOf(QStringLiteral("ru"));
    ASSERT_TRUE(russian.contains(QStringLiteral("index.html")));
    EXPECT_EQ(PagesOf(QStringLiteral("kk")), russian);

    // Group 1 is the attribute (href or src) and group 2 its value, which may be relative.
    static const QRegularExpression reference(QStringLiteral(R"re((href|src)="([^"]*)")re"));
    for (const QString& language : kLanguages) {
        for (const QString& page : PagesOf(language)) {
            // The page's own URL is the base for resolving relative links such as
            // "day.html#close".
            const QUrl base = TManualPage::PageUrl(language, page);
            // The path of a qrc URL with ":" in front is the resource path that QFile opens.
            const QString html = ReadResource(QLatin1Char(':') + base.path());
            ASSERT_FALSE(html.isEmpty()) << base.toString().toStdString();
            EXPECT_TRUE(html.contains(QStringLiteral("lang=\"%1\"").arg(language)))
                << base.toString().toStdString();
            int internal = 0;
            for (auto it = reference.globalMatch(html); it.hasNext();) {
                const auto match = it.next();
                const QUrl target = base.resolved(QUrl(match.captured(2)));
                const std::string where =
                    (base.toString() + QStringLiteral(" -> ") + match.captured(2)).toStdString();
                // Links that resolve outside the resources, such as web addresses, are not
                // checked.
                if (target.scheme() != QLatin1String("qrc")) continue;  // the outside world
                const QString file = QLatin1Char(':') + target.path();
                // A missing target stops the whole test at the first broken reference.
                ASSERT_TRUE(QFile::exists(file)) << where;
                // The pages share one stylesheet; every other href is a way to a page.
                if (match.captured(1) == QLatin1String("href") &&
                    target.path().endsWith(QLatin1String(".html"))) {
                    ++internal;
                    // A page of one manual never leads into the other language's.
                    EXPECT_TRUE(target.path().startsWith(QStringLiteral("/manual/") + language))
                        << where;
                    if (target.hasFragment()) {
                        EXPECT_TRUE(AnchorsOf(ReadResource(file)).contains(target.fragment()))
                            << where;
                    }
                }
            }
            // Each page needs at least one link to a page, so a reader is never left on a page
            // with nowhere to go.
            EXPECT_GT(internal, 0) << "a page with no way on: " << base.toString().toStdString();
        }
    }
}

// The language as the language page sets it, with the change delivered as the event loop would.
void Switch(const char* language) {
    // The translator changes at once, while the widgets learn of it only when the posted
    // LanguageChange events are sent.
    ApplyLanguage(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

class ManualPageTest : public ::testing::Test {
protected:
    // The main window is built on the settings member, which was constructed from the same path.
    void SetUp() override {
        files.Write(1);
        window = std::make_unique<TfmMain>(settings, WindowPages());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The language is reset after the window is gone, so the next test starts in Russian.
    void TearDown() override {
        window.reset();
        ApplyLanguage(kLanguageRussian);
    }
    void clickEntry(int id) {
        test::Click(window->findChild<QPushButton*>(QStringLiteral("lbiNavBar%1").arg(id)));
    }
    QTextBrowser* browser() const {
        return window->findChild<QTextBrowser*>(QStringLiteral("tbManual"));
    }

    test::TempSettings files;
    TSettings settings{files.path()};
    std::unique_ptr<TfmMain> window;
};

TEST_F(ManualPageTest, opensInTheActiveLanguageAndFollowsASwitch) {
    // For each language the manual entry is opened anew, and the manual must show that language's
    // index page.
    for (const char* language : {kLanguageKazakh, kLanguageRussian}) {
        Switch(language);
        clickEntry(9);
        ASSERT_EQ(window->tcMain()->currentWidget()->objectName(), QStringLiteral("tiManual"));
        ASSERT_NE(browser(), nullptr);
        EXPECT_EQ(browser()->source(),
                  TManualPage::PageUrl(QString::fromUtf8(language), QStringLiteral("index.html")));
        EXPECT_EQ(browser()->documentTitle(), QString::fromUtf8(language) == QLatin1String("kk")
                                                  ? QStringLiteral("Нұсқаулық")
                                                  : QStringLiteral("Инструкция"));
    }

    // A link followed, then the other language: the same page and place, in Kazakh.
    browser()->setSource(TManualPage::PageUrl(QStringLiteral("ru"), QStringLiteral("day.html")));
    // The switch keeps the current page and anchor but moves to the other language's copy. The
    // Russian history is dropped, so there is no way back.
    Switch(kLanguageKazakh);
    EXPECT_EQ(browser()->source(),
              TManualPage::PageUrl(QStringLiteral("kk"), QStringLiteral("day.html")));
    EXPECT_FALSE(browser()->toPlainText().isEmpty());
    EXPECT_FALSE(browser()->isBackwardAvailable()) << "the way back led through Russian pages";

    // "Содержание" leads home from anywhere.
    test::Click(window->findChild<QPushButton*>(QStringLiteral("btnManualContents")));
    // "Содержание" goes to the index of the current language and adds a history entry. Back then
    // returns to day.html.
    EXPECT_EQ(browser()->source(),
              TManualPage::PageUrl(QStringLiteral("kk"), QStringLiteral("index.html")));
    EXPECT_TRUE(browser()->isBackwardAvailable());
    test::Click(window->findChild<QPushButton*>(QStringLiteral("btnManualBack")));
    EXPECT_EQ(browser()->source(),
              TManualPage::PageUrl(QStringLiteral("kk"), QStringLiteral("day.html")));
}

}  // namespace
}  // namespace tellary
