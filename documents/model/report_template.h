#pragma once
// A document template kept as data: bands in print order with their objects. Templates are
// JSON files (documents/templates/*.json); ParseTemplate turns one into this model and refuses
// anything it does not understand, so a typo in a template fails loudly in the tests instead of
// printing a wrong receipt.
//
// Template JSON:
//   { "name": "rptTicket", "bands": [ <band>... ], "copyMark": {"before": "PageFooter"} }
// copyMark (optional): the band a copy's second mark stands before (documents/model/copy_mark.h).
// band:
//   { "kind": "title" | "pageHeader" | "masterData" | "summary" | "pageFooter",
//     "name": "...", "height": 30, "heightIf": [ {"if": <condition>, "height": 112} ],
//     "printIf": <condition>, "objects": [ <object>... ],
//     masterData only: "dataSet": "frxDBTicket", "header": <band>, "children": [<band>...],
//                      "footer": <band> }
// object:
//   { "type": "text" | "line" | "qr", "x": 0, "y": 0, "width": 312, "height": 22,
//     "text": "ФЧ №[shift_document_number] [frxDBTicket.\"sum\"]",
//     "font": {"family": "IBM Plex Sans", "size": 10}, "fontIf": {"if": <condition>, "font": ...},
//     "hAlign": "left|center|right", "vAlign": "top|center|bottom", "wordWrap": true,
//     "grow": false, "format": "general" | "fixed2", "printIf": <condition>,
//     qr only: "moduleSize": 2 }
// condition: {"notEmpty": "variable"} | {"notZero": "frxDBTicket.discount_sum"} |
//            {"isTrue": "frxDBTicketAmounts.isSemiBoldText"}
// Positions and sizes are in 1/96 inch inside the printable width.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tellary::documents {

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TBandKind { Title, PageHeader, Header, MasterData, Child, Footer, Summary, PageFooter };
enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Center, Bottom };
enum class TObjectKind { Text, Line, QrCode };

struct TCondition {
    enum class Kind { Always, NotEmpty, NotZero, IsTrue };
    Kind kind = Kind::Always;
    std::string variable;  // NotEmpty
    std::string dataSet;   // NotZero, IsTrue
    std::string field;
};

struct TFontSpec {
    std::string family = "IBM Plex Sans";
    double size = 10;
    bool operator==(const TFontSpec&) const = default;
};

struct TNumberFormat {
    enum class Kind { General, Fixed };
    Kind kind = Kind::General;
    int decimals = 2;
};

struct TReportObject {
    TObjectKind kind = TObjectKind::Text;
    double x = 0, y = 0, width = 312, height = 0;
    std::string text;
    TFontSpec font;
    std::optional<TCondition> altFontIf;
    TFontSpec altFont;
    THAlign hAlign = THAlign::Left;
    TVAlign vAlign = TVAlign::Top;
    bool wordWrap = true;
    bool grow = false;
    TNumberFormat format;
    TCondition printIf;
    double moduleSize = 2;
};

struct THeightRule {
    TCondition condition;
    double height = 0;
};

struct TBand {
    TBandKind kind = TBandKind::Title;
    std::string name;
    double height = 0;
    std::vector<THeightRule> heightIf;
    TCondition printIf;
    std::vector<TReportObject> objects;
    // Master data only.
    std::string dataSet;
    std::vector<TBand> header;  // zero or one
    std::vector<TBand> children;
    std::vector<TBand> footer;  // zero or one
};

struct TReportTemplate {
    std::string name;
    std::vector<TBand> bands;
    std::string copyMarkBefore;  // empty: before the closing band
};

// The page frame every document shares.
inline constexpr double kPaperWidthMm = 95.25;
inline constexpr double kSideMarginMm = 6.35;
inline constexpr double kPrintableWidth = 312;  // 1/96 inch
inline constexpr double kUnitsPerInch = 96;

// Throws TemplateError (with the JSON path) for text that is not a valid template.
TReportTemplate ParseTemplate(std::string_view jsonText);

}  // namespace tellary::documents
