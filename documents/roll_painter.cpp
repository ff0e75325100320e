#include "documents/roll_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <memory>

#include "documents/fonts.h"
#include "documents/qr_code.h"

namespace tellary::documents {
namespace {

// Beyond this the image would take more than half a gigabyte; no receipt or report comes near.
constexpr qint64 kMaxPixels = 128LL * 1024 * 1024;
constexpr int kDotsPerMeter = static_cast<int>(kRollDotsPerMm * 1000);
// A line as wide as the text measured for it must not wrap through a rounding of the shaper.
constexpr double kLineSlack = 0.5;

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Text as a text layout takes it: a line break of the template ends a line, not a paragraph.
QString LayoutText(const std::string& text) {
    QString q = Q(text);
    q.replace(u'\n', QChar::LineSeparator);
    return q;
}

QFont RollFace(const TFontSpec& face) {
    QFont font = DocumentFont(Q(face.family), face.size);
    // Glyphs in whole dots, as the print head will print them.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A device with the roll's resolution, so point sizes measure as they will paint.
const QImage& MeasureDevice() {
    thread_local const std::unique_ptr<QImage> device = [] {
        auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        image->setDotsPerMeterX(kDotsPerMeter);
        image->setDotsPerMeterY(kDotsPerMeter);
        return image;
    }();
    return *device;
}

// The lines of `text` wrapped into `width` pixels, long words broken where they must be; the
// layout's height is the last line's bottom.
std::unique_ptr<QTextLayout> WrapText(const QFont& font, const QString& text, double width,
                                      Qt::Alignment align) {
    auto layout = std::make_unique<QTextLayout>(text, font, &MeasureDevice());
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width + kLineSlack);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

double WrappedHeight(const QTextLayout& layout) {
    const int count = layout.lineCount();
    if (count == 0) return 0;
    const QTextLine last = layout.lineAt(count - 1);
    return last.y() + last.height();
}

Qt::Alignment HorizontalAlignment(THAlign align) {
    switch (align) {
        case THAlign::Center:
            return Qt::AlignHCenter;
        case THAlign::Right:
            return Qt::AlignRight;
        case THAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// Whole dots a module, so that every module prints the same; at least the minimum side.
int QrModuleDots(int modules) {
    const int minimum = static_cast<int>(std::ceil(kRollQrMinMm * kRollDotsPerMm));
    return std::max(1, (minimum + modules - 1) / modules);
}

}  // namespace

TRollPainter::TRollPainter(TPaper paper) : paper_(paper) { LoadBundledFonts(); }

TRollMetrics TRollPainter::Metrics() const {
    const double s = PixelsPerUnit();
    TRollMetrics metrics;
    metrics.height = [s](const TFontSpec& face, const std::string& text, double width) {
        const auto layout = WrapText(RollFace(face), LayoutText(text), width * s, Qt::AlignLeft);
        return WrappedHeight(*layout) / s;
    };
    metrics.width = [s](const TFontSpec& face, const std::string& text) {
        const QFontMetricsF fm(RollFace(face), const_cast<QImage*>(&MeasureDevice()));
        double widest = 0;
        for (const QString& line : Q(text).split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return widest / s;
    };
    metrics.qrSide = [s](const std::string& text) {
        const auto qr = EncodeQr(text);
        if (!qr) return 0.0;
        return QrModuleDots(qr->size) * qr->size / s;
    };
    return metrics;
}

QImage TRollPainter::Paint(const TLayout& layout) const {
    const double s = PixelsPerUnit();
    const int width = WidthDots();
    const int height = std::max(1, static_cast<int>(std::ceil(layout.height * s)));
    if (static_cast<qint64>(width) * height > kMaxPixels) return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(Qt::black);
    for (const TLaidBand& band : layout.bands) {
        for (const TLaidObject& o : band.objects) {
            const double top = (band.top + o.y) * s;
            switch (o.object->kind) {
                case TObjectKind::Line: {
                    const int y =
                        std::min(height - kRollLineDots, static_cast<int>(std::floor(top)));
                    painter.fillRect(QRect(0, std::max(0, y), width, kRollLineDots), Qt::black);
                    break;
                }
                case TObjectKind::Text: {
                    const QRectF inner(o.x * s + kTextGapX * s, top + kTextGapY * s,
                                       std::max(0.0, (o.width - 2 * kTextGapX) * s),
                                       std::max(0.0, (o.height - 2 * kTextGapY) * s));
                    const auto text = WrapText(RollFace(o.font), LayoutText(o.text), inner.width(),
                                               HorizontalAlignment(o.object->hAlign));
                    const double used = WrappedHeight(*text);
                    double y = inner.top();
                    if (o.object->vAlign == TVAlign::Center)
                        y += std::max(0.0, (inner.height() - used) / 2);
                    else if (o.object->vAlign == TVAlign::Bottom)
                        y += std::max(0.0, inner.height() - used);
                    text->draw(&painter, QPointF(inner.left(), y));
                    break;
                }
                case TObjectKind::QrCode: {
                    const auto qr = EncodeQr(o.text);
                    if (!qr) break;
                    const int module = QrModuleDots(qr->size);
                    const int left = static_cast<int>(std::lround(o.x * s));
                    const int y0 = static_cast<int>(std::lround(top));
                    PaintQr(painter, *qr, left, y0, module);
                    break;
                }
            }
        }
    }
    painter.end();
    return image;
}

}  // namespace tellary::documents
