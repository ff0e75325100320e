/*
 * Reads back what print jobs left on the private CUPS queues. Job states and attributes come from
 * the scheduler through the CUPS API. PDF facts come from running poppler's command-line tools and
 * parsing their text or PNG output. When a tool fails or runs past two minutes, the result is
 * empty or zero rather than an error. WaitForCompletedJobs polls States until the queue settles,
 * and QueueOutput needs TELLARY_CUPS_DIR in the environment.
 */
#include "printed_output.h"

#include <cups/cups.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ui/ui_test_support.h"

namespace tellary::test {
namespace {

// Returns the tool's standard output only when it exits with 0 within 120 s; otherwise it returns
// an empty string, and standard error is never read.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct JobStates {
    int total = 0;
    int ended = 0;
    int completed = 0;
};

// Asks for every job of every user (myjobs 0, CUPS_WHICHJOBS_ALL), finished ones included. In
// IPP's state order, canceled, aborted and completed all sit at or above IPP_JSTATE_CANCELED, so
// "ended" counts all three.
JobStates States(const QString& queue) {
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toUtf8();
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    JobStates states;
    for (int i = 0; i < count; ++i) {
        ++states.total;
        if (jobs[i].state >= IPP_JSTATE_CANCELED) ++states.ended;
        if (jobs[i].state == IPP_JSTATE_COMPLETED) ++states.completed;
    }
    cupsFreeJobs(count, jobs);
    return states;
}

}  // namespace

QString PrivateCupsDir() { return qEnvironmentVariable("TELLARY_CUPS_DIR"); }

QString QueueOutput(const QString& queue) {
    return QDir(PrivateCupsDir()).filePath(QStringLiteral("out/%1.pdf").arg(queue));
}

int JobCount(const QString& queue) { return States(queue).total; }

bool WaitForCompletedJobs(const QString& queue, int count, int ms) {
    JobStates states;
    // The scheduler is asked, never a clock: a loaded machine only makes the wait longer.
    WaitUntil(
        [&] {
            states = States(queue);
            return states.total >= count && states.ended == states.total;
        },
        ms);
    // Needs exactly `count` jobs, all completed. For example, with count 3 and three ended jobs of
    // which one was aborted, completed is 2 and the result is false.
    return states.total == count && states.completed == count;
}

std::vector<PdfImage> PdfImages(const QString& pdf) {
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    std::vector<PdfImage> images;
    const QStringList lines =
        Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    for (const QString& line : lines) {
        const QStringList f =
            line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Skips rows with fewer than 14 fields and entries whose type is not "image", such as
        // masks. Fields 0, 3, 4, 12 and 13 are page, width, height, x-ppi and y-ppi in the
        // heading's order.
        if (f.size() < 14 || f[2] != QStringLiteral("image")) continue;
        bool isRow = false;
        // Heading and separator lines fail this integer parse.
        f[0].toInt(&isRow);
        if (!isRow) continue;  // the two heading lines
        images.push_back(
            {f[0].toInt(), f[3].toInt(), f[4].toInt(), f[12].toDouble(), f[13].toDouble()});
    }
    return images;
}

int PdfPageCount(const QString& pdf) {
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    // Gives 0 when pdfinfo fails or prints no "Pages:" line.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

namespace {

// Runs a poppler tool that writes numbered PNG files after `prefix` and reads them in order.
std::vector<QImage> NumberedImages(const QString& program, QStringList arguments) {
    // The directory and its PNGs are deleted on return, so each image is loaded into memory first.
    QTemporaryDir dir;
    std::vector<QImage> images;
    arguments << dir.filePath(QStringLiteral("part"));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return images;
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("part-*.png")}, QDir::Files);
    // The tools pad the numbers to one width, so the names sort in order.
    files.sort();
    for (const QString& file : files)
        images.push_back(QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8));
    return images;
}

}  // namespace

std::vector<QImage> ExtractPdfImages(const QString& pdf) {
    return NumberedImages(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf});
}

std::vector<QImage> RenderPdf(const QString& pdf, int dpi) {
    return NumberedImages(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                           QStringLiteral("-png"), pdf});
}

std::vector<QSizeF> PdfPageSizes(const QString& pdf) {
    std::vector<QSizeF> sizes;
    // Without the -f/-l range, pdfinfo prints no per-page size lines, so a large last page makes
    // it report every page.
    const QString info =
        Run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("100000"), pdf});
    const QRegularExpression page(
        QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    // Yields one size per "Page N size:" line, in pdfinfo's order.
    for (auto it = page.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

std::vector<int> LastJobFinishings(const QString& queue) {
    std::vector<int> values;
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toUtf8();
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    // Treats the highest job id as the last job; 0 means the queue has no jobs.
    for (int i = 0; i < count; ++i) last = std::max(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    if (last == 0) return values;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(last);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "finishings");
    // cupsDoRequest frees `request` itself; a null reply leaves the result empty.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (response == nullptr) return values;
    // Reads only the enum-tagged "finishings"; if the attribute is absent, the result is empty.
    if (ipp_attribute_t* a = ippFindAttribute(response, "finishings", IPP_TAG_ENUM))
        for (int i = 0; i < ippGetCount(a); ++i) values.push_back(ippGetInteger(a, i));
    ippDelete(response);
    return values;
}

}  // namespace tellary::test
