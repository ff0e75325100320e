/*
 * A dialog that shows one document bitmap stretched to the scroll area's width and prints it on a
 * system printer the user picks. Each show and resize recomputes the label's height from the
 * bitmap's proportions, and the first show fills the printer list and reselects the printer
 * remembered in the settings. PrintDocument hands a set-up printer to PaintDocument, which slices
 * the bitmap into page-high runs of whole rows. The printer is remembered only when painting
 * succeeded.
 */
#include "documents/viewer/document_image.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/settings.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

// Documents are painted at 150 dots per inch; printed, a pixel keeps that physical size.
constexpr double kDocumentDpi = 150.0;
// This resolution is only requested. PaintDocument scales by whatever resolution the printer
// reports, so at 1200 a document pixel covers 1200 / 150 = 8 device pixels.
constexpr int kPrintDpi = 1200;

}  // namespace

TfmDocumentImage::TfmDocumentImage(TSettings& settings, QWidget* parent)
    : QDialog(parent), FSettings(settings) {
    setObjectName(QStringLiteral("fmDocumentImage"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(360, 600);
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FVertScrollBox1 = new QScrollArea(this);
    FVertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    FVertScrollBox1->setFrameShape(QFrame::NoFrame);
    FVertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area does not resize the label: VertScrollBox1Resize sets its size, and
    // setScaledContents stretches the pixmap to fit it.
    FVertScrollBox1->setWidgetResizable(false);
    FImage = new QLabel;
    FImage->setObjectName(QStringLiteral("Image"));
    FImage->setScaledContents(true);
    FVertScrollBox1->setWidget(FImage);
    layout->addWidget(FVertScrollBox1, 1);

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(24, 24, 24, 24);
    bottom->setSpacing(12);
    FcbPrinterId = new QComboBox(this);
    FcbPrinterId->setObjectName(QStringLiteral("cbPrinterId"));
    FcbPrinterId->setFixedHeight(32);
    bottom->addWidget(FcbPrinterId);
    FbtnPrintDocument = new QPushButton(this);
    FbtnPrintDocument->setObjectName(QStringLiteral("btnPrintDocument"));
    FbtnPrintDocument->setFixedHeight(40);
    FbtnPrintDocument->setEnabled(false);
    SetStyleName(FbtnPrintDocument, QStringLiteral("ButtonstylePrimary"));
    bottom->addWidget(FbtnPrintDocument);
    layout->addLayout(bottom);

    connect(FcbPrinterId, &QComboBox::currentIndexChanged, this,
            &TfmDocumentImage::cbPrinterIdChange);
    connect(FbtnPrintDocument, &QPushButton::clicked, this, &TfmDocumentImage::PrintDocument);
    retranslate();
}

bool TfmDocumentImage::LoadDocument(const QString& path) {
    QImage image;
    if (path.isEmpty() || !image.load(path) || image.isNull()) return false;
    FDocument = std::move(image);
    FImage->setPixmap(QPixmap::fromImage(FDocument));
    VertScrollBox1Resize();
    return true;
}

void TfmDocumentImage::VertScrollBox1Resize() {
    const int width = std::max(1, FVertScrollBox1->viewport()->width() - 1);
    int height = FImage->height();
    // Height follows the bitmap's proportions: a 576 by 1200 bitmap in a 339-pixel-wide label gets
    // 1200 / 576 × 339 = 706 rows, truncated; without a document the label keeps its height.
    if (!FDocument.isNull() && FDocument.width() > 0)
        height =
            static_cast<int>(static_cast<double>(FDocument.height()) / FDocument.width() * width);
    FImage->resize(width, std::max(1, height));
}

void TfmDocumentImage::showEvent(QShowEvent* event) {
    // The printer list is filled only once, so showing the dialog again keeps the user's choice.
    if (!FPrintersLoaded) FormShow();
    QDialog::showEvent(event);
    VertScrollBox1Resize();
}

void TfmDocumentImage::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    VertScrollBox1Resize();
}

void TfmDocumentImage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

void TfmDocumentImage::retranslate() {
    FcbPrinterId->setPlaceholderText(tr("Выберите принтер чеков"));
    FbtnPrintDocument->setText(tr("Распечатать"));
}

void TfmDocumentImage::FormShow() {
    FPrintersLoaded = true;
    FcbPrinterId->clear();
    FcbPrinterId->addItems(QPrinterInfo::availablePrinterNames());
    const QString remembered = QString::fromStdString(FSettings.PrinterName);
    // An empty remembered name, or one no longer among the printers (findText gives -1), leaves
    // nothing selected and printing disabled.
    FcbPrinterId->setCurrentIndex(remembered.isEmpty() ? -1 : FcbPrinterId->findText(remembered));
    // Called directly because the index may already be -1 after clear, and setting it to -1 again
    // emits no change signal.
    cbPrinterIdChange();
}

void TfmDocumentImage::cbPrinterIdChange() {
    FbtnPrintDocument->setEnabled(FcbPrinterId->currentIndex() >= 0);
}

bool TfmDocumentImage::PaintDocument(const QImage& document, QPrinter& printer) {
    if (document.isNull()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double natural = printer.resolution() / kDocumentDpi;  // device pixels per pixel
    // The natural size is used unless it is wider than the page. A 576-pixel bitmap at 8 device
    // pixels per pixel needs 4608, so on a 3400-wide page the scale drops to 3400 / 576 ≈ 5.9.
    const double scale = std::min(natural, static_cast<double>(page.width()) / document.width());
    // Whole bitmap rows per page, so that no row is cut in two, lost or printed twice.
    const int rowsPerPage = std::max(1, static_cast<int>(page.height() / scale));
    bool ok = true;
    // With scale 8 and a page 12000 device pixels high, 1500 rows fit a page, so a 3200-row bitmap
    // prints as 1500, 1500 and 200 rows; a failed newPage ends the loop.
    for (int top = 0; top < document.height() && ok; top += rowsPerPage) {
        if (top > 0) ok = printer.newPage();
        const int rows = std::min(rowsPerPage, document.height() - top);
        const QRectF target(0, 0, document.width() * scale, rows * scale);
        painter.drawImage(target, document, QRectF(0, top, document.width(), rows));
    }
    // end runs even after a failed page so the painter is closed; either failure makes the result
    // false.
    return painter.end() && ok;
}

bool TfmDocumentImage::PrintDocument() {
    const QString name = FcbPrinterId->currentText();
    if (FcbPrinterId->currentIndex() < 0 || name.isEmpty()) return false;
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setResolution(kPrintDpi);
    printer.setDocName(windowTitle().isEmpty() ? QStringLiteral("Tellary") : windowTitle());
    if (!PaintDocument(FDocument, printer)) return false;
    FSettings.PrinterName = printer.printerName().toStdString();
    FSettings.SaveSettings();
    return true;
}

bool ShowDocumentImage(QWidget* owner, TSettings& settings, const QString& caption,
                       const QString& path, std::function<void()> onClosed) {
    auto* viewer = new TfmDocumentImage(settings, owner);
    if (!viewer->LoadDocument(path)) {
        // Deleted by hand because WA_DeleteOnClose is set only after a successful load.
        delete viewer;
        return false;
    }
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(caption);
    QObject::connect(viewer, &QDialog::finished, viewer, [onClosed](int) {
        if (onClosed) onClosed();
    });
    // open shows the dialog window-modal and returns at once; onClosed runs later, from finished.
    viewer->open();
    return true;
}

}  // namespace tellary
