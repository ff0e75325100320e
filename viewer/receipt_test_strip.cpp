/*
 * Draws the test strip onto a white canvas as wide as the printer's roll and taller than the
 * content needs. Text lines are wrapped inside the margins and stacked by their measured height,
 * followed by a full-width rule and a centred QR code. The canvas is then cropped to the height
 * actually used.
 */
#include "viewer/receipt_test_strip.h"

#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <optional>

#include "documents/fonts.h"
#include "documents/model/paper.h"
#include "documents/qr_code.h"
#include "viewer/receipt_printing.h"

namespace tellary {
namespace {

constexpr int kMargin = 8;

// `bold` switches to the SemiBold family, not a synthetic bold.
QFont StripFont(double points, bool bold = false) {
    QFont font = DocumentFont(
        bold ? QStringLiteral("IBM Plex Sans SemiBold") : QStringLiteral("IBM Plex Sans"), points);
    // Whole dots, as the head prints them.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

QImage ReceiptTestStrip(const TReceiptPrinter& printer) {
    const int width = documents::RollDots(PaperOf(printer));
    const QString name = QString::fromStdString(printer.Name);
    const QString address = QString::fromStdString(printer.Address);
    // Anything but "58" counts as 80 mm, as PaperOf decides.
    const QString paper = printer.Paper == "58" ? QStringLiteral("58 мм · 384 точки")
                                                : QStringLiteral("80 мм · 576 точек");
    // Printed texts stay as they are in both languages: the strip is a document, not the window.
    const QString lines[] = {
        QStringLiteral("ПРОБНАЯ ПЕЧАТЬ / СЫНАҚ БАСЫП ШЫҒАРУ"),
        name,
        address,
        paper,
        QStringLiteral("Қазақша: ӘәҒғҚқҢңӨөҰұҮүҺһІі"),
        QStringLiteral("Русский: Съешь же ещё этих мягких булок"),
        QStringLiteral("Итого / Барлығы: 1 234,50 ₸"),
    };
    // Without a matrix the strip simply has no QR code.
    const std::optional<documents::TQrMatrix> qr =
        documents::EncodeQr("TELLARY-TEST " + printer.Name + " " + printer.Paper + "mm");

    // 2000 rows is only room to draw in; the copy at the end keeps what was used.
    QImage image(width, 2000, QImage::Format_RGB32);
    // Point sizes then turn into the head's own dots.
    const int dotsPerMeter = static_cast<int>(documents::kRollDotsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    int y = kMargin;
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QTextOption wrap(Qt::AlignLeft);
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        bool first = true;
        for (const QString& line : lines) {
            painter.setFont(StripFont(first ? 10 : 8.5, first));
            first = false;
            // Each line gets up to 400 rows; the measured wrapped height, plus 4, moves `y` on.
            const QRectF room(kMargin, y, width - 2 * kMargin, 400);
            const QRectF used = painter.boundingRect(room, line, wrap);
            painter.drawText(room, line, wrap);
            y += static_cast<int>(used.height()) + 4;
        }
        y += 6;
        // The rule ignores the margins so that it spans the whole printable width.
        painter.fillRect(0, y, width, 3, Qt::black);
        y += 3 + 12;
        if (qr) {
            const int module = 4;
            const int side = qr->size * module;
            // With 25 modules, side is 100; on 384 dots it starts at x 142.
            documents::PaintQr(painter, *qr, (width - side) / 2, y, module);
            y += side;
        }
        y += kMargin;
    }
    // The painter is closed above; a taller drawing is clipped to the canvas.
    return image.copy(0, 0, width, std::min(y, image.height()));
}

}  // namespace tellary
