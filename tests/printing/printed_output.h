#pragma once
// What a print job left behind on the private CUPS queues of with_private_cups.sh: the job's
// end as the scheduler reports it, and the PDF the queue wrote, read with poppler's tools.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

#include "support/text_reader.h"

namespace tellary::test {

// The private CUPS folder the script gives the test; empty when the test runs without it.
QString PrivateCupsDir();
// The file each queue writes its last job to.
QString QueueOutput(const QString& queue);

// Jobs the scheduler knows on `queue`, finished or not.
int JobCount(const QString& queue);
// Waits until `queue` has `count` jobs and all of them have ended; true when every one of them
// completed (not aborted or cancelled).
bool WaitForCompletedJobs(const QString& queue, int count, int ms = 120000);

struct PdfImage {
    int page = 0;
    int width = 0;  // pixels of the embedded image
    int height = 0;
    double xPpi = 0;  // its pixels per inch on the page
    double yPpi = 0;
};
// The images of a PDF, page by page ("pdfimages -list").
std::vector<PdfImage> PdfImages(const QString& pdf);
int PdfPageCount(const QString& pdf);
// The images of a PDF as they are embedded, in page order ("pdfimages -png").
std::vector<QImage> ExtractPdfImages(const QString& pdf);
// Every page rendered in grey at `dpi` ("pdftoppm").
std::vector<QImage> RenderPdf(const QString& pdf, int dpi);

// Each page's size in points ("pdfinfo").
std::vector<QSizeF> PdfPageSizes(const QString& pdf);

// The "finishings" the scheduler holds for the last job on `queue` (3, none, when not asked).
std::vector<int> LastJobFinishings(const QString& queue);

}  // namespace tellary::test
