// GoogleTest with a QApplication on the offscreen platform and the program's style book, so
// the widgets under test measure and lay out as they do in the program.

#include <gtest/gtest.h>

#include <QApplication>

#include "support/gtest_run.h"
#include "ui/style_book.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tellary::ApplyStyleBook(app);
    ::testing::InitGoogleTest(&argc, argv);
    return tellary::test::RunAllTests();
}
