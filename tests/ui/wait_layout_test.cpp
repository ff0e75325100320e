// The wait overlay: not counted, fades out without blocking, dismissed by a backdrop click.

#include "ui/wait_layout.h"

#include <gtest/gtest.h>

#include <QPropertyAnimation>
#include <QTest>
#include <QWidget>

#include "ui/layer_parts.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

class WaitLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        overlay = new TWaitLayout(&window);
    }
    bool hidden() const { return !overlay->IsVisible() && !overlay->isVisible(); }

    QWidget window;
    TWaitLayout* overlay = nullptr;
};

TEST_F(WaitLayoutTest, coversTheWindowAndSpinsWhileShown) {
    overlay->Show();
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_EQ(overlay->geometry(), window.rect());
    auto* spinner = overlay->findChild<TBusyIndicator*>(QStringLiteral("WaitLayoutIndicator"));
    EXPECT_TRUE(spinner->isSpinning());
    window.resize(1000, 700);
    QTest::qWait(0);
    EXPECT_EQ(overlay->geometry(), window.rect());
}

TEST_F(WaitLayoutTest, showTwiceThenOneHideHidesIt) {
    overlay->Show();
    overlay->Show();
    bool after = false;
    overlay->Hide([&] { after = true; });
    EXPECT_TRUE(overlay->IsVisible()) << "still fading out; Hide returns at once";
    ASSERT_TRUE(test::WaitUntil([&] { return hidden(); }, 2000));
    EXPECT_TRUE(after);
    auto* spinner = overlay->findChild<TBusyIndicator*>(QStringLiteral("WaitLayoutIndicator"));
    EXPECT_FALSE(spinner->isSpinning());
}

TEST_F(WaitLayoutTest, backdropClickHidesIt) {
    overlay->Show();
    QTest::mouseClick(overlay->findChild<QWidget*>(QStringLiteral("WaitLayoutRect")),
                      Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(test::WaitUntil([&] { return hidden(); }, 2000));
}

TEST_F(WaitLayoutTest, showDuringFadeOutKeepsItVisible) {
    overlay->Show();
    overlay->Hide();
    overlay->Show();
    // Once the fade has run to its end, whatever it was going to do has been done.
    auto* fade = overlay->findChild<QPropertyAnimation*>(QStringLiteral("WaitLayoutRectAnimation"));
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(test::WaitUntil([&] { return fade->state() == QAbstractAnimation::Stopped; }));
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_TRUE(overlay->isVisible());
}

TEST_F(WaitLayoutTest, hideWhenHiddenStillCallsBack) {
    bool after = false;
    overlay->Hide([&] { after = true; });
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace tellary
