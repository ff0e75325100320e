// End to end against the simulated core: sign in with the demo administrator's PIN and read the
// core's version on the About page.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core_sim_fixture.h"
#include "ui/main_window.h"
#include "ui/nav_bar.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

using test::CoreSimTest;

TEST_F(CoreSimTest, demoAdministratorSignsInAndSeesTheCoreVersion) {
    OpenWindow();
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    EXPECT_NE(window->signedInOperator().id, 0);
    EXPECT_NE(window->navBar()->upper()->item(TNavEntryId::CashBoxes), nullptr)
        << "the administrator sees the cash boxes";

    test::Click(window->findChild<QPushButton*>(QStringLiteral("lbiNavBar8")));
    ASSERT_TRUE(WaitCalls(1));
    const QString version = window->findChild<QLabel*>(QStringLiteral("lbTellaryVer"))->text();
    EXPECT_FALSE(test::DialogOf(window.get()).visible)
        << test::DialogOf(window.get()).text.toStdString();
    EXPECT_NE(version, QStringLiteral("Отсутствует подключение"));
    EXPECT_FALSE(version.isEmpty());
}

}  // namespace
}  // namespace tellary
