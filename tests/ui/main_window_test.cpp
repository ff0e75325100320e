// The window shell: navigation bar for each role, entry clicks, sub-page breadcrumbs and back
// button, minimum size, wheel-proof combo boxes, clear buttons and help buttons, the local
// database opened after the first frame, and the window's icons.

#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include "core/settings.h"
#include "ui/book_icon.h"
#include "ui/local_data.h"
#include "ui/nav_bar.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

using test::DialogOf;

std::vector<int> Shown(const TNavList* list) {
    std::vector<int> ids;
    for (const QWidget* item : list->items()) ids.push_back(item->property("tag").toInt());
    return ids;
}

TEST(NavEntryRules, rolesDecideTheEntries) {
    struct Case {
        int operatorId;
        int role;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {0, 0, {1, 7, 8, 9, 10}},                         // nobody signed in
        {1, 1, {1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10}},  // administrator
        {2, 2, {1, 4, 5, 6, 11, 12, 7, 8, 9, 10}},        // senior cashier
        {3, 3, {1, 5, 6, 11, 7, 8, 9, 10}},               // cashier
        {4, 0, {1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10}},  // signed in, role unknown
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        for (const TNavEntry& entry : NavEntries())
            if (NavEntryShown(entry.ID, c.operatorId, static_cast<TKKMOperatorRole>(c.role)))
                shown.push_back(static_cast<int>(entry.ID));
        EXPECT_EQ(shown, c.shown) << "role " << c.role;
    }
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfmMain>(settings);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T = QWidget>
    T* find(const char* name) {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    void clickEntry(int id) {
        auto* item = window->findChild<QPushButton*>(QStringLiteral("lbiNavBar%1").arg(id));
        ASSERT_NE(item, nullptr) << id;
        test::Click(item);
    }

    test::TempSettings files;
    TSettings settings{files.path()};
    std::unique_ptr<TfmMain> window;
};

TEST_F(MainWindowTest, freshStartShowsConnectionAndTheEntriesForNobody) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tellary - Конфигуратор"));
    EXPECT_EQ(window->tcMain()->currentWidget()->objectName(), QStringLiteral("tiConnection"));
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
    EXPECT_EQ(
        pages.join(u','),
        QStringLiteral("tiConnection,tiCashBox,tiOperators,tiReports,"
                       "tiMoneyPlacement,tiTicket,tiLang,tiAbout,tiManual,tiJournal,tiGoods"));
}

TEST_F(MainWindowTest, entryClicksOpenTheirPagesAndMoveTheSelection) {
    clickEntry(9);
    EXPECT_EQ(window->tcMain()->currentIndex(), TfmMain::tiManual);
    EXPECT_EQ(static_cast<int>(window->navBar()->SelectedId()), 9);
    clickEntry(10);
    EXPECT_EQ(window->tcMain()->currentIndex(), TfmMain::tiLang);
    clickEntry(8);
    EXPECT_EQ(window->tcMain()->currentIndex(), TfmMain::tiAbout);
    clickEntry(1);
    EXPECT_EQ(window->tcMain()->currentIndex(), TfmMain::tiConnection);
    EXPECT_EQ(static_cast<int>(window->navBar()->SelectedId()), 1)
        << "one entry selected in the whole bar";
    auto* about = find<QPushButton>("lbiNavBar8");
    EXPECT_FALSE(about->isChecked());
}

TEST_F(MainWindowTest, subPagesDriveHeaderBreadcrumbAndBackButton) {
    struct Case {
        TfmMain::Page page;
        QStackedWidget* (TfmMain::*container)() const;
        const char* title;
        const char* add;
        const char* settingsButton;
        const char* breadcrumb;
        const char* areaTitle;
        const char* infoTitle;  // what the area sets for its info sub-page; null: nothing
    };
    const Case cases[] = {
        {TfmMain::tiCashBox, &TfmMain::tcCashBox, "lbCashBoxTabHeader", "cbCashBoxAddPageHeader",
         "btnCashBoxSettings", "BreadcrumbCashBox", "Кассы", nullptr},
        {TfmMain::tiOperators, &TfmMain::tsOperators, "lbOperatorTabHeader",
         "cbOperatorAddPageHeader", "btnOperatorSettings", "BreadcrumbOperator", "Операторы ККМ",
         "Дмитрий Ким"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        window->tcMain()->setCurrentIndex(c.page);
        QStackedWidget* container = (window.get()->*c.container)();
        if (c.infoTitle != nullptr) window->SetInfoTitle(c.page, QString::fromUtf8(c.infoTitle));
        const QString infoTitle =
            QString::fromUtf8(c.infoTitle != nullptr ? c.infoTitle : c.areaTitle);
        auto* back = find<QPushButton>("btnNavBarBack");

        container->setCurrentIndex(TfmMain::SubList);
        EXPECT_TRUE(find(c.add)->isVisible());
        EXPECT_FALSE(find(c.breadcrumb)->isVisible());
        EXPECT_FALSE(back->isVisible()) << "no way back from the list";

        container->setCurrentIndex(TfmMain::SubSettings);
        EXPECT_EQ(find<QLabel>(c.title)->text(), QStringLiteral("Настройки"));
        EXPECT_TRUE(find(c.breadcrumb)->isVisible());
        test::Click(back);
        EXPECT_EQ(container->currentIndex(), TfmMain::SubInfo);
        EXPECT_EQ(find<QLabel>(c.title)->text(), infoTitle) << "the info title survives settings";
        EXPECT_TRUE(find(c.settingsButton)->isVisible());
        EXPECT_FALSE(find(c.add)->isVisible());
        test::Click(back);
        EXPECT_EQ(container->currentIndex(), TfmMain::SubList);
        EXPECT_EQ(find<QLabel>(c.title)->text(), QString::fromUtf8(c.areaTitle));
        EXPECT_FALSE(back->isVisible());
    }
    // The back button belongs to those pages: elsewhere it is hidden and does nothing.
    window->tcCashBox()->setCurrentIndex(TfmMain::SubInfo);
    window->tcMain()->setCurrentIndex(TfmMain::tiAbout);
    EXPECT_FALSE(find("NavBarHeader")->isVisible());
}

TEST_F(MainWindowTest, breadcrumbButtonsOpenListAndInfo) {
    window->tcMain()->setCurrentIndex(TfmMain::tiCashBox);
    window->tcCashBox()->setCurrentIndex(TfmMain::SubSettings);
    test::Click(find<QPushButton>("btnCashBoxInfo"));
    EXPECT_EQ(window->tcCashBox()->currentIndex(), TfmMain::SubInfo);
    EXPECT_FALSE(find("btnCashBoxInfo")->isEnabled()) << "the crumb of the page shown";
    test::Click(find<QPushButton>("btnCashBoxList"));
    EXPECT_EQ(window->tcCashBox()->currentIndex(), TfmMain::SubList);
}

TEST_F(MainWindowTest, windowKeepsItsMinimumSize) {
    window->resize(500, 300);
    QTest::qWait(0);
    EXPECT_GE(window->width(), 800);
    EXPECT_GE(window->height(), 600);
}

TEST_F(MainWindowTest, comboBoxIgnoresTheWheel) {
    auto* scheme = find<QComboBox>("cbHTTPScheme");
    const int before = scheme->currentIndex();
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
        test::PressDialogButton(window.get(), 0);
    }
}

// The database is not opened with the window but after its first frame; a window that never
// shows still opens it as soon as a document is on its way.
TEST_F(MainWindowTest, localDatabaseOpensAfterTheFirstFrameOrWhenADocumentComes) {
    EXPECT_TRUE(test::WaitUntil([&] { return window->localData()->IsOpen(); }));
    ASSERT_NE(window->localData()->database(), nullptr);
    window.reset();

    TfmMain hidden(settings);
    QTest::qWait(50);
    EXPECT_FALSE(hidden.localData()->IsOpen()) << "nothing asked for it yet";
    ASSERT_NE(hidden.localData()->recorder(), nullptr);
    EXPECT_TRUE(test::WaitUntil([&] { return hidden.localData()->IsOpen(); }));
    EXPECT_NE(hidden.localData()->database(), nullptr);
}

TEST(BookIcons, eachSizeIsDrawnWhenPaintedAndTheCheckedStateHasItsOwnDrawing) {
    const QIcon nav =
        BookIcon(QStringLiteral("nav-connection"), QStringLiteral("nav-connection-fill"));
    ASSERT_FALSE(nav.isNull());
    const QImage off = nav.pixmap(QSize(20, 20), 1.0, QIcon::Normal, QIcon::Off).toImage();
    const QImage on = nav.pixmap(QSize(20, 20), 1.0, QIcon::Normal, QIcon::On).toImage();
    ASSERT_EQ(off.size(), QSize(20, 20));
    EXPECT_NE(off, on) << "the checked entry shows the filled drawing";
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
    EXPECT_TRUE(BookIcon(QStringLiteral("no-such-icon")).pixmap(QSize(16, 16)).isNull());
}

}  // namespace
}  // namespace tellary
