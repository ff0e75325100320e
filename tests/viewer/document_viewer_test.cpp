// The viewer window: the printer prompt, the image that follows the scroll box's width with the
// bitmap's proportions, and the one way of opening a document that refuses an unreadable file.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "core/settings.h"
#include "ui/dialog_layout.h"
#include "ui/ui_test_support.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

class DocumentViewerTest : public ::testing::Test {
protected:
    QString Bitmap(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path =
            files.dir.filePath(QStringLiteral("doc-%1x%2.png").arg(width).arg(height));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    template <typename T>
    static T* Find(const QWidget* parent, const char* name) {
        return parent->findChild<T*>(QString::fromUtf8(name));
    }

    test::TempSettings files;
    TSettings settings{files.path()};
};

TEST_F(DocumentViewerTest, withoutItsPrinterThePromptShowsAndPrintingIsOff) {
    // Nothing is installed here: an empty name and a printer that is gone look the same.
    for (const char* remembered : {"", "Kitchen receipts"}) {
        SCOPED_TRACE(remembered);
        settings.PrinterName = remembered;
        TfmDocumentImage viewer(settings);
        ASSERT_TRUE(viewer.LoadDocument(Bitmap(40, 80)));
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        auto* printers = Find<QComboBox>(&viewer, "cbPrinterId");
        auto* print = Find<QPushButton>(&viewer, "btnPrintDocument");
        EXPECT_EQ(printers->currentIndex(), -1);
        EXPECT_EQ(printers->placeholderText(), QStringLiteral("Выберите принтер чеков"));
        EXPECT_EQ(print->text(), QStringLiteral("Распечатать"));
        EXPECT_FALSE(print->isEnabled());
        EXPECT_FALSE(viewer.PrintDocument());
        EXPECT_EQ(settings.PrinterName, remembered) << "nothing printed, nothing remembered";
    }
}

TEST_F(DocumentViewerTest, imageTakesTheScrollBoxWidthWithTheBitmapsProportions) {
    struct Case {
        int width, height;
        QSize shown;
    };
    // The scroll box is the whole 360-pixel client width; its scroll bar floats over the image.
    const Case cases[] = {
        {300, 600, {359, 718}},    // twice as tall as wide
        {563, 4000, {359, 2550}},  // a long report, scrolled
        {600, 300, {359, 179}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TfmDocumentImage viewer(settings);
        ASSERT_TRUE(viewer.LoadDocument(Bitmap(c.width, c.height)));
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        EXPECT_EQ(viewer.size(), QSize(360, 600));
        auto* box = Find<QScrollArea>(&viewer, "VertScrollBox1");
        EXPECT_EQ(box->viewport()->width(), 360);
        EXPECT_EQ(Find<QLabel>(&viewer, "Image")->size(), c.shown);
        EXPECT_EQ(Find<QWidget>(&viewer, "VertScrollBox1Bar")->isVisible(),
                  c.shown.height() > box->viewport()->height());
    }
}

TEST_F(DocumentViewerTest, showDocumentImageOpensAModalViewerAndFreesItOnClose) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    int closed = 0;
    ASSERT_TRUE(ShowDocumentImage(&owner, settings, QStringLiteral("Чек"), Bitmap(100, 300),
                                  [&closed] { ++closed; }));
    QPointer<TfmDocumentImage> viewer = owner.findChild<TfmDocumentImage*>();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Чек"));
    EXPECT_EQ(viewer->document().size(), QSize(100, 300));
    viewer->close();
    EXPECT_TRUE(test::WaitUntil([&] { return viewer.isNull(); }));
    EXPECT_EQ(closed, 1);
}

TEST_F(DocumentViewerTest, anUnreadableDocumentShowsAnErrorAndOpensNothing) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QFile notAnImage(files.dir.filePath(QStringLiteral("20240517210005.bmp")));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("BM not really");
    notAnImage.close();
    for (const QString& path :
         {QString(), files.dir.filePath(QStringLiteral("missing.bmp")), notAnImage.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        bool closed = false;
        EXPECT_FALSE(ShowDocumentImage(&owner, settings, QStringLiteral("Чек"), path,
                                       [&closed] { closed = true; }));
        EXPECT_EQ(owner.findChild<TfmDocumentImage*>(), nullptr);
        EXPECT_FALSE(closed);
        const test::ShownDialog dialog = test::DialogOf(&owner);
        EXPECT_TRUE(dialog.visible);
        EXPECT_EQ(dialog.title, QStringLiteral("Ошибка"));
        EXPECT_FALSE(dialog.text.isEmpty());
        test::PressDialogButton(&owner, 0);
    }
}

}  // namespace
}  // namespace tellary
