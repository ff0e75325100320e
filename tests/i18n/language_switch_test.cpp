// The language page: Kazakh and back on an open window (navigation bar, the open page, an open
// dialog), the choice kept across a restart, and settings files written before the choice
// existed.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "app/window_pages.h"
#include "core/json.h"
#include "core/settings.h"
#include "qt_printers.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

namespace tellary {
namespace {

// Every text a user reads in the window, keyed by where it sits, so that two snapshots show
// exactly which texts changed.
QMap<QString, QString> TextsOf(const QWidget* window) {
    // Each visible text is stored under a key built from the widget's place in the tree. The
    // dialog's texts are included as well when the dialog is a child of the window.
    QMap<QString, QString> texts;
    // The key is the chain of objectName#index pairs from the top object down to the widget, where
    // index is the object's position among its parent's children. Unnamed widgets are told apart
    // by that position. For example, a window "w", an unnamed frame that is its second child and a
    // label "lb" that is the frame's third child give "w#0/#1/lb#2".
    const auto keyOf = [](const QObject* object) {
        QStringList path;
        for (const QObject* o = object; o != nullptr; o = o->parent()) {
            const QObject* parent = o->parent();
            // An object without a parent has no sibling list, so it gets index 0.
            const int index = parent ? static_cast<int>(parent->children().indexOf(o)) : 0;
            path.prepend(o->objectName() + QLatin1Char('#') + QString::number(index));
        }
        return path.join(QLatin1Char('/'));
    };
    // The window is not among its own findChildren, so its title is stored under a fixed key of
    // its own.
    texts.insert(QStringLiteral("windowTitle"), window->windowTitle());
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const QString key = keyOf(widget);
        // A label or button gives its text and a line edit gives only its placeholder. Any other
        // widget gives nothing here, but it can still add a tooltip below.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.insert(key, label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.insert(key, button->text());
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            texts.insert(key + QStringLiteral(":placeholder"), field->placeholderText());
        // Empty tooltips add no key, so a widget without a tip does not change the map's size.
        if (!widget->toolTip().isEmpty())
            texts.insert(key + QStringLiteral(":tip"), widget->toolTip());
    }
    return texts;
}

// Qt tells the widgets of a new translator through posted events: the window follows on the
// event loop's next turn, which a test must give it.
void Deliver() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange); }

class LanguageTest : public ::testing::Test {
protected:
    // The window is destroyed before the language is reset. The next test then starts in Russian
    // with no window left over from this one.
    void TearDown() override {
        window.reset();
        ApplyLanguage(kLanguageRussian);  // the translator is the application's, not the window's
    }
    // The settings object is created before the window, which is given a reference to it. Calling
    // open again replaces both, so the settings file is read afresh as it would be in a new run of
    // the program.
    void open() {
        settings = std::make_unique<TSettings>(files.path());
        window = std::make_unique<TfmMain>(*settings, WindowPages());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    // Navigation entries are buttons named lbiNavBar<id>. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void clickEntry(int id) {
        auto* entry = find<QPushButton>(QStringLiteral("lbiNavBar%1").arg(id));
        ASSERT_NE(entry, nullptr) << id;
        test::Click(entry);
    }
    // The object name of the page the main stacked widget shows now, for example "tiLang" or
    // "tiConnection".
    QString pageShown() const { return window->tcMain()->currentWidget()->objectName(); }
    // The file is read straight from disk, not through TSettings, so these checks see exactly what
    // was saved.
    json::Json fileContents() const {
        QFile file(QString::fromStdString(files.path()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return json::Parse(file.readAll().toStdString());
    }

    test::TempSettings files;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TfmMain> window;
};

TEST_F(LanguageTest, kazakhAndBackChangesOpenTextsAndRestoresTheRussianExactly) {
    files.Write(1);
    open();
    ASSERT_EQ(ActiveLanguage(), kLanguageRussian);
    clickEntry(10);  // builds the language page
    ASSERT_EQ(pageShown(), QStringLiteral("tiLang"));
    // Leaving the language page means the switch happens while another page is shown. The test
    // later checks that this page stays shown.
    clickEntry(1);
    test::Click(find(QStringLiteral("btnHelpAccessPin")));
    // An open dialog must be retranslated as well, so it is opened before the switch and checked
    // after it.
    ASSERT_TRUE(test::DialogOf(window.get()).visible);

    struct Case {
        const char* name;  // objectName, or "dialog" for the open dialog's title and text
        QString russian;
        QString kazakh;
    };
    // Each case names one text the user sees. Different widgets may share a text: "Подключение" is
    // both a navigation entry and a page title.
    const std::vector<Case> cases = {
        {"lbiNavBar1", QStringLiteral("Подключение"), QStringLiteral("Қосылу")},
        {"lbiNavBar9", QStringLiteral("Инструкция"), QStringLiteral("Нұсқаулық")},
        {"lbiNavBar10", QStringLiteral("Язык интерфейса"), QStringLiteral("Интерфейс тілі")},
        {"lbConnectionTitle", QStringLiteral("Подключение"), QStringLiteral("Қосылу")},
        {"btnCheckConnectionToTellary", QStringLiteral("Подключиться"), QStringLiteral("Қосылу")},
        {"dialog",
         QStringLiteral("Введите ПИН-код для подтверждения выполнения текущей операции. По "
                        "умолчанию 1234."),
         QStringLiteral("Ағымдағы операцияның орындалуын растау үшін ПИН-кодты енгізіңіз. "
                        "Әдепкі ПИН-код: 1234.")},
    };
    // For "dialog" this returns the open dialog's text. Otherwise it returns the text of the label
    // or button with that name. A missing widget, or one of another type, records a failure and
    // gives an empty string.
    const auto textOf = [&](const char* name) {
        if (QLatin1String(name) == QLatin1String("dialog"))
            return test::DialogOf(window.get()).text;
        QWidget* widget = find(QString::fromUtf8(name));
        if (const auto* label = qobject_cast<QLabel*>(widget)) return label->text();
        if (const auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
        ADD_FAILURE() << "no text widget " << name;
        return QString();
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(c.name), c.russian) << c.name;
    // This snapshot of every text in Russian is compared after the round trip through Kazakh.
    const QMap<QString, QString> russian = TextsOf(window.get());

    // The radio buttons stay reachable to the user only behind the dialog; a click through
    // code is what the page's button does.
    find<QRadioButton>(QStringLiteral("rbLangKazakh"))->click();
    // Without delivering the posted LanguageChange events, the widgets would still show the
    // Russian texts when the cases are read.
    Deliver();
    EXPECT_EQ(ActiveLanguage(), kLanguageKazakh);
    for (const Case& c : cases) EXPECT_EQ(textOf(c.name), c.kazakh) << c.name;
    EXPECT_TRUE(test::DialogOf(window.get()).visible) << "the dialog stays open";
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("rbLangKazakh"))->isChecked());
    // The language change does not move the window to another page: the connection page opened
    // before the switch is still current.
    EXPECT_EQ(pageShown(), QStringLiteral("tiConnection"));
    find<QRadioButton>(QStringLiteral("rbLangRussian"))->click();
    Deliver();
    EXPECT_EQ(ActiveLanguage(), kLanguageRussian);
    for (const Case& c : cases) EXPECT_EQ(textOf(c.name), c.russian) << c.name;
    // Every Russian text must come back under the same key. The size check then shows that no key
    // was added during the round trip.
    const QMap<QString, QString> again = TextsOf(window.get());
    for (auto it = russian.cbegin(); it != russian.cend(); ++it)
        EXPECT_EQ(again.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(again.size(), russian.size());
}

TEST_F(LanguageTest, theChoiceSurvivesARestart) {
    files.Write(1);
    open();
    clickEntry(10);
    // The choice is saved when the radio button is clicked, so the file holds "kk" before the
    // window is ever closed.
    test::Click(find(QStringLiteral("rbLangKazakh")));
    ASSERT_EQ(ActiveLanguage(), kLanguageKazakh);
    EXPECT_EQ(files.ReadBack().Language, "kk");

    // A new run: the program starts in Russian and reads the file.
    window.reset();
    // A new process starts with the Russian translator, so this is reset before reopening. Kazakh
    // can then come only from the file.
    ApplyLanguage(kLanguageRussian);
    open();
    EXPECT_EQ(ActiveLanguage(), kLanguageKazakh);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("lbiNavBar10"))->text(),
              QStringLiteral("Интерфейс тілі"));
    clickEntry(10);
    // The language page shows the language that was loaded from the file, not the program's
    // Russian default.
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("rbLangKazakh"))->isChecked());
    EXPECT_FALSE(find<QRadioButton>(QStringLiteral("rbLangRussian"))->isChecked());

    // Switching back writes "ru". The reopen below checks that the program also starts in Russian
    // again.
    test::Click(find(QStringLiteral("rbLangRussian")));
    window.reset();
    open();
    EXPECT_EQ(ActiveLanguage(), kLanguageRussian);
    EXPECT_EQ(files.ReadBack().Language, "ru");
}

// Run twice by CTest: with a Russian and with a Kazakh system locale.
TEST_F(LanguageTest, SettingsWithoutLanguageOpenInTheLocalesLanguageAndKeepTheRest) {
    // A settings file written before the language member existed: it has no "Language" key at all.
    const std::string older = R"({
    "host": "core.shop.kz",
    "port": 8443,
    "HTTPScheme": "https://",
    "DefaultTicketFieldsValue": {"KKMId": 7, "OperationType": 2, "TaxationType": 100,
                                 "SectionCode": "3"},
    "PrinterName": "Kitchen",
    "AuthorizationToken": "tok-123",
    "TrustedCertificate": "/etc/shop/core.pem"
})";
    {
        QFile file(QString::fromStdString(files.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older.data(), static_cast<qint64>(older.size()));
    }
    // The expected language follows LANG, which is the variable the two CTest runs set
    // differently.
    const bool kazakhLocale = qEnvironmentVariable("LANG").startsWith(QLatin1String("kk"));
    open();
    EXPECT_EQ(ActiveLanguage(), kazakhLocale ? kLanguageKazakh : kLanguageRussian);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("lbiNavBar1"))->text(),
              kazakhLocale ? QStringLiteral("Қосылу") : QStringLiteral("Подключение"));
    // Both sides are parsed before comparing, so only the file's content matters, not its spacing.
    EXPECT_EQ(fileContents(), json::Parse(older)) << "opening alone writes nothing";

    // Choosing writes the language after the certificate and keeps every other member.
    clickEntry(10);
    // Clicking the language other than the locale's makes the choice differ from the start-up
    // language, so it must be written.
    test::Click(
        find(kazakhLocale ? QStringLiteral("rbLangRussian") : QStringLiteral("rbLangKazakh")));
    json::Json expected = json::Parse(older);
    expected["Language"] = kazakhLocale ? "ru" : "kk";
    const json::Json written = fileContents();
    EXPECT_EQ(written, expected);
    // Member names are collected in the order they are stored in the written file.
    std::vector<std::string> order;
    for (const auto& member : written.items()) order.push_back(member.key());
    // At least two members are needed before order.size() - 2 can be used as an index.
    ASSERT_GE(order.size(), 2U);
    EXPECT_EQ(order[order.size() - 2], "TrustedCertificate");
    EXPECT_EQ(order.back(), "Language");
}

TEST(LanguageOfLocale, onlyKazakhLocalesChooseKazakh) {
    // Only locales whose language is Kazakh give "kk". Russian in Kazakhstan, English and the C
    // locale all give "ru".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"kk_KZ", "kk"}, {"kk", "kk"},    {"ru_KZ", "ru"},
        {"ru_RU", "ru"}, {"en_US", "ru"}, {"C", "ru"},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(LanguageOfLocale(QLocale(QString::fromUtf8(name))), language) << name;
}

}  // namespace
}  // namespace tellary
