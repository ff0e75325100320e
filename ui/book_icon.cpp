/*
 * Serves the window's icons from raw premultiplied RGBA drawings stored as resources, one file per
 * icon name and square size. BookIcon wraps a TBookIconEngine in a QIcon. When Qt asks the engine
 * for a pixmap, it reads the drawing whose side equals the larger requested dimension. Failing
 * that, it uses SizesOf to pick the nearest larger stored size, or the largest when none is
 * larger, and scales it. Each engine caches its finished pixmaps per size, mode and state, while
 * the stored sizes of each name are listed once for all engines behind a mutex.
 */
#include "ui/book_icon.h"

#include <QApplication>
#include <QDirIterator>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace tellary {
namespace {

QString PathOf(const QString& name, int side) {
    return QStringLiteral(":/ui/icons/%1@%2.rgba").arg(name).arg(side);
}

// The drawing of `name` at `side` pixels (see packaging/svg_to_png.cpp for the layout); a null
// image when there is none or it is damaged.
QImage Read(const QString& name, int side) {
    const QResource resource(PathOf(name, side));
    if (!resource.isValid()) return {};
    const QByteArray data = resource.uncompressedData();
    // The first four bytes hold the width and then the height, each as two little-endian bytes.
    if (data.size() < 4) return {};
    const auto byte = [&data](int at) { return static_cast<unsigned char>(data[at]); };
    const int width = byte(0) | (byte(1) << 8);
    const int height = byte(2) | (byte(3) << 8);
    // Only an exact payload of width*height*4 bytes is accepted: a 16x16 drawing must be 4 + 1024
    // bytes long.
    if (width <= 0 || height <= 0 || data.size() != 4 + qsizetype(width) * height * 4) return {};
    // The QImage only wraps the bytes of `data`, which is released on return; copy() gives the
    // image its own buffer.
    return QImage(reinterpret_cast<const uchar*>(data.constData()) + 4, width, height, width * 4,
                  QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

// The sizes drawn for `name`, smallest first; read once per name from the resources.
QList<int> SizesOf(const QString& name) {
    // Static and locked, so engines on any thread share one lookup; a name with no files caches an
    // empty list too.
    static QMutex mutex;
    static QHash<QString, QList<int>> known;
    const QMutexLocker lock(&mutex);
    if (const auto found = known.constFind(name); found != known.constEnd()) return *found;
    QList<int> sizes;
    const QString prefix = name + QLatin1Char('@');
    const QString suffix = QStringLiteral(".rgba");
    for (QDirIterator it(QStringLiteral(":/ui/icons"), QDir::Files); it.hasNext();) {
        const QString file = it.next().section(QLatin1Char('/'), -1);
        if (!file.startsWith(prefix) || !file.endsWith(suffix)) continue;
        bool ok = false;
        const qsizetype digits = file.size() - prefix.size() - suffix.size();
        const int size = QStringView(file).mid(prefix.size(), digits).toInt(&ok);
        if (ok) sizes << size;
    }
    std::sort(sizes.begin(), sizes.end());
    known.insert(name, sizes);
    return sizes;
}

class TBookIconEngine : public QIconEngine {
public:
    TBookIconEngine(QString name, QString checkedName)
        : FName(std::move(name)), FCheckedName(std::move(checkedName)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Without a paint device the ratio is taken as 1.
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        // At ratio 2 a 16x16 rect asks for a 32x32 pixmap, which drawPixmap then fits into the
        // 16x16 rect.
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    // `size` is in device pixels; QIcon sets the pixmap's ratio itself. The drawing of that size
    // when there is one, otherwise the next larger made smoothly smaller.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty()) return {};
        const QString& name = NameFor(state);
        // Packs width, height, mode and whether the checked drawing is used into one key; the last
        // bit compares addresses because NameFor returns a reference to one of the two name
        // fields.
        const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 8) |
                            (quint64(mode) << 1) | quint64(&name == &FCheckedName);
        if (const auto found = FCache.constFind(key); found != FCache.constEnd()) return *found;

        const int side = std::max(size.width(), size.height());
        QImage image = Read(name, side);
        if (image.isNull()) {
            const QList<int> sizes = SizesOf(name);
            if (sizes.isEmpty()) return {};
            // First stored size not below the wanted side: with sizes {16, 24, 48}, a side of 32
            // reads 48 and scales it down, while a side of 64 finds none and reads 48 scaled up.
            const auto larger = std::lower_bound(sizes.begin(), sizes.end(), side);
            image = Read(name, larger != sizes.end() ? *larger : sizes.back());
        }
        if (!image.isNull() && image.size() != size)
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap result = QPixmap::fromImage(std::move(image));
        // Disabled, active and selected looks come from the current style, and only while an
        // application object exists.
        if (mode != QIcon::Normal && qApp != nullptr) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        FCache.insert(key, result);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // The window system takes the sizes of the window icon from here.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State state) override {
        QList<QSize> result;
        for (const int side : SizesOf(NameFor(state))) result << QSize(side, side);
        return result;
    }

    // The clone starts with an empty cache.
    QIconEngine* clone() const override { return new TBookIconEngine(FName, FCheckedName); }
    QString key() const override { return QStringLiteral("tellary-book"); }
    bool isNull() override { return FName.isEmpty(); }

private:
    const QString& NameFor(QIcon::State state) const {
        // In the On state without a checked name, FName is drawn.
        return state == QIcon::On && !FCheckedName.isEmpty() ? FCheckedName : FName;
    }

    QString FName;
    QString FCheckedName;
    QHash<quint64, QPixmap> FCache;
};

}  // namespace

QIcon BookIcon(const QString& name, const QString& checkedName) {
    return QIcon(new TBookIconEngine(name, checkedName));
}

}  // namespace tellary
