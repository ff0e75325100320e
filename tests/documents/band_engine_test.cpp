// The band engine on small templates: what prints, in which order, how growth moves things,
// and that document text is printed as it is, never interpreted.

#include <gtest/gtest.h>

#include "documents/model/band_layout.h"
#include "documents/model/report_template.h"

namespace tellary::documents {
namespace {

// A title, a master band over "frxDBRows" with a header, a conditional child and a footer, a
// summary and a page footer, deliberately listed out of print order.
constexpr const char* kFixture = R"({"name": "fixture", "bands": [
  {"kind": "pageFooter", "name": "Foot", "height": 10},
  {"kind": "summary", "name": "Sum", "height": 20},
  {"kind": "masterData", "name": "Row", "dataSet": "frxDBRows", "height": 30,
   "header": {"name": "Head", "height": 5},
   "children": [{"name": "Extra", "height": 7, "printIf": {"notZero": "frxDBRows.extra"}}],
   "footer": {"name": "Tail", "height": 9, "heightIf": [{"if": {"notEmpty": "who"}, "height": 90}]},
   "objects": [
     {"type": "text", "x": 0, "width": 100, "height": 22, "grow": true,
      "text": "[frxDBRows.\"label\"]"},
     {"type": "text", "x": 0, "y": 22, "width": 100, "height": 8, "text": "below"},
     {"type": "text", "x": 150, "y": 22, "width": 100, "height": 8, "text": "beside"}]},
  {"kind": "pageHeader", "name": "Ad", "height": 40, "printIf": {"notEmpty": "ad"}},
  {"kind": "title", "name": "Title", "height": 100}
]})";

// Parses kFixture afresh per test and binds rows under the data set name the master band uses.
// data stores a pointer to the member rows, so data is only valid while its Fixture lives. Both
// variables start empty, so Ad does not print and Tail keeps height 9.
struct Fixture {
    TReportTemplate report = ParseTemplate(kFixture);
    TMemTable rows{"frxDBRows", {{"label", TFieldKind::Text}, {"extra", TFieldKind::Float}}};
    TReportData data;
    Fixture() {
        data.variables = {{"ad", ""}, {"who", ""}};
        data.dataSets["frxDBRows"] = &rows;
    }
    // extra is set only when nonzero, so a zero row leaves the field unset; the notZero condition
    // treats that as zero and skips Extra.
    void Row(const std::string& label, double extra) {
        rows.Append();
        rows.Set("label", label);
        if (extra != 0) rows.Set("extra", extra);
    }
};

std::vector<std::string> Names(const TLayout& layout) {
    std::vector<std::string> names;
    for (const auto& band : layout.bands) names.push_back(band.band->name);
    return names;
}

// Pretends every text with more than 5 characters needs two lines of 20 units.
double TwoLinesWhenLong(const TFontSpec&, const std::string& text, double, bool) {
    return text.size() > 5 ? 40 : 20;
}

// Print order follows band kinds, not the listing: title, page header, rows header, rows with
// their children, rows footer, summary, page footer. Row "b" has extra 3, so Extra follows it; row
// "a" gets none.
TEST(BandLayout, PrintsBandsInPageOrderWithRowsAndConditionalChildren) {
    Fixture f;
    f.Row("a", 0);
    f.Row("b", 3);
    const TLayout layout = LayOut(f.report, f.data);
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"Title", "Head", "Row", "Row", "Extra",
                                                       "Tail", "Sum", "Foot"}));
    // 100 + 5 + 30 + 30 + 7 + 9 + 20 + 10 = 211.
    EXPECT_DOUBLE_EQ(layout.height, 100 + 5 + 30 + 30 + 7 + 9 + 20 + 10);
    // Bands follow each other without gaps.
    double top = 0;
    for (const auto& band : layout.bands) {
        EXPECT_DOUBLE_EQ(band.top, top) << band.band->name;
        top += band.height;
    }
}

// A non-empty ad adds Ad after Title. A non-empty who switches Tail to 90 through heightIf.
// Without rows, Head and Tail vanish, so tailHeight 0 is never compared there.
TEST(BandLayout, ConditionalBandsAndHeights) {
    struct Case {
        const char* ad;
        const char* who;
        bool withRows;
        std::vector<std::string> names;
        double tailHeight;
    };
    const Case cases[] = {
        {"", "", true, {"Title", "Head", "Row", "Tail", "Sum", "Foot"}, 9},
        {"buy more", "", true, {"Title", "Ad", "Head", "Row", "Tail", "Sum", "Foot"}, 9},
        {"", "123", true, {"Title", "Head", "Row", "Tail", "Sum", "Foot"}, 90},
        // No rows: neither the header nor the footer of the rows prints.
        {"", "123", false, {"Title", "Sum", "Foot"}, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.data.variables["ad"] = c.ad;
        f.data.variables["who"] = c.who;
        if (c.withRows) f.Row("a", 0);
        const TLayout layout = LayOut(f.report, f.data);
        EXPECT_EQ(Names(layout), c.names) << c.ad << "/" << c.who;
        for (const auto& band : layout.bands)
            if (band.band->name == "Tail") {
                EXPECT_DOUBLE_EQ(band.height, c.tailHeight);
            }
    }
}

// The label measures 40, and with a gap above and below it outgrows its declared 22 by growth. The
// object starting at y 22 in the same x range moves by all of it; the one at x 150 stays. The band
// grows by the same amount.
TEST(BandLayout, GrowingTextPushesDownWhatIsBelowItOnly) {
    Fixture f;
    f.Row("a long label", 0);
    const TLayout layout = LayOut(f.report, f.data, TwoLinesWhenLong);
    // Index 2 is Row because only Title and Head precede it when ad is empty.
    const TLaidBand& row = layout.bands.at(2);
    ASSERT_EQ(row.band->name, "Row");
    ASSERT_EQ(row.objects.size(), 3u);
    const double growth = 40 + 2 * kTextGapY - 22;
    EXPECT_DOUBLE_EQ(row.objects[0].height, 22 + growth);
    EXPECT_DOUBLE_EQ(row.objects[1].y, 22 + growth);  // same column: moved
    EXPECT_DOUBLE_EQ(row.objects[2].y, 22);           // other column: stays
    EXPECT_DOUBLE_EQ(row.height, 30 + growth);
}

// A text that grows into the gap below it moves what is below only by as much as it reaches
// into it: 10 units into a 12-unit gap move nothing, 14 move 2. The band grows by as much as
// its lowest object comes down.
TEST(BandLayout, GrowthMovesWhatIsBelowOnlyByWhatReachesIntoIt) {
    // grower spans 0 to 40, then a 12-unit gap up to below at 52, then last at 70, directly under
    // below; beside shares below's rows in the next column.
    const TReportTemplate report = ParseTemplate(R"({"name": "gap", "bands": [
      {"kind": "title", "name": "Foot", "height": 76, "objects": [
        {"type": "text", "x": 0, "width": 150, "height": 40, "grow": true, "text": "[grower]"},
        {"type": "text", "x": 0, "y": 52, "width": 150, "height": 18, "text": "below"},
        {"type": "text", "x": 150, "y": 52, "width": 150, "height": 18, "text": "beside"},
        {"type": "text", "x": 0, "y": 70, "width": 150, "height": 6, "text": "last"}]}]})");
    const struct {
        double growth;
        double belowY;
        double bandHeight;
    } cases[] = {{0, 52, 76}, {10, 52, 76}, {12, 52, 76}, {14, 54, 78}, {40, 80, 104}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.growth);
        TReportData data;
        data.variables = {{"grower", "x"}};
        // For the expanded "x" this returns 40 + growth minus the two gaps, so once the engine
        // adds the gaps the text is exactly 40 + growth tall. Other texts measure 0 and keep their
        // declared height.
        const TTextMeasure measure = [&](const TFontSpec&, const std::string& text, double, bool) {
            return text == "x" ? 40 + c.growth - 2 * kTextGapY : 0.0;
        };
        const TLayout layout = LayOut(report, data, measure);
        const TLaidBand& band = layout.bands.at(0);
        EXPECT_DOUBLE_EQ(band.objects[0].height, 40 + c.growth);
        EXPECT_DOUBLE_EQ(band.objects[1].y, c.belowY);
        EXPECT_DOUBLE_EQ(band.objects[2].y, 52) << "another column never moves";
        EXPECT_DOUBLE_EQ(band.objects[3].y, c.belowY + 18) << "a move carries down the column";
        EXPECT_DOUBLE_EQ(band.height, c.bandHeight);
    }
}

// "ab" measures 20, so the text keeps its declared 22 and the band its 30.
TEST(BandLayout, ShortTextKeepsItsDeclaredHeight) {
    Fixture f;
    f.Row("ab", 0);
    const TLayout layout = LayOut(f.report, f.data, TwoLinesWhenLong);
    ASSERT_EQ(layout.bands.at(2).band->name, "Row");
    EXPECT_DOUBLE_EQ(layout.bands[2].height, 30);
    EXPECT_DOUBLE_EQ(layout.bands[2].objects[0].height, 22);
}

// current points the data set at row 0. Inserted values containing brackets are not expanded
// again, so "[org_bin]" stays literal. A Float in general format prints 1500.5, and fixed with 2
// digits prints 1500.50. An Integer never set prints 0. An unclosed "[" stays as text, while an
// empty "[]" throws TemplateError.
TEST(TextExpansion, ValuesAreInsertedLiterallyAndNeverEvaluated) {
    TMemTable rows{
        "frxDBRows",
        {{"name", TFieldKind::Text}, {"sum", TFieldKind::Float}, {"count", TFieldKind::Integer}}};
    rows.Append();
    rows.Set("name", std::string("[org_bin] 'x' \"y\""));
    rows.Set("sum", 1500.5);
    TReportData data;
    data.variables = {{"org_bin", "123"}, {"org_title", "ТОО \"[org_bin]\" 'Ақ' ₸"}};
    data.dataSets["frxDBRows"] = &rows;
    // std::less<> makes the map's comparator transparent, so lookups need not build a std::string
    // key.
    const std::map<std::string, std::size_t, std::less<>> current{{"frxDBRows", 0}};
    const TNumberFormat general;
    const TNumberFormat fixed{TNumberFormat::Kind::Fixed, 2};
    struct Case {
        const char* text;
        TNumberFormat format;
        const char* expected;
    } const cases[] = {
        {"[org_title]", general, "ТОО \"[org_bin]\" 'Ақ' ₸"},
        {"<[frxDBRows.\"name\"]>", general, "<[org_bin] 'x' \"y\">"},
        {"[frxDBRows.\"sum\"] ₸", fixed, "1500.50 ₸"},
        {"[frxDBRows.\"sum\"]₸", general, "1500.5₸"},
        {"[frxDBRows.\"count\"]", general, "0"},  // never set: prints 0
        {"[frxDBRows.\"count\"]₸", fixed, "0.00₸"},
        {"no [reference here", general, "no [reference here"},
        {"[]", general, nullptr},
    };
    for (const Case& c : cases) {
        if (c.expected == nullptr) {
            EXPECT_THROW(ExpandText(c.text, c.format, data, current), TemplateError) << c.text;
        } else {
            EXPECT_EQ(ExpandText(c.text, c.format, data, current), c.expected) << c.text;
        }
    }
}

TEST(TextExpansion, UnknownVariableOrFieldFailsThePreparation) {
    Fixture f;
    // kFixture lists the title last, so back() is the title band, and an object with an unknown
    // name is added to it.
    f.report.bands.back().objects.push_back({});  // the title
    f.report.bands.back().objects.back().text = "[nobody]";
    EXPECT_THROW(LayOut(f.report, f.data), TemplateError);
}

TEST(TemplateParsing, RefusesWhatItDoesNotUnderstand) {
    // Each text must be refused: not JSON, bands not an array, an unknown kind, a misspelled
    // member, an unknown font family, a condition field without a dot, masterData without a
    // dataSet, a dataSet on a title, and a qr object of zero width.
    const char* bad[] = {
        "not json",
        R"({"bands": {}})",
        R"({"bands": [{"kind": "banner", "height": 1}]})",
        R"({"bands": [{"kind": "title", "hieght": 1}]})",
        R"({"bands": [{"kind": "title", "objects": [{"type": "text", "x": 300, "width": 20}]}]})",
        R"({"bands": [{"kind": "title", "objects": [{"font": {"family": "Comic Sans"}}]}]})",
        R"({"bands": [{"kind": "title", "printIf": {"notZero": "nodot"}}]})",
        R"({"bands": [{"kind": "masterData", "height": 1}]})",
        R"({"bands": [{"kind": "title", "dataSet": "x"}]})",
        R"({"bands": [{"kind": "title", "objects": [{"type": "qr", "width": 0}]}]})",
    };
    for (const char* text : bad) EXPECT_THROW(ParseTemplate(text), TemplateError) << text;
}

}  // namespace
}  // namespace tellary::documents
