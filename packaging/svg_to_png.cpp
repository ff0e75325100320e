// Draws an SVG at build time, so the repository keeps only the SVG and the drawings can never
// disagree with it: the application icon as a PNG of the size the icon theme asks for, and the
// window's own icons at every size the window shows them, as plain pixels the window takes as
// they are (no SVG to parse, no image format to detect and decode while it starts).
//
//   tellary-svg-to-png IN.svg SIZE OUT.png
//   tellary-svg-to-png IN.svg OUT_PREFIX SIZE...   (writes OUT_PREFIX@SIZE.rgba for each size)
//
// An .rgba file: width and height as 16-bit little-endian numbers, then the rows of
// premultiplied RGBA bytes, top first (QImage::Format_RGBA8888_Premultiplied).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QSvgRenderer>
#include <QtGlobal>
#include <cstdio>

namespace {

bool ReadSize(const char* text, int& size) {
    bool ok = false;
    size = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && size > 0 && size <= 4096;
}

QImage Drawn(QSvgRenderer& renderer, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

bool Fail(const QString& out) {
    std::fprintf(stderr, "tellary-svg-to-png: cannot write %s\n", qPrintable(out));
    return false;
}

bool WritePng(QSvgRenderer& renderer, int size, const QString& out) {
    return Drawn(renderer, size).save(out, "PNG") || Fail(out);
}

bool WritePixels(QSvgRenderer& renderer, int size, const QString& out) {
    const QImage image =
        Drawn(renderer, size).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray data;
    for (const int side : {image.width(), image.height()}) {
        data.append(char(side & 0xff));
        data.append(char((side >> 8) & 0xff));
    }
    for (int y = 0; y < image.height(); ++y)
        data.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    QSaveFile file(out);
    return (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit()) ||
           Fail(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs(
            "usage: tellary-svg-to-png IN.svg SIZE OUT.png\n"
            "       tellary-svg-to-png IN.svg OUT_PREFIX SIZE...\n",
            stderr);
        return 2;
    }
    // A build machine has no screen.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);

    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "tellary-svg-to-png: cannot read %s\n", argv[1]);
        return 1;
    }
    int size = 0;
    if (argc == 4 && ReadSize(argv[2], size))
        return WritePng(renderer, size, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        if (!ReadSize(argv[i], size)) {
            std::fprintf(stderr, "tellary-svg-to-png: bad size %s\n", argv[i]);
            return 2;
        }
        if (!WritePixels(renderer, size, QStringLiteral("%1@%2.rgba").arg(prefix).arg(size)))
            return 1;
    }
    return 0;
}
