// The in-window dialog layer: preset button sets, the index the callback receives, dismissal
// beside the dialog, replacement of a visible dialog and the box's geometry.

#include "ui/dialog_layout.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <optional>

#include "ui_test_support.h"

namespace tellary {
namespace {

using test::DialogOf;
using test::PressDialogButton;

class DialogLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 900 by 700 leaves room for the 320 px wide panel and for the ten-line box, whose height
        // is later checked against this window's height.
        window.resize(900, 700);
        window.show();
        // The geometry tests read sizes after layout, so the window must be exposed before any
        // dialog is shown on it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The dialog box, found by its object name; it is null until the first dialog creates the
    // layer.
    QWidget* panel() { return window.findChild<QWidget*>(QStringLiteral("DialogLayoutPanel")); }
    void clickBackdrop() {
        auto* backdrop = window.findChild<QWidget*>(QStringLiteral("DialogLayoutBackgroundRect"));
        // The click lands at (5, 5) in the backdrop's own coordinates, a corner of the backdrop
        // rather than a point on the panel.
        QTest::mouseClick(backdrop, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    QWidget window;
};

// One preset kind with the captions and the styleName values it must show, index by index from
// left to right.
struct KindCase {
    TDialogKind kind;
    QStringList captions;
    QStringList styles;
};

TEST_F(DialogLayoutTest, eachKindShowsItsButtonSetLeftToRight) {
    const QString sec = QStringLiteral("ButtonstyleSecondary");
    const QString des = QStringLiteral("ButtonstyleDestructive");
    const std::vector<KindCase> cases = {
        {TDialogKind::dkOk, {QStringLiteral("ОК")}, {sec}},
        {TDialogKind::dkOkCancel, {QStringLiteral("ОК"), QStringLiteral("Отмена")}, {sec, sec}},
        {TDialogKind::dkCancelDelete,
         {QStringLiteral("Отмена"), QStringLiteral("Удалить")},
         {sec, des}},
        {TDialogKind::dkCancelClear,
         {QStringLiteral("Отмена"), QStringLiteral("Очистить")},
         {sec, des}},
        {TDialogKind::dkCancelClose,
         {QStringLiteral("Отмена"), QStringLiteral("Закрыть")},
         {sec, des}},
    };
    for (const KindCase& c : cases) {
        // The kinds have no printable names, so the trace shows the enum's integer value.
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Each pass shows a new dialog over the previous one without pressing anything; only the
        // buttons shown are checked.
        ShowMessageDialog(&window, QStringLiteral("T"), QStringLiteral("x"), nullptr, c.kind);
        const auto shown = DialogOf(&window);
        ASSERT_TRUE(shown.visible);
        EXPECT_EQ(shown.captions, c.captions);
        const auto buttons = TDialogLayout::Find(&window)->buttons();
        // Neighbouring x positions must grow, so the order of the captions is also the on-screen
        // order from left to right.
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons.at(i)->property("styleName").toString(), c.styles.at(i));
            if (i > 0) {
                EXPECT_LT(buttons.at(i - 1)->x(), buttons.at(i)->x());
            }
        }
    }
    // "ОК" is written in Cyrillic letters, not the Latin "OK".
    ShowMessageDialog(&window, QStringLiteral("T"), QStringLiteral("x"), nullptr,
                      TDialogKind::dkOk);
    // The expected caption is built from code points, so a Latin look-alike typed in the source
    // cannot pass.
    EXPECT_EQ(DialogOf(&window).captions.first(), QString::fromUtf8("\u041e\u041a"));
}

TEST_F(DialogLayoutTest, callbackReceivesTheIndexOfThePressedButton) {
    // With dkCancelDelete, index 0 is "Отмена" and index 1 is "Удалить"; each press must report
    // exactly its own index.
    for (int pressed : {0, 1}) {
        // An optional tells "never called" apart from a call with index 0.
        std::optional<int> got;
        ShowMessageDialog(
            &window, QStringLiteral("Удалить кассу"), QStringLiteral("?"),
            [&](int index) { got = index; }, TDialogKind::dkCancelDelete);
        PressDialogButton(&window, pressed);
        EXPECT_EQ(got, pressed);
        EXPECT_FALSE(DialogOf(&window).visible) << "a button closes the dialog";
    }
}

TEST_F(DialogLayoutTest, clickBesideTheDialogClosesItWithoutCallback) {
    bool called = false;
    ShowMessageDialog(
        &window, QStringLiteral("T"), QStringLiteral("x"), [&](int) { called = true; },
        TDialogKind::dkCancelDelete);
    // A click on the backdrop hides the dialog, and the callback must not run with any index.
    clickBackdrop();
    EXPECT_FALSE(DialogOf(&window).visible);
    EXPECT_FALSE(called);
}

TEST_F(DialogLayoutTest, kindValueTwoShowsNothing) {
    bool called = false;
    // A raw value cast to TDialogKind outside the presets above; the layer shows no dialog and
    // never calls back.
    ShowMessageDialog(
        &window, QStringLiteral("T"), QStringLiteral("x"), [&](int) { called = true; },
        static_cast<TDialogKind>(2));
    EXPECT_FALSE(DialogOf(&window).visible);
    EXPECT_FALSE(called);
}

TEST_F(DialogLayoutTest, noCaptionsAndNoStylesGiveOneLatinOkButton) {
    // Empty captions and empty styles fall back to a single Latin "OK" with the secondary style,
    // unlike the Cyrillic caption of the dkOk preset.
    ShowDialog(&window, QStringLiteral("T"), QStringLiteral("x"), nullptr, {}, {});
    const auto shown = DialogOf(&window);
    ASSERT_EQ(shown.captions, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(TDialogLayout::Find(&window)->buttons().first()->property("styleName").toString(),
              QStringLiteral("ButtonstyleSecondary"));
}

TEST_F(DialogLayoutTest, newDialogReplacesVisibleOneAndDropsItsCallback) {
    int first = 0, second = 0;
    ShowMessageDialog(
        &window, QStringLiteral("Первый"), QStringLiteral("a"), [&](int) { ++first; },
        TDialogKind::dkOkCancel);
    ShowMessageDialog(
        &window, QStringLiteral("Второй"), QStringLiteral("b"), [&](int) { ++second; },
        TDialogKind::dkOk);
    // The second call reuses the window's layer instead of stacking another one, so exactly one
    // layer exists.
    EXPECT_EQ(window.findChildren<TDialogLayout*>().size(), 1) << "one layer per window";
    const auto shown = DialogOf(&window);
    EXPECT_EQ(shown.title, QStringLiteral("Второй"));
    EXPECT_EQ(shown.captions.size(), 1);
    // Only the second callback runs: the first dialog's callback was dropped when its dialog was
    // replaced, not called.
    PressDialogButton(&window, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// A confirmation whose callback shows the next dialog (the usual "delete, then report").
TEST_F(DialogLayoutTest, callbackMayOpenTheNextDialog) {
    ShowMessageDialog(
        &window, QStringLiteral("Удалить?"), QStringLiteral("x"),
        [&](int) { ShowInfoDialog(&window, QStringLiteral("Готово"), QStringLiteral("y")); },
        TDialogKind::dkCancelDelete);
    // Index 1 ("Удалить") runs the callback, which shows the info dialog while the first dialog's
    // buttons are still being replaced.
    PressDialogButton(&window, 1);
    // The replaced buttons are deleted on the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Read after the flush, so the state matches what a running event loop would leave.
    const auto shown = DialogOf(&window);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.title, QStringLiteral("Готово"));
}

TEST_F(DialogLayoutTest, singleButtonSitsRightAnd144Wide) {
    ShowInfoDialog(&window, QStringLiteral("ПИН-код"), QStringLiteral("Текст"));
    // A zero wait lets pending layout events run before the geometry is read.
    QTest::qWait(0);
    QPushButton* button = TDialogLayout::Find(&window)->buttons().first();
    EXPECT_EQ(button->width(), 144);
    // The button's origin is mapped into the panel's coordinates so its edges compare with the
    // panel width; QRect::right() is left + width - 1, so a 320 px panel with a 20 px margin
    // expects 299.
    const QRect inPanel(button->mapTo(panel(), QPoint(0, 0)), button->size());
    // At the row's right margin (the panel's 1 px border may shift it by one).
    EXPECT_NEAR(inPanel.right(), panel()->width() - 20 - 1, 2);
    // With a 320 px panel the left edge must be past 140, which places the single button in the
    // right half.
    EXPECT_GT(inPanel.left(), panel()->width() / 2 - 20);
}

TEST_F(DialogLayoutTest, boxGrowsWithTheTextAndKeepsItsWidth) {
    ShowInfoDialog(&window, QStringLiteral("Заголовок"), QStringLiteral("одна строка"));
    // The one-line height is the baseline for the ten-line text below.
    const int oneLine = panel()->height();
    QStringList lines;
    // Ten lines "Строка 1" to "Строка 10", joined with newlines: nine lines more than the
    // baseline.
    for (int i = 1; i <= 10; ++i) lines << QStringLiteral("Строка %1").arg(i);
    ShowInfoDialog(&window, QStringLiteral("Заголовок"), lines.join(QLatin1Char('\n')));
    QTest::qWait(0);
    const auto* text = window.findChild<QLabel*>(QStringLiteral("DialogLayoutLabelText"));
    EXPECT_EQ(panel()->width(), 320);
    // Nine more line spacings with 2 px of slack for rounding; the width stays fixed at 320 and
    // the height stays within the 700 px window.
    EXPECT_GE(panel()->height(), oneLine + 9 * text->fontMetrics().lineSpacing() - 2);
    EXPECT_LE(panel()->height(), window.height());
}

// Every line of a wrapped text must fit in the box: measured at the width the label really
// gets, not at the nominal one.
TEST_F(DialogLayoutTest, wrappedTextIsNotClipped) {
    ShowInfoDialog(&window, QStringLiteral("ПИН-код"),
                   QStringLiteral("Введите ПИН-код для подтверждения выполнения текущей "
                                  "операции. По умолчанию 1234."));
    QTest::qWait(0);
    const auto* text = window.findChild<QLabel*>(QStringLiteral("DialogLayoutLabelText"));
    // The label's contents rectangle is the width it really gets after margins and borders.
    const QRect box = text->contentsRect();
    // A height of 10000 leaves the bound open, so word wrapping alone decides how tall the text
    // needs to be.
    const QRect needed = text->fontMetrics().boundingRect(
        QRect(0, 0, box.width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, text->text());
    EXPECT_GE(box.height(), needed.height());
}

// With arguments, %s and %d take them in order and %% becomes %; an argument with no place left is
// dropped, as in the third case.
TEST(DialogTextTest, argumentsFormatTheTextAndWithoutThemItStaysAsIs) {
    struct Case {
        const char* text;
        QStringList args;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"Ошибка: %s", {QStringLiteral("нет связи")}, "Ошибка: нет связи"},
        {"%d из %d, 100%%", {QStringLiteral("1"), QStringLiteral("2")}, "1 из 2, 100%"},
        {"нет аргумента: %s", {QStringLiteral("a"), QStringLiteral("b")}, "нет аргумента: a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDialogText(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.shown));
}

TEST_F(DialogLayoutTest, textWithPercentIsShownUnchangedWithoutArguments) {
    // No arguments are given, so %s, %d and even %% must reach the screen unchanged, unlike the
    // second formatting case.
    ShowMessageDialog(&window, QStringLiteral("Ошибка"), QStringLiteral("Скидка 100%s %d %%"),
                      nullptr, TDialogKind::dkOk);
    EXPECT_EQ(DialogOf(&window).text, QStringLiteral("Скидка 100%s %d %%"));
}

TEST_F(DialogLayoutTest, textIsNeverReadAsMarkup) {
    ShowInfoDialog(&window, QStringLiteral("<b>t</b>"), QStringLiteral("<i>x</i>"));
    const auto* text = window.findChild<QLabel*>(QStringLiteral("DialogLayoutLabelText"));
    // The title and text carry tags; a plain-text label shows them literally.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace tellary
