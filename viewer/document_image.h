#pragma once
// The document viewer: one rendered document (receipt, report, slip) in a scrolling image, a
// choice of the system's printers and "Распечатать". The printer last used is remembered in the
// settings and chosen again next time. Every page opens its documents through
// ShowDocumentImage.
//
// Beside the printer, the paper it prints on ("58 мм", "80 мм", "A4"): what the user chose for
// that printer before, else what its queue's media says. A document drawn from its source is
// drawn again for that paper on a worker and shown as it will be printed; printing waits until
// the drawing is there. A bitmap from a file prints as it is, scaled to the paper.
//
// The receipt printers the configurator drives itself (the settings' ReceiptPrinters) are
// listed after the system's queues. Their paper is their roll, fixed by their settings; the
// document goes to them on a worker, and what went wrong is told naming the printer.

#include <QDialog>
#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "documents/document_render.h"
#include "ui/tr_text.h"
#include "viewer/printer_media.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tellary {

class TSettings;
class TDocumentPicture;

class TfmDocumentImage : public QDialog {
    Q_OBJECT

public:
    explicit TfmDocumentImage(TSettings& settings, QWidget* parent = nullptr);

    // Loads the bitmap file; false when it cannot be read.
    bool LoadDocument(const QString& path);
    // Shows a document drawn already; its source lets the viewer draw it again. False for a
    // document that could not be drawn.
    bool SetDocument(const documents::TRenderedDocument& document);
    const QImage& document() const { return FDocument; }
    // The source of the document shown, when it was set with one.
    const std::optional<documents::TDocumentSource>& source() const { return FSource; }

    // Lets the image follow the scroll box's width with the bitmap's proportions.
    void VertScrollBox1Resize();

    // Prints the document on the chosen printer, then remembers that printer. False (after an
    // "Ошибка" dialog when the printer is gone or refused the job) when nothing was printed.
    // On a receipt printer the job runs on a worker: true when it started, and
    // receiptPrinterDone tells how it ended.
    bool PrintDocument();
    // The chosen entry is a receipt printer of the settings rather than a system queue.
    bool receiptPrinterChosen() const;

    // The paper chosen; the document shown is drawn for it once `busy` is false.
    documents::TPaper paper() const { return FPaper; }
    // A drawing for the paper or the printer's media is still on its way from a worker.
    bool busy() const { return FMediaPending || FDrawPending; }
    // Rows of the shown bitmap where its bands begin; empty for a bitmap from a file.
    const std::vector<int>& bandTops() const { return FBandTops; }

    // "Сохранить PDF": works out the document's name on a worker, then asks where to save it
    // (a file dialog proposing "<kind>_<shift>-<document>.pdf" in the documents folder) and
    // writes the PDF on a worker. `pdfSaved` tells the outcome.
    void SaveAsPdf();

signals:
    void pdfSaved(const QString& path, bool ok);
    void receiptPrinterDone(const QString& printer, bool printed);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormShow();
    void cbPrinterIdChange();
    void retranslate();
    void ShowPrintError(const TText& text);
    void askPdfPath(const QString& fileName, const QString& title);
    void writePdf(const QString& path, const QString& title);
    void cbPaperWidthChange();
    void ChoosePaper(documents::TPaper paper);
    void ShowPaper(documents::TPaper paper);
    void ShowDrawing(const documents::TDrawnDocument& drawing);
    void ReadMedia(const QString& printer, bool choosePaper);
    void UpdatePrintButton();
    bool PrintOnReceiptPrinter(const QString& name);

    TSettings& FSettings;
    QImage FDocument;
    std::optional<documents::TDocumentSource> FSource;
    QScrollArea* FVertScrollBox1 = nullptr;
    TDocumentPicture* FImage = nullptr;
    QComboBox* FcbPrinterId = nullptr;
    QPushButton* FbtnPrintDocument = nullptr;
    QPushButton* FbtnSavePdf = nullptr;
    bool FPrintersLoaded = false;
    bool FSavingPdf = false;

    QComboBox* FcbPaperWidth = nullptr;
    bool FChoosingPaper = false;  // the paper changes by the printer, not by the user
    documents::TPaper FPaper = documents::TPaper::Designed;
    // How the source was drawn; another paper changes only the paper.
    documents::TRenderOptions FOptions;
    std::vector<int> FBandTops;
    double FDocumentDpi = 150;
    // Drawings of the source by paper, so that going back to a paper costs nothing.
    std::map<documents::TPaper, documents::TDrawnDocument> FDrawings;
    bool FDrawPending = false;
    // What the chosen printer's queue says about its paper; asked for on each choice.
    TPrinterMedia FMedia;
    QString FMediaPrinter;
    bool FMediaPending = false;
    int FMediaRequest = 0;
    bool FReceiptPrinting = false;  // a job is on its way to a receipt printer
};

// Opens the bitmap at `path` in a new viewer over `owner` with `caption`, modal to the owner,
// frees it when it closes and then runs `onClosed`. When the bitmap cannot be read, shows
// "Ошибка" on the owner instead, opens nothing and returns false.
bool ShowDocumentImage(QWidget* owner, TSettings& settings, const TText& caption,
                       const QString& path, std::function<void()> onClosed = {});

// The same for a document drawn on a worker (documents/document_render.h): it opens only when
// the document was drawn and its bitmap file written, so an older file is never shown instead.
bool ShowDocument(QWidget* owner, TSettings& settings, const TText& caption,
                  const documents::TRenderedDocument& document,
                  std::function<void()> onClosed = {});

}  // namespace tellary
