#pragma once
// Lays a template out for its data: which bands print, in which order, how high each one is
// after its texts have grown, and the final text of every object. Painting is left to the
// caller; text measurement is passed in because only the painter knows the fonts.
//
// Substitution: "[name]" is the value of a variable, "[dataSet.\"field\"]" a field of the
// data set's current row. Values are inserted as they are and never scanned again, so a
// bracket or a quote inside a name or address is printed, not interpreted.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "documents/model/mem_table.h"
#include "documents/model/report_template.h"

namespace tellary::documents {

struct TReportData {
    std::map<std::string, std::string, std::less<>> variables;
    std::map<std::string, const TMemTable*, std::less<>> dataSets;
    // A copy drawn again from the journal: LayOut adds the copy mark (documents/model/copy_mark.h).
    bool copy = false;
};

// Height in 1/96 inch that `text` needs in `font` inside `width` (wrapped when wordWrap).
using TTextMeasure = std::function<double(const TFontSpec& font, const std::string& text,
                                          double width, bool wordWrap)>;

// Inner gaps of a text frame, in 1/96 inch, kept by both the layout and the painter.
inline constexpr double kTextGapX = 2;
inline constexpr double kTextGapY = 1;

struct TLaidObject {
    const TReportObject* object = nullptr;
    double x = 0, y = 0, width = 0, height = 0;  // y within the band
    std::string text;
    TFontSpec font;
};

struct TLaidBand {
    const TBand* band = nullptr;
    double top = 0;  // from the top of the document
    double height = 0;
    std::vector<TLaidObject> objects;
};

struct TLayout {
    std::vector<TLaidBand> bands;
    double height = 0;
};

// Expands the references of `text`; `row` is the current row of each data set by name.
// Throws TemplateError for a variable or data set the document does not have.
std::string ExpandText(const std::string& text, const TNumberFormat& format,
                       const TReportData& data,
                       const std::map<std::string, std::size_t, std::less<>>& rows);

// A number as the documents print it: general form with up to 15 significant digits, or
// fixed with the given decimals; "." whatever the locale.
std::string FormatNumber(double value, const TNumberFormat& format);

// Throws TemplateError when the template refers to data the document does not have. Without a
// measure, texts keep their declared heights. The layout points into `report`, which must
// outlive it.
TLayout LayOut(const TReportTemplate& report, const TReportData& data,
               const TTextMeasure& measure = {});

// The current row of each data set by name, while its bands are laid out.
using TRowMap = std::map<std::string, std::size_t, std::less<>>;

// Whether `condition` holds for the data and the current rows. Throws TemplateError for a
// variable or field the document does not have.
bool ConditionHolds(const TCondition& condition, const TReportData& data, const TRowMap& rows);

// Lays out one band that prints; `top` is left to the caller.
using TBandLayer = std::function<TLaidBand(const TBand& band, const TRowMap& rows)>;

// The bands of the template in print order for the data, each laid out by `layBand` and put
// under the one before: what LayOut does with its own band rule. Other papers lay their bands
// out differently but print the same bands in the same order.
TLayout LayOutBands(const TReportTemplate& report, const TReportData& data,
                    const TBandLayer& layBand);

}  // namespace tellary::documents
