// The viewer window: the printer prompt, the image that follows the scroll box's width with the
// bitmap's proportions, the paper that draws a document again, and the one way of opening a
// document that refuses an unreadable file.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "core/settings.h"
#include "tests/documents/document_sources.h"
#include "ui/dialog_layout.h"
#include "ui/ui_test_support.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

// Each test gets its own temporary settings store. The viewer reads and writes `settings`, so the
// tests can check what it remembered.
class DocumentViewerTest : public ::testing::Test {
protected:
    // Writes a white bitmap of the given size to the temporary directory and returns its path. The
    // name carries the size, so different sizes in one test go to different files. A failed save
    // is reported, but the path is still returned.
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

    // files must be declared before settings, which is built from files.path(): members are
    // initialised in declaration order.
    test::TempSettings files;
    TSettings settings{files.path()};
};

// Both a blank name and a name that matches no installed printer must leave the viewer with no
// printer, a disabled print button and nothing stored.
TEST_F(DocumentViewerTest, withoutItsPrinterThePromptShowsAndPrintingIsOff) {
    // Nothing is installed here: an empty name and a printer that is gone look the same.
    for (const char* remembered : {"", "Kitchen receipts"}) {
        SCOPED_TRACE(remembered);
        settings.PrinterName = remembered;
        TfmDocumentImage viewer(settings);
        // A document is loaded, so the print refusal can only come from the missing printer.
        ASSERT_TRUE(viewer.LoadDocument(Bitmap(40, 80)));
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        auto* printers = Find<QComboBox>(&viewer, "cbPrinterId");
        auto* print = Find<QPushButton>(&viewer, "btnPrintDocument");
        // An index of -1 means no entry is chosen, which is what lets the placeholder show.
        EXPECT_EQ(printers->currentIndex(), -1);
        EXPECT_EQ(printers->placeholderText(), QStringLiteral("Выберите принтер чеков"));
        EXPECT_EQ(print->text(), QStringLiteral("Распечатать"));
        EXPECT_FALSE(print->isEnabled());
        // Calling PrintDocument directly checks that the refusal does not rest on the disabled
        // button alone.
        EXPECT_FALSE(viewer.PrintDocument());
        EXPECT_EQ(settings.PrinterName, remembered) << "nothing printed, nothing remembered";
    }
}

// The label is 359 pixels wide, and its height is the bitmap height scaled by 359/width with the
// fraction dropped: 4000 × 359 / 563 = 2550.6 gives 2550, and 300 × 359 / 600 = 179.5 gives 179.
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
        // The window has the same size whatever the size of the bitmap.
        EXPECT_EQ(viewer.size(), QSize(360, 600));
        auto* box = Find<QScrollArea>(&viewer, "VertScrollBox1");
        EXPECT_EQ(box->viewport()->width(), 360);
        EXPECT_EQ(Find<QLabel>(&viewer, "Image")->size(), c.shown);
        // The floating bar shows exactly when the scaled image is taller than the viewport.
        EXPECT_EQ(Find<QWidget>(&viewer, "VertScrollBox1Bar")->isVisible(),
                  c.shown.height() > box->viewport()->height());
    }
}

// Without a printer the paper can still be chosen: a document drawn from its reply is drawn
// again for it on a worker and shown, going back shows the first drawing again, and nothing is
// remembered for no printer. A bitmap from a file has nothing to be drawn from and stays.
TEST_F(DocumentViewerTest, thePaperDrawsADocumentAgainFromItsReply) {
    // Renders a receipt fixture from its reply into the temporary directory; its image is the
    // first drawing the viewer shows.
    const documents::TRenderedDocument rendered = documents::RenderDocumentFile(
        test::FixtureSource(documents::TDocumentKind::Receipt, "trade_operation_reply.json"),
        files.dir.path().toStdString());
    ASSERT_FALSE(rendered.image.isNull());
    TfmDocumentImage viewer(settings);
    // SetDocument keeps what the document was rendered from, which is what allows a redraw when
    // the paper changes; a LoadDocument viewer cannot redraw.
    ASSERT_TRUE(viewer.SetDocument(rendered));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    auto* paper = Find<QComboBox>(&viewer, "cbPaperWidth");
    ASSERT_NE(paper, nullptr);
    QStringList texts;
    for (int i = 0; i < paper->count(); ++i) texts << paper->itemText(i);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("58 мм"), QStringLiteral("80 мм"),
                                  QStringLiteral("A4")}));
    EXPECT_EQ(paper->currentText(), QStringLiteral("A4")) << "the paper it was drawn for";

    const struct {
        const char* choice;
        int width;
    } cases[] = {{"58 мм", 384}, {"80 мм", 576}, {"A4", rendered.image.width()}, {"58 мм", 384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        paper->setCurrentIndex(paper->findText(QString::fromUtf8(c.choice)));
        // The redraw runs on a worker thread; busy() stays true until it has finished, and the
        // wait allows up to 30 seconds.
        EXPECT_TRUE(test::WaitUntil([&] { return !viewer.busy(); }, 30000));
        EXPECT_EQ(viewer.document().width(), c.width);
        EXPECT_EQ(Find<QLabel>(&viewer, "Image")->width(), 359) << "shown across the viewer";
        // Each drawing comes with its own non-empty list of band tops, not only the first one.
        EXPECT_FALSE(viewer.bandTops().empty());
    }
    paper->setCurrentIndex(paper->findText(QStringLiteral("A4")));
    // Going back to A4 must not start a worker: the first drawing is reused as it is.
    EXPECT_FALSE(viewer.busy()) << "a paper drawn before is shown at once";
    EXPECT_EQ(viewer.document(), rendered.image);
    // No printer is chosen, so no paper choice is stored.
    EXPECT_TRUE(settings.PaperWidths.empty());

    TfmDocumentImage fromFile(settings);
    ASSERT_TRUE(fromFile.LoadDocument(Bitmap(563, 900)));
    auto* filePaper = Find<QComboBox>(&fromFile, "cbPaperWidth");
    // A file bitmap records the chosen paper but has nothing to redraw from, so no worker starts
    // and the size stays 563 × 900.
    filePaper->setCurrentIndex(filePaper->findText(QStringLiteral("58 мм")));
    EXPECT_FALSE(fromFile.busy());
    EXPECT_EQ(fromFile.paper(), documents::TPaper::Roll58);
    EXPECT_EQ(fromFile.document().size(), QSize(563, 900)) << "printed as it is, scaled";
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
