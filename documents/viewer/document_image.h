#pragma once
// The document viewer: one rendered document (receipt, report, slip) in a scrolling image, a
// choice of the system's printers and "Распечатать". The printer last used is remembered in the
// settings and chosen again next time.

#include <QDialog>
#include <QImage>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace tellary {

class TSettings;

class TfmDocumentImage : public QDialog {
    Q_OBJECT

public:
    TfmDocumentImage(TSettings& settings, QWidget* parent = nullptr);

    // Loads the bitmap file; false when it cannot be read.
    bool LoadDocument(const QString& path);
    const QImage& document() const { return FDocument; }

    // Lets the image follow the scroll box's width with the bitmap's proportions.
    void VertScrollBox1Resize();

    // Prints the document on the chosen printer, then remembers that printer. False when
    // nothing is chosen or the printer refused the job.
    bool PrintDocument();

    // The document printed on `printer` (already set up) at its designed size, on as many pages
    // as it needs; exposed so the paging can be tested without a spooler.
    static bool PaintDocument(const QImage& document, QPrinter& printer);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormShow();
    void cbPrinterIdChange();
    void retranslate();

    TSettings& FSettings;
    QImage FDocument;
    QScrollArea* FVertScrollBox1;
    QLabel* FImage;
    QComboBox* FcbPrinterId;
    QPushButton* FbtnPrintDocument;
    bool FPrintersLoaded = false;
};

// Opens the bitmap at `path` in a new viewer over `owner` with `caption`, window-modal, and
// frees it when it closes, then runs `onClosed`. False (and no viewer) when the bitmap cannot
// be read.
bool ShowDocumentImage(QWidget* owner, TSettings& settings, const QString& caption,
                       const QString& path, std::function<void()> onClosed = {});

}  // namespace tellary
