/*
 * Paints a laid-out document into one white RGB image at a chosen resolution. It measures text on
 * a device of that same resolution, so the heights the layout computes are the heights that get
 * painted. Layout units become pixels by dpi / kUnitsPerInch, while millimetre margins and the
 * paper width are converted through 25.4 mm per inch. Measure hands LayOut a closure that is
 * called for each text. Paint then walks the laid bands and draws each line, text box or QR code
 * at the band's top plus the object's offset.
 */
#include "documents/band_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <memory>

#include "documents/fonts.h"
#include "documents/qr_code.h"

namespace tellary::documents {
namespace {

constexpr double kMmPerInch = 25.4;
// Beyond this the image would take more than half a gigabyte; no receipt or report comes near.
constexpr qint64 kMaxPixels = 128LL * 1024 * 1024;

// Qt stores resolution per metre: 150 dpi / 0.0254 is about 5905.5, which rounds to 5906.
int DotsPerMeter(double dpi) { return static_cast<int>(std::lround(dpi / 0.0254)); }

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QFont FontOf(const TFontSpec& face) { return DocumentFont(Q(face.family), face.size); }

// Combines one horizontal and one vertical Qt alignment flag, plus word wrap when asked, for
// drawText.
int Flags(const TReportObject& o) {
    int flags = 0;
    switch (o.hAlign) {
        case THAlign::Left:
            flags |= Qt::AlignLeft;
            break;
        case THAlign::Center:
            flags |= Qt::AlignHCenter;
            break;
        case THAlign::Right:
            flags |= Qt::AlignRight;
            break;
    }
    switch (o.vAlign) {
        case TVAlign::Top:
            flags |= Qt::AlignTop;
            break;
        case TVAlign::Center:
            flags |= Qt::AlignVCenter;
            break;
        case TVAlign::Bottom:
            flags |= Qt::AlignBottom;
            break;
    }
    if (o.wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

// A device with the document's resolution, so point sizes measure as they will paint.
const QImage& MeasureDevice(double dpi) {
    // Kept per thread and rebuilt only when another dpi is asked for, so repeated measurements
    // reuse one 1×1 image and threads never share it.
    thread_local std::unique_ptr<QImage> device;
    thread_local double deviceDpi = 0;
    if (!device || deviceDpi != dpi) {
        device = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        device->setDotsPerMeterX(DotsPerMeter(dpi));
        device->setDotsPerMeterY(DotsPerMeter(dpi));
        deviceDpi = dpi;
    }
    return *device;
}

}  // namespace

TBandPainter::TBandPainter(double dpi) : dpi_(dpi) { LoadBundledFonts(); }

int TBandPainter::PageWidthPixels() const {
    return static_cast<int>(std::lround(kPaperWidthMm / kMmPerInch * dpi_));
}

TTextMeasure TBandPainter::Measure() const {
    const double dpi = dpi_;
    return [dpi](const TFontSpec& face, const std::string& text, double width, bool wordWrap) {
        const double scale = dpi / kUnitsPerInch;
        // The cached device is const here, while the metrics constructor takes a non-const
        // pointer, hence the cast.
        const QFontMetricsF metrics(FontOf(face), const_cast<QImage*>(&MeasureDevice(dpi)));
        const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0);
        // The box gets the object's width in pixels and a height of a million pixels, so wrapped
        // text is never cut off. The resulting height goes back to layout units by dividing by
        // scale.
        const QRectF box = metrics.boundingRect(QRectF(0, 0, width * scale, 1e6), flags, Q(text));
        return box.height() / scale;
    };
}

QImage TBandPainter::Paint(const TLayout& layout) const {
    const double s = PixelsPerUnit();
    const double margin = kSideMarginMm / kMmPerInch * dpi_;
    const int width = PageWidthPixels();
    // Rounded up so the last row of content is kept, and never below one pixel, even for an empty
    // layout.
    const int height = std::max(1, static_cast<int>(std::ceil(layout.height * s)));
    // The product is taken in 64 bits so a tall layout cannot overflow int. Too large an image
    // gives a null QImage, as does a failed allocation below.
    if (static_cast<qint64>(width) * height > kMaxPixels) return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    // The image carries the document's dpi, which the painter uses when it turns font point sizes
    // into pixels, matching the measure device.
    image.setDotsPerMeterX(DotsPerMeter(dpi_));
    image.setDotsPerMeterY(DotsPerMeter(dpi_));
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor lineColor(204, 204, 204);
    // Half a layout unit, rounded to whole pixels, with a minimum of one pixel.
    const int lineWidth = std::max(1, static_cast<int>(std::lround(0.5 * s)));
    for (const TLaidBand& band : layout.bands) {
        for (const TLaidObject& o : band.objects) {
            const double top = (band.top + o.y) * s;
            switch (o.object->kind) {
                case TObjectKind::Line: {
                    // Whole pixels keep a hairline crisp on a thermal printer.
                    const int y = std::min(height - lineWidth, static_cast<int>(std::floor(top)));
                    painter.fillRect(
                        QRect(static_cast<int>(std::lround(margin)), y,
                              static_cast<int>(std::lround(kPrintableWidth * s)), lineWidth),
                        lineColor);
                    break;
                }
                case TObjectKind::Text: {
                    // The text is clipped to the full frame but drawn in the inner rectangle,
                    // inset on each side by the text gaps.
                    const QRectF frame(margin + o.x * s, top, o.width * s, o.height * s);
                    const QRectF inner = frame.adjusted(kTextGapX * s, kTextGapY * s,
                                                        -kTextGapX * s, -kTextGapY * s);
                    // save and restore keep this object's clip and font from reaching the next
                    // object.
                    painter.save();
                    painter.setClipRect(frame);
                    painter.setFont(FontOf(o.font));
                    painter.setPen(Qt::black);
                    painter.drawText(inner, Flags(*o.object), Q(o.text));
                    painter.restore();
                    break;
                }
                case TObjectKind::QrCode: {
                    // A text that cannot be encoded leaves its box blank.
                    const auto qr = EncodeQr(o.text);
                    if (!qr) break;
                    const double boxLeft = margin + o.x * s;
                    const double boxWidth = o.width * s;
                    // Whole-pixel modules: the asked module size when the box allows it,
                    // otherwise the largest that fits.
                    int module = static_cast<int>(std::floor(o.object->moduleSize * s));
                    module = std::min(
                        module,
                        static_cast<int>(std::floor(std::min(boxWidth, o.height * s) / qr->size)));
                    module = std::max(1, module);
                    const int side = module * qr->size;
                    int left = static_cast<int>(std::floor(boxLeft));
                    // With the example above, right alignment puts left at floor(boxLeft + 100) -
                    // 75, and centring puts it at floor(boxLeft + 12.5). Any other alignment keeps
                    // the box's left edge.
                    if (o.object->hAlign == THAlign::Right)
                        left = static_cast<int>(std::floor(boxLeft + boxWidth)) - side;
                    else if (o.object->hAlign == THAlign::Center)
                        left = static_cast<int>(std::floor(boxLeft + (boxWidth - side) / 2));
                    const int y0 = static_cast<int>(std::floor(top));
                    PaintQr(painter, *qr, left, y0, module);
                    break;
                }
            }
        }
    }
    // Ends painting before the image is returned, so no painter is still active on it.
    painter.end();
    return image;
}

}  // namespace tellary::documents
