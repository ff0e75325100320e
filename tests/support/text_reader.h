#pragma once
// Reads the text of a printed strip as a customer reads it, with tesseract (Russian and
// Kazakh). Header-only, so that a test needs Qt only when it reads text.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tellary::test {

namespace text_reader_detail {
inline QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
}  // namespace text_reader_detail

// Whether tesseract can read Russian and Kazakh here; when not, `why` says what is missing.
inline bool CanReadText(QString* why) {
    const QString languages =
        text_reader_detail::Run(QStringLiteral("tesseract"), {QStringLiteral("--list-langs")});
    for (const char* language : {"rus", "kaz"}) {
        if (!languages.split(u'\n').contains(QString::fromUtf8(language))) {
            *why = QStringLiteral(
                       "tesseract with its %1 language data is not installed "
                       "(scripts/bootstrap installs it)")
                       .arg(QString::fromUtf8(language));
            return false;
        }
    }
    return true;
}

// The text tesseract reads in `image` (Russian and Kazakh, one block), as it reads it.
inline QString ReadText(const QImage& image) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.png"));
    // Tesseract reads best with letters of 20 pixels and more; the 203-dpi raster gives 12. It
    // is enlarged smoothly, which adds nothing the raster does not hold.
    if (!image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(page))
        return {};
    // One block of text, top to bottom, as a customer reads a strip.
    return text_reader_detail::Run(
        QStringLiteral("tesseract"),
        {page, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("rus+kaz"),
         QStringLiteral("--psm"), QStringLiteral("6")});
}

}  // namespace tellary::test
