#include "viewer/document_image.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/settings.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/off_thread.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "viewer/document_pdf.h"
#include "viewer/document_printing.h"
#include "viewer/receipt_printer_texts.h"
#include "viewer/receipt_printing.h"

namespace tellary {
// The document scaled to the viewer's width, painted from the bitmap as it is, only where the
// window asks: a pixmap of a long receipt and a label's scaled copy of it would hold the
// window's thread for tens of milliseconds when the viewer opens.
class TDocumentPicture : public QLabel {
public:
    using QLabel::QLabel;

    void SetImage(const QImage& image) {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (image_.isNull() || width() <= 0 || height() <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const double sx = static_cast<double>(image_.width()) / width();
        const double sy = static_cast<double>(image_.height()) / height();
        const QRect target = event->rect();
        painter.drawImage(
            QRectF(target), image_,
            QRectF(target.x() * sx, target.y() * sy, target.width() * sx, target.height() * sy));
    }

private:
    QImage image_;
};

namespace {

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 600;
constexpr int kScrollBarWidth = 10;
constexpr int kPaperWidthWidth = 104;
// Marks the entries of the printer list that are receipt printers of the settings.
constexpr int kReceiptPrinterRole = Qt::UserRole + 1;

// The papers in the order the list offers them, with their names in the settings.
constexpr documents::TPaper kPapers[] = {documents::TPaper::Roll58, documents::TPaper::Roll80,
                                         documents::TPaper::Designed};

TText PaperText(documents::TPaper paper) {
    switch (paper) {
        case documents::TPaper::Roll58:
            return TText::translate("TfmDocumentImage", "58 мм");
        case documents::TPaper::Roll80:
            return TText::translate("TfmDocumentImage", "80 мм");
        case documents::TPaper::Designed:
            break;
    }
    return TText::translate("TfmDocumentImage", "A4");
}

// The resolution a bitmap carries, to a tenth of a dot: 150 for the designed page, 203.2 for a
// roll. A bitmap that carries none is taken as the designed page.
double ImageDpi(const QImage& image) {
    const double dpi = std::round(image.dotsPerMeterX() * 0.0254 * 10) / 10;
    return dpi > 0 ? dpi : kDocumentDpi;
}

// The scroll bar floats over the document's right margin instead of taking a strip of the
// width: the image keeps the whole client width however long the document is.
class TDocumentScrollBox : public QScrollArea {
public:
    explicit TDocumentScrollBox(QWidget* parent, std::function<void()> onResize)
        : QScrollArea(parent), FOnResize(std::move(onResize)), FBar(new QScrollBar(this)) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FBar->setObjectName(QStringLiteral("VertScrollBox1Bar"));
        FBar->hide();
        QScrollBar* inner = verticalScrollBar();
        connect(inner, &QScrollBar::rangeChanged, FBar, [this](int min, int max) {
            FBar->setRange(min, max);
            FBar->setPageStep(verticalScrollBar()->pageStep());
            FBar->setVisible(max > min);
            FBar->raise();
        });
        connect(inner, &QScrollBar::valueChanged, FBar, &QScrollBar::setValue);
        connect(FBar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        FBar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
        if (FOnResize) FOnResize();
    }

private:
    std::function<void()> FOnResize;
    QScrollBar* FBar;
};

}  // namespace

TfmDocumentImage::TfmDocumentImage(TSettings& settings, QWidget* parent)
    : QDialog(parent), FSettings(settings) {
    setObjectName(QStringLiteral("fmDocumentImage"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    // The printer list must not answer the wheel even when no main window installed the guard.
    InstallComboWheelGuard();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FVertScrollBox1 = new TDocumentScrollBox(this, [this] { VertScrollBox1Resize(); });
    FVertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    FVertScrollBox1->setFrameShape(QFrame::NoFrame);
    FVertScrollBox1->setWidgetResizable(false);
    FImage = new TDocumentPicture;
    FImage->setObjectName(QStringLiteral("Image"));
    FVertScrollBox1->setWidget(FImage);
    layout->addWidget(FVertScrollBox1, 1);

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(24, 24, 24, 24);
    bottom->setSpacing(12);
    FcbPrinterId = new QComboBox(this);
    FcbPrinterId->setObjectName(QStringLiteral("cbPrinterId"));
    FcbPrinterId->setFixedHeight(32);
    FcbPaperWidth = new QComboBox(this);
    FcbPaperWidth->setObjectName(QStringLiteral("cbPaperWidth"));
    FcbPaperWidth->setFixedSize(kPaperWidthWidth, 32);
    for (const documents::TPaper paper : kPapers)
        FcbPaperWidth->addItem(QString(), QString::fromUtf8(documents::PaperName(paper).data()));
    FcbPaperWidth->setCurrentIndex(static_cast<int>(
        std::find(std::begin(kPapers), std::end(kPapers), FPaper) - std::begin(kPapers)));
    auto* printerRow = new QHBoxLayout;
    printerRow->setContentsMargins(0, 0, 0, 0);
    printerRow->setSpacing(8);
    printerRow->addWidget(FcbPrinterId, 1);
    printerRow->addWidget(FcbPaperWidth);
    bottom->addLayout(printerRow);
    FbtnPrintDocument = new QPushButton(this);
    FbtnPrintDocument->setObjectName(QStringLiteral("btnPrintDocument"));
    FbtnPrintDocument->setFixedHeight(40);
    FbtnPrintDocument->setEnabled(false);
    SetStyleName(FbtnPrintDocument, QStringLiteral("ButtonstylePrimary"));
    bottom->addWidget(FbtnPrintDocument);
    FbtnSavePdf = new QPushButton(this);
    FbtnSavePdf->setObjectName(QStringLiteral("btnSavePdf"));
    FbtnSavePdf->setFixedHeight(40);
    SetStyleName(FbtnSavePdf, QStringLiteral("ButtonstyleSecondary"));
    bottom->addWidget(FbtnSavePdf);
    layout->addLayout(bottom);

    connect(FcbPrinterId, &QComboBox::currentIndexChanged, this,
            &TfmDocumentImage::cbPrinterIdChange);
    connect(FcbPaperWidth, &QComboBox::currentIndexChanged, this,
            &TfmDocumentImage::cbPaperWidthChange);
    connect(FbtnPrintDocument, &QPushButton::clicked, this, [this] { PrintDocument(); });
    connect(FbtnSavePdf, &QPushButton::clicked, this, &TfmDocumentImage::SaveAsPdf);
    retranslate();
}

bool TfmDocumentImage::LoadDocument(const QString& path) {
    QImage image;
    if (path.isEmpty() || !image.load(path) || image.isNull()) return false;
    FDocument = std::move(image);
    FSource.reset();
    FDrawings.clear();
    FBandTops.clear();
    FDocumentDpi = ImageDpi(FDocument);
    FImage->SetImage(FDocument);
    VertScrollBox1Resize();
    return true;
}

bool TfmDocumentImage::SetDocument(const documents::TRenderedDocument& document) {
    if (document.image.isNull()) return false;
    FDocument = document.image;
    FSource = document.source;
    FOptions = document.options;
    FBandTops = document.bandTops;
    FDocumentDpi = ImageDpi(FDocument);
    FDrawings.clear();
    FDrawings[document.options.paper] = {document.image, document.bandTops};
    FImage->SetImage(FDocument);
    VertScrollBox1Resize();
    // The paper it was drawn for, until a printer asks for another.
    if (!FPrintersLoaded) ChoosePaper(document.options.paper);
    return true;
}

void TfmDocumentImage::VertScrollBox1Resize() {
    if (FImage == nullptr) return;  // a resize while the window is still being built
    const int width = std::max(1, FVertScrollBox1->viewport()->width() - 1);
    int height = FImage->height();
    if (!FDocument.isNull() && FDocument.width() > 0)
        height =
            static_cast<int>(static_cast<double>(FDocument.height()) / FDocument.width() * width);
    FImage->resize(width, std::max(1, height));
}

void TfmDocumentImage::showEvent(QShowEvent* event) {
    if (!FPrintersLoaded) FormShow();
    QDialog::showEvent(event);
    VertScrollBox1Resize();
}

void TfmDocumentImage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

void TfmDocumentImage::retranslate() {
    FcbPrinterId->setPlaceholderText(
        TText::translate("TfmDocumentImage", "Выберите принтер чеков").toString());
    FbtnPrintDocument->setText(TText::translate("TfmDocumentImage", "Распечатать").toString());
    for (int i = 0; i < FcbPaperWidth->count(); ++i)
        FcbPaperWidth->setItemText(i, PaperText(kPapers[i]).toString());
    FcbPaperWidth->setToolTip(TText::translate("TfmDocumentImage", "Ширина бумаги").toString());
    FbtnSavePdf->setText(TText::translate("TfmDocumentImage", "Сохранить PDF").toString());
}

void TfmDocumentImage::SaveAsPdf() {
    if (FDocument.isNull() || FSavingPdf) return;
    FSavingPdf = true;
    FbtnSavePdf->setEnabled(false);
    RunOffThread(
        this,
        [source = FSource] {
            TDocumentName name;
            if (source)
                name = NameOf(*source);
            else
                name.kind = TText::translate("TfmDocumentImage", "Документ").toString();
            return std::pair{PdfFileName(name), PdfTitle(name)};
        },
        [this](const std::pair<QString, QString>& named) {
            askPdfPath(named.first, named.second);
        });
}

void TfmDocumentImage::askPdfPath(const QString& fileName, const QString& title) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
    auto* dialog =
        new QFileDialog(this, TText::translate("TfmDocumentImage", "Сохранить PDF").toString(),
                        QDir(folder).filePath(fileName),
                        TText::translate("TfmDocumentImage", "PDF (*.pdf)").toString());
    dialog->setObjectName(QStringLiteral("dlgSavePdf"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    // The same dialog on every desktop, and one that tests can answer.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::finished, this, [this, dialog, title](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result != QDialog::Accepted || chosen.isEmpty()) {
            FSavingPdf = false;
            FbtnSavePdf->setEnabled(true);
            return;
        }
        writePdf(chosen.front(), title);
    });
    dialog->open();
}

void TfmDocumentImage::writePdf(const QString& path, const QString& title) {
    RunOffThread(
        this, [image = FDocument, path, title] { return WriteDocumentPdf(image, path, title); },
        [this, path](bool ok) {
            FSavingPdf = false;
            FbtnSavePdf->setEnabled(true);
            if (!ok)
                ShowPrintError(
                    TText::translate("TfmDocumentImage", "Не удалось сохранить PDF в «%1».")
                        .arg(path));
            emit pdfSaved(path, ok);
        });
}

void TfmDocumentImage::FormShow() {
    FPrintersLoaded = true;
    FcbPrinterId->clear();
    FcbPrinterId->addItems(QPrinterInfo::availablePrinterNames());
    for (const TReceiptPrinter& printer : FSettings.ReceiptPrinters) {
        FcbPrinterId->addItem(QString::fromStdString(printer.Name));
        FcbPrinterId->setItemData(FcbPrinterId->count() - 1, true, kReceiptPrinterRole);
    }
    const QString remembered = QString::fromStdString(FSettings.PrinterName);
    FcbPrinterId->setCurrentIndex(remembered.isEmpty() ? -1 : FcbPrinterId->findText(remembered));
    cbPrinterIdChange();
}

bool TfmDocumentImage::receiptPrinterChosen() const {
    return FcbPrinterId->currentIndex() >= 0 &&
           FcbPrinterId->currentData(kReceiptPrinterRole).toBool();
}

void TfmDocumentImage::cbPrinterIdChange() {
    UpdatePrintButton();
    if (FcbPrinterId->currentIndex() < 0) return;
    const QString name = FcbPrinterId->currentText();
    const TReceiptPrinter* receiptPrinter =
        receiptPrinterChosen() ? FSettings.FindReceiptPrinter(name.toStdString()) : nullptr;
    // A receipt printer prints only its own roll, at its head's width: there is no other
    // paper to choose and no queue to ask.
    FcbPaperWidth->setEnabled(receiptPrinter == nullptr);
    if (receiptPrinter != nullptr) {
        ++FMediaRequest;  // a queue's answer still on its way is for another printer
        FMediaPending = false;
        FMediaPrinter.clear();
        FMedia = {};
        ChoosePaper(PaperOf(*receiptPrinter));
        return;
    }
    // Chosen again (the list is set up in two steps): what was asked is on its way or known.
    if (name == FMediaPrinter && (FMediaPending || FMedia.known)) return;
    const auto remembered = FSettings.PaperWidths.find(name.toStdString());
    const std::optional<documents::TPaper> paper =
        remembered == FSettings.PaperWidths.end() ? std::nullopt
                                                  : documents::PaperFromName(remembered->second);
    if (paper) ChoosePaper(*paper);
    // The media is needed all the same: a roll prints on a page of the roll's width.
    ReadMedia(name, !paper);
}

void TfmDocumentImage::UpdatePrintButton() {
    FbtnPrintDocument->setEnabled(FcbPrinterId->currentIndex() >= 0 && !busy() &&
                                  !FReceiptPrinting);
}

void TfmDocumentImage::ReadMedia(const QString& printer, bool choosePaper) {
    const int request = ++FMediaRequest;
    FMediaPrinter = printer;
    FMedia = {};
    FMediaPending = true;
    UpdatePrintButton();
    // The print server may be slow or far away: the window does not wait for it.
    RunOffThread(
        this, [printer] { return ReadPrinterMedia(printer); },
        [this, request, choosePaper](const TPrinterMedia& media) {
            if (request != FMediaRequest) return;  // another printer was chosen meanwhile
            FMedia = media;
            FMediaPending = false;
            if (choosePaper) ChoosePaper(PaperOfMedia(media));
            UpdatePrintButton();
        });
}

void TfmDocumentImage::ChoosePaper(documents::TPaper paper) {
    const int index = static_cast<int>(std::find(std::begin(kPapers), std::end(kPapers), paper) -
                                       std::begin(kPapers));
    FChoosingPaper = true;
    FcbPaperWidth->setCurrentIndex(index);
    FChoosingPaper = false;
    ShowPaper(paper);
}

void TfmDocumentImage::cbPaperWidthChange() {
    const int index = FcbPaperWidth->currentIndex();
    if (index < 0) return;
    const documents::TPaper paper = kPapers[index];
    if (FChoosingPaper) return;  // ChoosePaper shows it
    // The user corrects what the queue said: that printer keeps this paper from now on.
    if (FcbPrinterId->currentIndex() >= 0) {
        FSettings.PaperWidths[FcbPrinterId->currentText().toStdString()] =
            std::string(documents::PaperName(paper));
        FSettings.SaveSettings();
    }
    ShowPaper(paper);
}

void TfmDocumentImage::ShowPaper(documents::TPaper paper) {
    FPaper = paper;
    if (!FSource) {
        // A bitmap from a file has nothing to be drawn again from; it prints as it is.
        UpdatePrintButton();
        return;
    }
    if (const auto drawn = FDrawings.find(paper); drawn != FDrawings.end()) {
        FDrawPending = false;
        ShowDrawing(drawn->second);
        UpdatePrintButton();
        return;
    }
    FDrawPending = true;
    UpdatePrintButton();
    documents::TRenderOptions options = FOptions;
    options.paper = paper;
    RunOffThread(
        this,
        [source = *FSource, options] {
            documents::TDrawnDocument drawing;
            try {
                drawing = documents::DrawDocument(source, options);
            } catch (const std::exception&) {
                // It was drawn once from the same reply; should another paper fail, the bitmap
                // shown prints scaled to that paper instead.
            }
            return drawing;
        },
        [this, paper](const documents::TDrawnDocument& drawing) {
            FDrawings[paper] = drawing;
            if (FPaper != paper) return;  // another paper was chosen meanwhile
            FDrawPending = false;
            ShowDrawing(drawing);
            UpdatePrintButton();
        });
}

void TfmDocumentImage::ShowDrawing(const documents::TDrawnDocument& drawing) {
    if (drawing.image.isNull()) return;
    FDocument = drawing.image;
    FBandTops = drawing.bandTops;
    FDocumentDpi = ImageDpi(FDocument);
    FImage->SetImage(FDocument);
    VertScrollBox1Resize();
}

void TfmDocumentImage::ShowPrintError(const TText& text) {
    ShowMessageDialog(this, TText::translate("TfmDocumentImage", "Ошибка"), text, nullptr,
                      TDialogKind::dkOk);
}

bool TfmDocumentImage::PrintDocument() {
    if (FcbPrinterId->currentIndex() < 0) return false;
    const QString name = FcbPrinterId->currentText();
    if (receiptPrinterChosen()) return PrintOnReceiptPrinter(name);
    // A printer removed while the viewer was open: printing on whatever printer happens to be
    // the default instead, and remembering that one, is not what the user chose.
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        ShowPrintError(TText::translate("TfmDocumentImage",
                                        "Принтер «%1» больше не установлен. Выберите другой "
                                        "принтер.")
                           .arg(name));
        return false;
    }
    if (busy()) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    const bool roll = documents::IsRoll(FPaper);
    // Qt keeps the page size it started with (A4 or Letter) when the printer lacks it, and the
    // spooler then shrinks that page onto the roll: ask for the printer's own paper instead.
    if (!roll && info.defaultPageSize().isValid()) printer.setPageSize(info.defaultPageSize());
    printer.setResolution(kPrintDpi);
    printer.setFullPage(false);
    printer.setDocName(windowTitle().isEmpty() ? QStringLiteral("Tellary") : windowTitle());
    const TPrintedDocument document{&FDocument, FDocumentDpi, FBandTops};
    const bool printed =
        roll ? PrintOnRoll(document, FMediaPrinter == name ? FMedia : ReadPrinterMedia(name),
                           printer)
             : PaintDocument(document, printer);
    if (!printed) {
        ShowPrintError(
            TText::translate("TfmDocumentImage", "Не удалось отправить документ на принтер «%1».")
                .arg(name));
        return false;
    }
    FSettings.PrinterName = printer.printerName().toStdString();
    FSettings.SaveSettings();
    return true;
}

bool TfmDocumentImage::PrintOnReceiptPrinter(const QString& name) {
    const TReceiptPrinter* found = FSettings.FindReceiptPrinter(name.toStdString());
    if (found == nullptr) {
        ShowPrintError(TText::translate("TfmDocumentImage",
                                        "Принтер «%1» больше не установлен. Выберите другой "
                                        "принтер.")
                           .arg(name));
        return false;
    }
    if (busy() || FReceiptPrinting) return false;
    FReceiptPrinting = true;
    UpdatePrintButton();
    // The printer's answers and the transfer take as long as the printer takes, seconds when
    // it is switched off: never on the window's thread. A reprint from the viewer opens no
    // drawer.
    RunOffThread(
        this,
        [printer = *found, image = FDocument] {
            try {
                return PrintImageOnReceiptPrinter(printer, image, false);
            } catch (const std::exception& e) {
                return escpos::TOutcome{escpos::TPrinterState::Broken, false, e.what()};
            }
        },
        [this, name,
         address = QString::fromStdString(found->Address)](const escpos::TOutcome& outcome) {
            FReceiptPrinting = false;
            UpdatePrintButton();
            if (outcome.Printed()) {
                FSettings.PrinterName = name.toStdString();
                FSettings.SaveSettings();
            } else {
                ShowPrintError(ReceiptPrinterProblem(name, address, outcome));
            }
            emit receiptPrinterDone(name, outcome.Printed());
        });
    return true;
}

namespace {

void ShowUnbuiltDocument(QWidget* owner) {
    if (owner != nullptr)
        ShowMessageDialog(owner, TText::translate("TfmDocumentImage", "Ошибка"),
                          TText::translate("TfmDocumentImage",
                                           "Не удалось сформировать документ для "
                                           "просмотра и печати."),
                          nullptr, TDialogKind::dkOk);
}

void OpenViewer(TfmDocumentImage* viewer, const TText& caption, std::function<void()> onClosed) {
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    SetWindowTitle(viewer, caption);
    QObject::connect(viewer, &QDialog::finished, viewer, [onClosed](int) {
        if (onClosed) onClosed();
    });
    viewer->open();
}

}  // namespace

bool ShowDocumentImage(QWidget* owner, TSettings& settings, const TText& caption,
                       const QString& path, std::function<void()> onClosed) {
    auto* viewer = new TfmDocumentImage(settings, owner);
    if (!viewer->LoadDocument(path)) {
        delete viewer;
        ShowUnbuiltDocument(owner);
        return false;
    }
    OpenViewer(viewer, caption, std::move(onClosed));
    return true;
}

bool ShowDocument(QWidget* owner, TSettings& settings, const TText& caption,
                  const documents::TRenderedDocument& document, std::function<void()> onClosed) {
    if (document.path.empty() || document.image.isNull()) {
        ShowUnbuiltDocument(owner);
        return false;
    }
    auto* viewer = new TfmDocumentImage(settings, owner);
    viewer->SetDocument(document);
    OpenViewer(viewer, caption, std::move(onClosed));
    return true;
}

}  // namespace tellary
