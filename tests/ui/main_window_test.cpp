// The window shell: the page registry, a page added as one entry of it,
// entry clicks, sub-page breadcrumbs and back button, minimum size, wheel-proof combo boxes,
// clear buttons and help buttons, the local database opened after the first frame, and the
// window's icons.

#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>
#include <set>
#include <string>

#include "app/window_pages.h"
#include "core/settings.h"
#include "ui/book_icon.h"
#include "ui/connection_page.h"
#include "ui/local_data.h"
#include "ui/nav_bar.h"
#include "ui/page_registry.h"
#include "ui/sub_page_shell.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

using test::DialogOf;

// Collects the "tag" property of each item in the list's own order, so the tests compare entry ids
// and their order as plain ints.
std::vector<int> Shown(const TNavList* list) {
    std::vector<int> ids;
    for (const QWidget* item : list->items()) ids.push_back(item->property("tag").toInt());
    return ids;
}

// Every entry of the bar once, every page once and with a builder. What each role sees of them
// is checked on the real bar, after a sign-in (connection_page_test).
TEST(PageRegistry, entriesAndPagesAreUnique) {
    std::set<int> ids;
    // Page names are kept as std::string so duplicates are found by content; a set of const char*
    // would compare pointers.
    std::set<std::string> pages;
    for (const TPageEntry& entry : WindowPages().entries) {
        const int id = static_cast<int>(entry.id);
        // insert() returns false in .second when the id is already in the set.
        EXPECT_TRUE(ids.insert(id).second) << "entry " << id << " twice";
        EXPECT_NE(entry.title, nullptr) << id;
        EXPECT_NE(entry.icon, nullptr) << id;
        EXPECT_FALSE(entry.shownTo.IsEmpty()) << id << " shown to nobody at all";
        // Entries with a null page name skip the page checks; only entries that name a page must
        // have a unique name and a builder.
        if (entry.page == nullptr) continue;
        EXPECT_TRUE(pages.insert(entry.page).second) << entry.page << " twice";
        EXPECT_TRUE(entry.build) << entry.page << " has no builder";
    }
}

// Each test gets fresh temporary settings files and a shown, exposed window over the full
// registry.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfmMain>(settings, WindowPages());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T = QWidget>
    T* find(const char* name) {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    void clickEntry(int id) {
        // Nav entry buttons are named "lbiNavBar" followed by the entry id.
        auto* item = window->findChild<QPushButton*>(QStringLiteral("lbiNavBar%1").arg(id));
        // An ASSERT inside a helper returns only from the helper; the test itself goes on.
        ASSERT_NE(item, nullptr) << id;
        test::Click(item);
    }

    test::TempSettings files;
    // files is declared before settings, so it is constructed first and its path exists when
    // settings reads it.
    TSettings settings{files.path()};
    std::unique_ptr<TfmMain> window;
};

TEST_F(MainWindowTest, freshStartShowsConnectionAndTheEntriesForNobody) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tellary - Конфигуратор"));
    EXPECT_EQ(window->tcMain()->currentWidget()->objectName(), QStringLiteral("tiConnection"));
    // With nobody signed in, the upper list holds only entry 1 and the footer holds 7 to 10.
    EXPECT_EQ(Shown(window->navBar()->upper()), std::vector<int>{1});
    EXPECT_EQ(Shown(window->navBar()->footer()), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(static_cast<int>(window->navBar()->SelectedId()), 1);
    EXPECT_EQ(find<QLabel>("lbNavBarOperatorName")->text(),
              QStringLiteral("Оператор не авторизован"));
    EXPECT_EQ(find<QLabel>("lbNavBarOperatorRole")->text(),
              QStringLiteral("Отсутствует подключение"));
    EXPECT_FALSE(find("NavBarHeader")->isVisible());
    QStringList pages;
    for (int i = 0; i < window->tcMain()->count(); ++i)
        pages << window->tcMain()->widget(i)->objectName();
    // The stack holds a widget for every page in registry order, even though only the connection
    // page has been built.
    EXPECT_EQ(
        pages.join(u','),
        QStringLiteral("tiConnection,tiOverview,tiCashBox,tiOperators,tiReports,"
                       "tiMoneyPlacement,tiTicket,tiJournal,tiGoods,tiPrinters,tiAbout,tiManual,tiLang"));
    // Start-up builds the page it shows and no other.
    for (const TPageEntry& entry : WindowPages().entries)
        EXPECT_EQ(window->IsPageBuilt(entry.id), entry.id == TNavEntryId::Connection)
            << static_cast<int>(entry.id);
}

TEST_F(MainWindowTest, entryClicksOpenTheirPagesAndMoveTheSelection) {
    // Ids 9, 10, 8 and 1 open Manual, Language, About and Connection, in that order.
    clickEntry(9);
    EXPECT_EQ(window->CurrentPage(), TNavEntryId::Manual);
    EXPECT_EQ(static_cast<int>(window->navBar()->SelectedId()), 9);
    clickEntry(10);
    EXPECT_EQ(window->CurrentPage(), TNavEntryId::Language);
    EXPECT_TRUE(find<QRadioButton>("rbLangRussian")->isChecked()) << "the language active";
    EXPECT_FALSE(find<QRadioButton>("rbLangKazakh")->isChecked());
    clickEntry(8);
    EXPECT_EQ(window->CurrentPage(), TNavEntryId::About);
    clickEntry(1);
    EXPECT_EQ(window->CurrentPage(), TNavEntryId::Connection);
    EXPECT_EQ(static_cast<int>(window->navBar()->SelectedId()), 1)
        << "one entry selected in the whole bar";
    auto* about = find<QPushButton>("lbiNavBar8");
    // Once entry 1 is selected, the About button is unchecked: the selection moved rather than
    // adding a second one.
    EXPECT_FALSE(about->isChecked());
}

TEST_F(MainWindowTest, subPagesDriveHeaderBreadcrumbAndBackButton) {
    struct Case {
        TNavEntryId page;
        const char* title;
        const char* add;
        const char* settingsButton;
        const char* breadcrumb;
        const char* areaTitle;
        const char* infoTitle;  // what the area sets for its info sub-page; null: nothing
    };
    // Each row gives the page, the object names of its header label, add button, settings button
    // and breadcrumb, the area title and the info title.
    const Case cases[] = {
        {TNavEntryId::CashBoxes, "lbCashBoxTabHeader", "cbCashBoxAddPageHeader",
         "btnCashBoxSettings", "BreadcrumbCashBox", "Кассы", nullptr},
        {TNavEntryId::Operators, "lbOperatorTabHeader", "cbOperatorAddPageHeader",
         "btnOperatorSettings", "BreadcrumbOperator", "Операторы ККМ", "Дмитрий Ким"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The stack is switched directly because with nobody signed in these entries are not in
        // the bar.
        window->tcMain()->setCurrentWidget(window->page(c.page));
        TSubPageShell* shell = window->shell(c.page);
        QStackedWidget* container = shell->container;
        // Operators sets "Дмитрий Ким" as its info title; CashBoxes sets none, so its info
        // sub-page is expected to show the area title.
        if (c.infoTitle != nullptr) shell->SetInfoTitle(QString::fromUtf8(c.infoTitle));
        const QString infoTitle =
            QString::fromUtf8(c.infoTitle != nullptr ? c.infoTitle : c.areaTitle);
        auto* back = find<QPushButton>("btnNavBarBack");

        // A page just built stands on its empty sub-page, with nothing to add or go back to.
        EXPECT_EQ(container->currentIndex(), TSubPageShell::SubEmpty);
        EXPECT_FALSE(find(c.add)->isVisible());
        EXPECT_FALSE(find(c.settingsButton)->isVisible());
        EXPECT_FALSE(find(c.breadcrumb)->isVisible());
        EXPECT_EQ(find<QLabel>(c.title)->text(), QString::fromUtf8(c.areaTitle));

        // Changing the container's index alone drives the header; every state is checked right
        // after its change.
        container->setCurrentIndex(TSubPageShell::SubList);
        EXPECT_TRUE(find(c.add)->isVisible());
        EXPECT_FALSE(find(c.breadcrumb)->isVisible());
        EXPECT_FALSE(back->isVisible()) << "no way back from the list";

        container->setCurrentIndex(TSubPageShell::SubSettings);
        EXPECT_EQ(find<QLabel>(c.title)->text(), QStringLiteral("Настройки"));
        EXPECT_TRUE(find(c.breadcrumb)->isVisible());
        // Back from settings goes to info, not to the list; a second press reaches the list and
        // hides the button.
        test::Click(back);
        EXPECT_EQ(container->currentIndex(), TSubPageShell::SubInfo);
        EXPECT_EQ(find<QLabel>(c.title)->text(), infoTitle) << "the info title survives settings";
        EXPECT_TRUE(find(c.settingsButton)->isVisible());
        EXPECT_FALSE(find(c.add)->isVisible());
        test::Click(back);
        EXPECT_EQ(container->currentIndex(), TSubPageShell::SubList);
        EXPECT_EQ(find<QLabel>(c.title)->text(), QString::fromUtf8(c.areaTitle));
        EXPECT_FALSE(back->isVisible());
    }
    // The back button belongs to those pages: elsewhere it is hidden and does nothing.
    window->shell(TNavEntryId::CashBoxes)->container->setCurrentIndex(TSubPageShell::SubInfo);
    window->tcMain()->setCurrentWidget(window->page(TNavEntryId::About));
    EXPECT_FALSE(find("NavBarHeader")->isVisible());
}

TEST_F(MainWindowTest, breadcrumbButtonsOpenListAndInfo) {
    window->tcMain()->setCurrentWidget(window->page(TNavEntryId::CashBoxes));
    QStackedWidget* container = window->shell(TNavEntryId::CashBoxes)->container;
    container->setCurrentIndex(TSubPageShell::SubSettings);
    test::Click(find<QPushButton>("btnCashBoxInfo"));
    EXPECT_EQ(container->currentIndex(), TSubPageShell::SubInfo);
    EXPECT_FALSE(find("btnCashBoxInfo")->isEnabled()) << "the crumb of the page shown";
    test::Click(find<QPushButton>("btnCashBoxList"));
    EXPECT_EQ(container->currentIndex(), TSubPageShell::SubList);
}

TEST_F(MainWindowTest, windowKeepsItsMinimumSize) {
    window->resize(500, 300);
    // The zero wait lets the resize event apply before the size is read; the minimum is 800 by
    // 600.
    QTest::qWait(0);
    EXPECT_GE(window->width(), 800);
    EXPECT_GE(window->height(), 600);
}

TEST_F(MainWindowTest, comboBoxIgnoresTheWheel) {
    auto* scheme = find<QComboBox>("cbHTTPScheme");
    const int before = scheme->currentIndex();
    // One wheel notch each way; 120 is Qt's delta for one step.
    for (int delta : {120, -120}) {
        QWheelEvent wheel(QPointF(5, 5), scheme->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scheme, &wheel);
    }
    EXPECT_EQ(scheme->currentIndex(), before);
    EXPECT_EQ(settings.HTTPScheme, "http://");
}

TEST_F(MainWindowTest, clearButtonsShowOnlyWhileTheFieldHoldsText) {
    struct Case {
        const char* field;
        const char* button;
    };
    for (const Case& c : {Case{"edTellaryHost", "btnTellaryHostClear"},
                          Case{"edTellaryPort", "btnTellaryPortClear"},
                          Case{"edAccessPin", "btnConnectionPinCodeShow"}}) {
        SCOPED_TRACE(c.field);
        auto* field = find<QLineEdit>(c.field);
        auto* action = find<QAction>(c.button);
        ASSERT_NE(action, nullptr);
        field->setText(QStringLiteral("1"));
        EXPECT_TRUE(action->isVisible());
        field->clear();
        EXPECT_FALSE(action->isVisible());
    }
    auto* host = find<QLineEdit>("edTellaryHost");
    host->setText(QStringLiteral("core.local"));
    find<QAction>("btnTellaryHostClear")->trigger();
    EXPECT_TRUE(host->text().isEmpty());
}

TEST_F(MainWindowTest, revealButtonShowsThePin) {
    auto* pin = find<QLineEdit>("edAccessPin");
    pin->setText(QStringLiteral("1234"));
    // The PIN starts masked; each trigger flips it between masked and shown.
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    find<QAction>("btnConnectionPinCodeShow")->trigger();
    EXPECT_EQ(pin->echoMode(), QLineEdit::Normal);
    find<QAction>("btnConnectionPinCodeShow")->trigger();
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
}

TEST_F(MainWindowTest, helpButtonsShowTheirTexts) {
    struct Case {
        const char* button;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"btnHelpConnectionSettings", "Параметры подключения",
         "Укажите IP - адрес и шлюз сервера, к которому будет подключена система"},
        {"btnHelpAccessPin", "ПИН-код",
         "Введите ПИН-код для подтверждения выполнения текущей операции. По умолчанию 1234."},
    };
    for (const Case& c : cases) {
        test::Click(find<QPushButton>(c.button));
        const auto shown = DialogOf(window.get());
        EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown.captions, QStringList{QStringLiteral("ОК")});
        // Pressing index 0 closes each dialog before the next help button is clicked.
        test::PressDialogButton(window.get(), 0);
    }
}

// The database is not opened with the window but after its first frame; a window that never
// shows still opens it as soon as a document is on its way.
TEST_F(MainWindowTest, localDatabaseOpensAfterTheFirstFrameOrWhenADocumentComes) {
    // The fixture's window is shown in SetUp, so its first frame has passed and the database opens
    // without anything asking for it.
    EXPECT_TRUE(test::WaitUntil([&] { return window->localData()->IsOpen(); }));
    ASSERT_NE(window->localData()->database(), nullptr);
    window.reset();

    TfmMain hidden(settings, WindowPages());
    // 50 ms of events pass on a window that is never shown; the database stays closed.
    QTest::qWait(50);
    EXPECT_FALSE(hidden.localData()->IsOpen()) << "nothing asked for it yet";
    // Asking for the recorder starts the opening: afterwards the database opens although the
    // window never showed.
    ASSERT_NE(hidden.localData()->recorder(), nullptr);
    EXPECT_TRUE(test::WaitUntil([&] { return hidden.localData()->IsOpen(); }));
    EXPECT_NE(hidden.localData()->database(), nullptr);
}

// A page as a new folder adds it, with a section it adds to the connection page: the window
// builds the page on its first opening only, tells it of every opening, shows its entry to the
// roles of its line, and opens it after signing in for the roles that land on it.
class TProbePage : public QObject {
public:
    // Each construction counts as one build; the page widget is its parent and owns it.
    TProbePage(QWidget* page, const TPageServices&) : QObject(page) { ++built; }
    // Records opening.again for each opening: false for the first, true for later ones.
    void Opening(const TPageOpening& opening) { openings.push_back(opening.again); }

    // The counter is static, so it outlives windows and is reset before the test builds its
    // window.
    static inline int built = 0;
    std::vector<bool> openings;
};

class TProbeSection : public QLabel {
public:
    TProbeSection(QWidget* parent, const TPageServices&) : QLabel(parent) {
        setObjectName(QStringLiteral("lbProbeSection"));
    }
};

TEST(PageRegistry, aNewPageIsOneEntryOfTheRegistry) {
    // Id 15 is the probe's entry id; the bar lists it at the position where it was inserted.
    constexpr auto kProbe = static_cast<TNavEntryId>(15);
    TPageRegistry pages = WindowPages();
    // The window's own landing page is left out: the probe's landing is under test.
    std::erase_if(pages.entries,
                  [](const TPageEntry& entry) { return entry.id == TNavEntryId::Overview; });
    // Inserted at index 1, right after the first entry; shown to administrators and senior
    // cashiers, and opened after sign-in only for senior cashiers.
    pages.entries.insert(pages.entries.begin() + 1, {.id = kProbe,
                                                     .title = QT_TRANSLATE_NOOP("TNavBar", "Проба"),
                                                     .icon = "nav-goods",
                                                     .shownTo = kAdministrator | kSeniorCashier,
                                                     .page = "tiProbe",
                                                     .build = Build<TProbePage>(),
                                                     .open = OnOpen(&TProbePage::Opening),
                                                     .openedAfterSignIn = kSeniorCashier});
    // The section is added to the connection page, which builds it at start-up along with that
    // page.
    pages.sections.push_back(SectionOf<TConnectionPage, TProbeSection>(TNavEntryId::Connection));
    test::TempSettings files;
    TSettings settings(files.path());
    TProbePage::built = 0;
    TfmMain window(settings, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* section = window.findChild<QLabel*>(QStringLiteral("lbProbeSection"));
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isVisible());
    EXPECT_EQ(section->parentWidget(), window.page(TNavEntryId::Connection));
    EXPECT_GT(section->y(), window.findChild<QWidget*>(QStringLiteral("ConnectionCard"))->y())
        << "below the connection card";
    EXPECT_EQ(TProbePage::built, 0) << "built on its first opening, not with the window";
    EXPECT_EQ(window.navBar()->upper()->item(kProbe), nullptr) << "nobody signed in";

    // Each sign-in first returns to Connection, so every role starts from the same page; the
    // operator is made in place, with no core involved.
    const auto signIn = [&](int id, TKKMOperatorRole role) {
        TKKMOperator op;
        op.id = id;
        op.name = "Проба";
        op.role = role;
        window.Open(TNavEntryId::Connection);
        window.SignIn(op);
    };
    signIn(1, TKKMOperatorRole::lrAdministrator);
    // The probe sits second, where it was inserted; the administrator's bar holds the probe but
    // the page is not built yet.
    EXPECT_EQ(Shown(window.navBar()->upper()),
              (std::vector<int>{1, 15, 2, 3, 4, 5, 6, 11, 12, 13}));
    // The administrator is not in openedAfterSignIn, so the window stays on Connection and nothing
    // gets built.
    EXPECT_EQ(window.CurrentPage(), TNavEntryId::Connection) << "not the administrator's";
    EXPECT_EQ(TProbePage::built, 0);

    window.NavEntryClick(kProbe);
    // The first click builds and opens the probe with again false; the second opens it again with
    // true, and the build count stays at 1.
    window.NavEntryClick(kProbe);
    EXPECT_EQ(window.CurrentPage(), kProbe);
    EXPECT_EQ(TProbePage::built, 1);
    // The page object is the probe itself, so its recorded openings can be read.
    auto* probe = static_cast<TProbePage*>(window.BuildPage(kProbe));
    EXPECT_EQ(probe->openings, (std::vector<bool>{false, true}));

    // The senior cashier lands on the probe, which is its third opening.
    signIn(2, TKKMOperatorRole::lrSeniorCashier);
    EXPECT_EQ(window.CurrentPage(), kProbe) << "the senior cashier lands on it";
    EXPECT_EQ(window.navBar()->SelectedId(), kProbe);
    EXPECT_EQ(probe->openings.size(), 3U);

    // The cashier is not in shownTo: no entry appears and the window stays on Connection.
    signIn(3, TKKMOperatorRole::lrCashier);
    EXPECT_EQ(window.navBar()->upper()->item(kProbe), nullptr);
    EXPECT_EQ(window.CurrentPage(), TNavEntryId::Connection);
    EXPECT_EQ(window.navBar()->SelectedId(), TNavEntryId::Connection);
}

TEST(BookIcons, eachSizeIsDrawnWhenPaintedAndTheCheckedStateHasItsOwnDrawing) {
    // The second name is the drawing used for the checked state.
    const QIcon nav =
        BookIcon(QStringLiteral("nav-connection"), QStringLiteral("nav-connection-fill"));
    ASSERT_FALSE(nav.isNull());
    // Both pixmaps are asked for at 20 by 20 with a device ratio of 1, one for the unchecked state
    // and one for the checked state.
    const QImage off = nav.pixmap(QSize(20, 20), 1.0, QIcon::Normal, QIcon::Off).toImage();
    const QImage on = nav.pixmap(QSize(20, 20), 1.0, QIcon::Normal, QIcon::On).toImage();
    ASSERT_EQ(off.size(), QSize(20, 20));
    EXPECT_NE(off, on) << "the checked entry shows the filled drawing";
    // True as soon as any pixel has nonzero alpha, so a fully transparent image counts as not
    // drawn.
    const auto inked = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) return true;
        return false;
    };
    EXPECT_TRUE(inked(off));
    // A size the build did not draw comes from the next larger drawing.
    const QImage between = nav.pixmap(QSize(30, 30), 1.0).toImage();
    EXPECT_EQ(between.size(), QSize(30, 30));
    EXPECT_TRUE(inked(between));
    // The window system asks the window icon for the sizes it has.
    const QList<QSize> sizes = BookIcon(QStringLiteral("logo")).availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(128, 128)));
    // An unknown name gives an icon whose pixmap is null.
    EXPECT_TRUE(BookIcon(QStringLiteral("no-such-icon")).pixmap(QSize(16, 16)).isNull());
}

}  // namespace
}  // namespace tellary
