/*
 * Reflows each band of a designed template onto a roll strip `width` units wide. LayOutRoll hands
 * every band to FlowBand, which keeps the objects whose conditions hold, expands their texts,
 * measures them through the painter's TRollMetrics and groups them into rows by vertical overlap.
 * It then walks lines and rows from the top down. PlaceRow splits a row into columns by horizontal
 * overlap and keeps, redistributes or stacks their widths, and PlaceColumn stacks a column's
 * objects and reports its height. Rows and columns hold pointers into FlowBand's `items` vector,
 * which is not resized once those pointers are taken.
 */
#include "documents/model/roll_layout.h"

#include <algorithm>

namespace tellary::documents {
namespace {

// Tolerance for comparing designed edges: an object whose top equals the previous row's bottom
// starts a new row instead of joining it, and the same holds for columns side by side.
constexpr double kEpsilon = 0.001;

// An object of the band that prints, with its final text and the font it prints in.
struct TItem {
    const TReportObject* object = nullptr;
    std::string text;
    TFontSpec font;
    double need = 0;  // the width of its longest line, or its QR code's side
};

// left/right start as the first object's designed span and widen as overlapping objects join;
// x/width are set by PlaceRow, and need is the largest need among its items.
struct TColumn {
    double left = 0, right = 0;  // designed
    std::vector<const TItem*> items;
    double need = 0;
    double x = 0, width = 0;  // on the strip
};

// top/bottom grow as overlapping items join, so a tall item can pull later items into the same
// row.
struct TRow {
    double top = 0, bottom = 0;  // designed
    std::vector<const TItem*> items;
};

// Places the column's objects one under the other from `top`; returns the column's height.
double PlaceColumn(const TColumn& column, double top, double rowTop, bool alone, bool centreQr,
                   const TRollMetrics& metrics, std::vector<TLaidObject>& out) {
    // Objects map proportionally from the designed span into the column's strip width. For
    // example, span 0..100 with column width 40 places an object at x 50, width 50 at column.x +
    // 20 with width 20. The clamp avoids dividing by a zero-width span.
    const double span = std::max(kEpsilon, column.right - column.left);
    double y = 0;
    double designedBottom = rowTop;
    for (const TItem* item : column.items) {
        const TReportObject& o = *item->object;
        // Only the designed gap below the lowest bottom so far counts, scaled down: a
        // designedBottom of 30 and o.y of 40 add 10 * 0.35 = 3.5 units, and overlapping objects
        // add nothing.
        y += std::max(0.0, o.y - designedBottom) * kRollSpaceScale;
        designedBottom = std::max(designedBottom, o.y + o.height);
        const double x = column.x + (o.x - column.left) / span * column.width;
        const double width = o.width / span * column.width;
        if (o.kind == TObjectKind::QrCode) {
            // The box is the code itself, placed as the object aligns it in its room.
            const double side = item->need;
            // A text that no QR version can hold measures 0 and takes no place or height.
            if (side <= 0) continue;
            const THAlign align = centreQr ? THAlign::Center : o.hAlign;
            double left = x;
            if (align == THAlign::Right) left = x + width - side;
            if (align == THAlign::Center) left = x + (width - side) / 2;
            out.push_back({&o, std::max(0.0, left), top + y, side, side, item->text, item->font});
            y += side;
            continue;
        }
        double height =
            metrics.height(item->font, item->text, std::max(0.0, width - 2 * kTextGapX)) +
            2 * kTextGapY;
        // A text alone in its row never ends up shorter than half its designed height.
        if (alone) height = std::max(height, o.height * kRollHeadingScale);
        out.push_back({&o, x, top + y, width, height, item->text, item->font});
        y += height;
    }
    return y;
}

// Lays out one row from `top`; returns its height.
double PlaceRow(const TRow& row, double top, double width, const TRollMetrics& metrics,
                std::vector<TLaidObject>& out) {
    // Sorted on a copy, so the row keeps its top-down order for the stacked case.
    std::vector<const TItem*> items = row.items;
    std::stable_sort(items.begin(), items.end(),
                     [](const TItem* a, const TItem* b) { return a->object->x < b->object->x; });
    std::vector<TColumn> columns;
    for (const TItem* item : items) {
        const TReportObject& o = *item->object;
        // Items come sorted by x, so only the last column can overlap the next item.
        if (!columns.empty() && o.x < columns.back().right - kEpsilon) {
            columns.back().right = std::max(columns.back().right, o.x + o.width);
        } else {
            columns.push_back({o.x, o.x + o.width, {}, 0, 0, 0});
        }
        columns.back().items.push_back(item);
        columns.back().need = std::max(columns.back().need, item->need);
    }
    // For example, a 200-unit strip gives a scale of about 0.64, so a column designed 0..156 gets
    // 100 units.
    const double scale = width / kPrintableWidth;
    std::size_t widest = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        TColumn& c = columns[i];
        std::stable_sort(c.items.begin(), c.items.end(), [](const TItem* a, const TItem* b) {
            return a->object->y < b->object->y;
        });
        c.x = c.left * scale;
        c.width = (c.right - c.left) * scale;
        // Ties keep the earliest column as the widest.
        if (c.right - c.left > columns[widest].right - columns[widest].left + kEpsilon) widest = i;
    }

    bool scaled = true;
    for (const TColumn& c : columns)
        if (c.need > c.width + kEpsilon) scaled = false;
    bool stacked = false;
    // A single column that does not fit keeps its scaled width and its text wraps.
    if (!scaled && columns.size() > 1) {
        // Columns before the widest keep at least their share, so that what follows them
        // (a position's name after its number) starts at the same place row after row; those
        // after it (sums, right-aligned) give it all they do not need.
        const auto otherWidth = [&](std::size_t i) {
            return i < widest ? std::max(columns[i].width, columns[i].need) : columns[i].need;
        };
        // Room starts at the first column, so the designed left indent survives.
        const double start = columns.front().x;
        const double room = width - start;
        double others = 0;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (i != widest) others += otherWidth(i);
        const double rest = room - others;
        // For example, room 200, others 60 and rest 140: a widest need of 180 fails the first
        // test, but 140 >= 0.6 * 200, so the widest gets 140 and wraps. With others at 100, rest
        // 100 passes neither test and the columns stack.
        if (rest > kEpsilon &&
            (rest >= columns[widest].need - kEpsilon || rest >= kWidestShare * room)) {
            double x = start;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                TColumn& c = columns[i];
                c.width = i == widest ? rest : otherWidth(i);
                c.x = x;
                x += c.width;
            }
        } else {
            stacked = true;
            for (TColumn& c : columns) {
                c.x = start;
                c.width = room;
            }
        }
    }

    const bool alone = row.items.size() == 1;
    if (stacked) {
        double y = 0;
        for (const TColumn& c : columns)
            y += PlaceColumn(c, top + y, c.items.front()->object->y, alone, true, metrics, out);
        return y;
    }
    double height = 0;
    // Output index ranges per column, used below to stretch single texts.
    std::vector<std::pair<std::size_t, std::size_t>> placed;
    for (const TColumn& c : columns) {
        const std::size_t first = out.size();
        height = std::max(height, PlaceColumn(c, top, row.top, alone, false, metrics, out));
        placed.emplace_back(first, out.size());
    }
    // A text alone in its column reaches down to the row's bottom, so that it aligns within
    // the row as it does on the designed page (a sum centred beside its label).
    for (const auto& [first, end] : placed) {
        // A column whose only QR code was dropped has an empty range and is skipped.
        if (end - first != 1 || out[first].object->kind != TObjectKind::Text) continue;
        // For example, a row 40 high with a 20-high text at its top stretches that text to 40, so
        // its vAlign centre works.
        out[first].height = std::max(out[first].height, top + height - out[first].y);
    }
    return height;
}

TLaidBand FlowBand(const TBand& band, const TReportData& data, const TRowMap& rows, double width,
                   const TRollMetrics& metrics) {
    TLaidBand laid;
    laid.band = &band;
    // The first heightIf rule that holds wins; if none holds, band.height is used.
    double designedHeight = band.height;
    for (const THeightRule& rule : band.heightIf) {
        if (ConditionHolds(rule.condition, data, rows)) {
            designedHeight = rule.height;
            break;
        }
    }

    std::vector<TItem> items;
    std::vector<const TReportObject*> lines;
    for (const TReportObject& o : band.objects) {
        // Hidden objects are dropped before measuring, so they take no room.
        if (!ConditionHolds(o.printIf, data, rows)) continue;
        if (o.kind == TObjectKind::Line) {
            lines.push_back(&o);
            continue;
        }
        TItem item{&o, ExpandText(o.text, o.format, data, rows), o.font, 0};
        if (o.altFontIf && ConditionHolds(*o.altFontIf, data, rows)) item.font = o.altFont;
        item.font = RollFont(item.font);
        // A text's need includes both side gaps, matching the width - 2 * kTextGapX that
        // PlaceColumn wraps into.
        item.need = o.kind == TObjectKind::QrCode
                        ? metrics.qrSide(item.text)
                        : metrics.width(item.font, item.text) + 2 * kTextGapX;
        items.push_back(std::move(item));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TReportObject* a, const TReportObject* b) { return a->y < b->y; });

    std::vector<const TItem*> byTop;
    for (const TItem& item : items) byTop.push_back(&item);
    std::stable_sort(byTop.begin(), byTop.end(),
                     [](const TItem* a, const TItem* b) { return a->object->y < b->object->y; });
    std::vector<TRow> flowRows;
    for (const TItem* item : byTop) {
        const TReportObject& o = *item->object;
        if (!flowRows.empty() && o.y < flowRows.back().bottom - kEpsilon) {
            flowRows.back().bottom = std::max(flowRows.back().bottom, o.y + o.height);
        } else {
            flowRows.push_back({o.y, o.y + o.height, {}});
        }
        flowRows.back().items.push_back(item);
    }

    // Lines and rows from the top down; a line at a row's top edge goes above it.
    double designedEnd = 0;
    double y = 0;
    std::size_t line = 0, row = 0;
    while (line < lines.size() || row < flowRows.size()) {
        // The next line goes first when no rows are left or when it sits at or above the next
        // row's top, so a line on a row's top edge prints above that row.
        const bool takeLine =
            row == flowRows.size() ||
            (line < lines.size() && lines[line]->y <= flowRows[row].top + kEpsilon);
        const double at = takeLine ? lines[line]->y : flowRows[row].top;
        y += std::max(0.0, at - designedEnd) * kRollSpaceScale;
        if (takeLine) {
            // Lines span the whole strip at zero height; designedEnd moves only to their y.
            laid.objects.push_back({lines[line], 0, y, width, 0, {}, lines[line]->font});
            designedEnd = std::max(designedEnd, at);
            ++line;
        } else {
            y += PlaceRow(flowRows[row], y, width, metrics, laid.objects);
            designedEnd = std::max(designedEnd, flowRows[row].bottom);
            ++row;
        }
    }
    // Designed space below the last content shrinks too; content that runs past the designed
    // height adds nothing.
    laid.height = y + std::max(0.0, designedHeight - designedEnd) * kRollSpaceScale;
    return laid;
}

}  // namespace

TFontSpec RollFont(const TFontSpec& designed) {
    TFontSpec font = designed;
    // For example, 10 or 12 pt becomes 8.5, and 16 pt becomes 12.
    font.size = designed.size <= 12 ? kRollBodySize : designed.size * 0.75;
    return font;
}

TLayout LayOutRoll(const TReportTemplate& report, const TReportData& data, double width,
                   const TRollMetrics& metrics) {
    // LayOutBands supplies each band with its row map; this callback only lays out that band's
    // contents.
    return LayOutBands(report, data, [&](const TBand& band, const TRowMap& rows) {
        return FlowBand(band, data, rows, width, metrics);
    });
}

}  // namespace tellary::documents
