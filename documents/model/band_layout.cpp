/*
 * Turns a template and its data into a layout. LayOutBands walks the bands in print order, keeps
 * each data set's current row in a row map while its master band prints, and stacks each printing
 * band under the one before. LayOut hands it LayBand, which sizes a band, expands its objects'
 * texts and pushes objects down under grown texts above them. Data the document lacks throws
 * TemplateError.
 */
#include "documents/model/band_layout.h"

#include <algorithm>
#include <cmath>

#include "core/json.h"
#include "core/money.h"
#include "documents/model/copy_mark.h"

namespace tellary::documents {
namespace {

using RowMap = TRowMap;

// A missing name and a name bound to null both throw, so callers can dereference the result.
const TMemTable& DataSet(const TReportData& data, std::string_view name) {
    const auto it = data.dataSets.find(name);
    if (it == data.dataSets.end() || it->second == nullptr)
        throw TemplateError("no data set " + std::string(name));
    return *it->second;
}

// The row map holds a set only while LayOutBands is inside its master band, header or footer, so a
// reference from any other band throws.
std::size_t CurrentRow(const RowMap& rows, std::string_view dataSet) {
    const auto it = rows.find(dataSet);
    if (it == rows.end())
        throw TemplateError("data set " + std::string(dataSet) + " is used outside its band");
    return it->second;
}

// Formats by the field's declared kind, not by what the cell holds; an empty Boolean cell prints
// False.
std::string FieldText(const TMemTable& table, std::size_t row, std::string_view field,
                      const TNumberFormat& format) {
    if (table.FieldIndex(field) < 0)
        throw TemplateError("no field " + std::string(field) + " in " + table.dataSetName());
    const TValue& v = table.Value(row, field);
    const TFieldKind kind = table.Field(table.FieldIndex(field)).kind;
    if (kind == TFieldKind::Integer || kind == TFieldKind::Float) {
        // An empty count or sum prints as 0, as the clerk expects on a report.
        return FormatNumber(table.AsFloat(row, field), format);
    }
    if (kind == TFieldKind::Boolean) {
        if (std::holds_alternative<std::monostate>(v)) return "False";
        return table.AsBoolean(row, field) ? "True" : "False";
    }
    return table.AsString(row, field);
}

// NotZero and IsTrue test alike: the field of the current row is read as a number, so True counts
// as 1 and an empty cell as 0.
bool Holds(const TCondition& c, const TReportData& data, const RowMap& rows) {
    switch (c.kind) {
        case TCondition::Kind::Always:
            return true;
        case TCondition::Kind::NotEmpty: {
            const auto it = data.variables.find(c.variable);
            if (it == data.variables.end()) throw TemplateError("no variable " + c.variable);
            return !it->second.empty();
        }
        case TCondition::Kind::NotZero:
        case TCondition::Kind::IsTrue: {
            const TMemTable& t = DataSet(data, c.dataSet);
            if (t.FieldIndex(c.field) < 0)
                throw TemplateError("no field " + c.field + " in " + c.dataSet);
            return t.AsFloat(CurrentRow(rows, c.dataSet), c.field) != 0.0;
        }
    }
    return false;
}

// Edges that only touch do not overlap: x 0 width 10 against x 10 width 5 gives 10 < 10, which is
// false.
bool Overlap(const TLaidObject& a, const TLaidObject& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width;
}

// The first heightIf rule that holds replaces the declared height; later rules are not tried.
TLaidBand LayBand(const TBand& band, const TReportData& data, const RowMap& rows,
                  const TTextMeasure& measure) {
    TLaidBand laid;
    laid.band = &band;
    laid.height = band.height;
    for (const THeightRule& rule : band.heightIf) {
        if (Holds(rule.condition, data, rows)) {
            laid.height = rule.height;
            break;
        }
    }
    std::vector<double> growth;
    for (const TReportObject& o : band.objects) {
        if (!Holds(o.printIf, data, rows)) continue;
        TLaidObject lo{&o, o.x, o.y, o.width, o.height, {}, o.font};
        if (o.altFontIf && Holds(*o.altFontIf, data, rows)) lo.font = o.altFont;
        if (o.kind != TObjectKind::Line) lo.text = ExpandText(o.text, o.format, data, rows);
        double grown = 0;
        // Only growing texts are measured, in the width less both side gaps; without a measure
        // nothing grows, and growth is never negative.
        if (o.kind == TObjectKind::Text && o.grow && measure) {
            const double need =
                measure(lo.font, lo.text, std::max(0.0, o.width - 2 * kTextGapX), o.wordWrap) +
                2 * kTextGapY;
            grown = std::max(0.0, need - o.height);
        }
        laid.objects.push_back(std::move(lo));
        growth.push_back(grown);
    }
    // An object moves down only as far as an object above it in its columns now reaches into
    // it: a text that grows into the gap below it moves nothing until it passes the gap.
    // Objects are taken top-down so that a move carries on down a column.
    std::vector<std::size_t> order(laid.objects.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return laid.objects[a].y < laid.objects[b].y;
    });
    double lowestBefore = 0, lowestAfter = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        TLaidObject& o = laid.objects[i];
        const double top = o.object->y;
        double shift = 0;
        // Only an object wholly above this one's declared top (0.001 allows for rounding) in
        // shared columns can push it, by how far its laid bottom now passes that top. Example: a
        // text at y 0 declared 20 high grows to 35; an object at y 24 moves 11, one at y 40 stays.
        for (std::size_t m = 0; m < k; ++m) {
            const TLaidObject& above = laid.objects[order[m]];
            const double aboveBottom = above.object->y + above.object->height;
            if (aboveBottom <= top + 0.001 && Overlap(above, o))
                shift = std::max(shift, above.y + above.height - top);
        }
        // The band grows by how far the lowest laid bottom passes the lowest declared one: a
        // 40-high band whose lowest object ended at 30 and now ends at 41 becomes 51.
        lowestBefore = std::max(lowestBefore, top + o.height);
        o.y += shift;
        o.height += growth[i];
        lowestAfter = std::max(lowestAfter, o.y + o.height);
    }
    // The band keeps the gap below its lowest object.
    const double extra = std::max(0.0, lowestAfter - lowestBefore);
    laid.height += extra;
    return laid;
}

}  // namespace

std::string FormatNumber(double value, const TNumberFormat& format) {
    if (format.kind == TNumberFormat::Kind::Fixed)
        return money::FormatAmount(value, format.decimals);
    if (value == 0) return "0";  // no "-0"
    return json::FormatDouble(value);
}

// Text before each '[' is copied and the reference up to the next ']' replaced; an unclosed '['
// ends the scan and the tail is copied unchanged.
std::string ExpandText(const std::string& text, const TNumberFormat& format,
                       const TReportData& data, const RowMap& rows) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('[', pos);
        if (open == std::string::npos) break;
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string::npos) break;
        out.append(text, pos, open - pos);
        const std::string_view ref(text.data() + open + 1, close - open - 1);
        // For example [Goods."Price"] splits into set Goods and field Price; anything without the
        // dot-quote form and a closing quote is looked up as a variable name.
        const std::size_t dot = ref.find(".\"");
        if (dot != std::string_view::npos && ref.size() > dot + 2 && ref.back() == '"') {
            const std::string_view set = ref.substr(0, dot);
            const std::string_view field = ref.substr(dot + 2, ref.size() - dot - 3);
            const TMemTable& table = DataSet(data, set);
            out += FieldText(table, CurrentRow(rows, set), field, format);
        } else {
            const auto it = data.variables.find(ref);
            if (it == data.variables.end()) throw TemplateError("no variable " + std::string(ref));
            out += it->second;
        }
        pos = close + 1;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// Lets a band layer given to LayOutBands test conditions by the same rule as LayBand.
bool ConditionHolds(const TCondition& condition, const TReportData& data, const TRowMap& rows) {
    return Holds(condition, data, rows);
}

TLayout LayOut(const TReportTemplate& report, const TReportData& data,
               const TTextMeasure& measure) {
    return LayOutBands(report, data, [&](const TBand& band, const TRowMap& rows) {
        return LayBand(band, data, rows, measure);
    });
}

TLayout LayOutBands(const TReportTemplate& report, const TReportData& data,
                    const TBandLayer& layBand) {
    TLayout layout;
    RowMap rows;
    // Band tops are the running height, so layout.height ends as the sum of the printed bands'
    // heights.
    auto place = [&](const TBand& band) {
        if (!Holds(band.printIf, data, rows)) return;
        TLaidBand laid = layBand(band, rows);
        laid.top = layout.height;
        layout.height += laid.height;
        layout.bands.push_back(std::move(laid));
    };
    // The copy mark goes first and again before the band the template names; an original
    // leaves these out altogether.
    const std::size_t secondMark = data.copy ? SecondCopyMarkPlace(report) : report.bands.size();
    if (data.copy) place(CopyMarkBand());
    // A single endless page: the page header follows the title, the page footer closes the
    // document after the summary, whatever their place in the file.
    auto pass = [&](std::initializer_list<TBandKind> kinds) {
        for (std::size_t index = 0; index < report.bands.size(); ++index) {
            const TBand& band = report.bands[index];
            if (std::find(kinds.begin(), kinds.end(), band.kind) == kinds.end()) continue;
            // The mark goes in when the loop reaches that index, whether or not the band there
            // then prints.
            if (index == secondMark) place(CopyMarkBand());
            if (band.kind != TBandKind::MasterData) {
                place(band);
                continue;
            }
            const TMemTable& table = DataSet(data, band.dataSet);
            // Headers and footers belong to their rows: no rows, no header.
            if (table.RecordCount() == 0) continue;
            // Headers are laid with row 0 current.
            rows[band.dataSet] = 0;
            for (const TBand& h : band.header) place(h);
            for (std::size_t r = 0; r < table.RecordCount(); ++r) {
                rows[band.dataSet] = r;
                place(band);
                for (const TBand& child : band.children) place(child);
            }
            // Footers see the last row, row 2 of three; erasing the entry afterwards makes later
            // references to the set throw.
            rows[band.dataSet] = table.RecordCount() - 1;
            for (const TBand& f : band.footer) place(f);
            rows.erase(band.dataSet);
        }
    };
    // The five passes fix print order by kind; bands of one kind keep their file order.
    pass({TBandKind::Title});
    pass({TBandKind::PageHeader});
    pass({TBandKind::MasterData});
    pass({TBandKind::Summary});
    pass({TBandKind::PageFooter});
    if (data.copy && secondMark == report.bands.size()) place(CopyMarkBand());
    return layout;
}

}  // namespace tellary::documents
