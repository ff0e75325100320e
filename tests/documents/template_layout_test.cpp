// The four templates laid out for real data (no painting): which bands print, in which order
// and how high, and the texts that carry a rule of their own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "documents/model/band_layout.h"
#include "documents/model/copy_mark.h"
#include "tests/documents/document_fixtures.h"

namespace tellary {
namespace {

using namespace fixtures;
using proto::common::TOperationTypeEnum;
using proto::report::TReportTypeEnum;
using proto::ticket::TItemTypeEnum;

// Reads the named template's JSON from the documents/templates folder under TELLARY_SOURCE_DIR, or
// under the working directory when that variable is unset, and parses it.
documents::TReportTemplate Template(const std::string& name) {
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/documents/templates/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return documents::ParseTemplate(text.str());
}

// One laid-out band reduced to its name and height; the defaulted == compares both, and operator<<
// prints "Position:30" so a failed vector comparison shows which band differs.
struct Laid {
    std::string name;
    double height;
    bool operator==(const Laid&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Laid& b) {
    return os << b.name << ":" << b.height;
}

// Keeps the layout's order, so repeated bands such as Position and Sum appear once per time they
// print.
std::vector<Laid> Bands(const documents::TLayout& layout) {
    std::vector<Laid> bands;
    for (const auto& b : layout.bands) bands.push_back({b.band->name, b.height});
    return bands;
}

// Laid-out bands point into their template, so each template lives for the whole test run.
#define TEMPLATE_OF(name)                                            \
    const documents::TReportTemplate& Template_##name() {            \
        static const documents::TReportTemplate t = Template(#name); \
        return t;                                                    \
    }
// Each expansion defines a function that reads its template file once, on the first call, and
// hands back the same object after that.
TEMPLATE_OF(rptTicket)
TEMPLATE_OF(rptSection)
TEMPLATE_OF(rptZX)
TEMPLATE_OF(rptMoneyPlacement)
#undef TEMPLATE_OF

const documents::TLaidBand& Band(const documents::TLayout& layout, const std::string& name) {
    // Returns the first band with that name, so for a band that prints several times only its
    // first copy is seen; a missing band throws and fails the test.
    for (const auto& b : layout.bands)
        if (b.band->name == name) return b;
    throw std::out_of_range("no band " + name);
}

// A position prints as Position, then its modifiers in list order, then Sum, then Vat only if it
// carries a tax; the second item has no tax and gets no Vat band.
TEST(ReceiptLayout, BandsFollowThePositionsAndTheirModifiers) {
    TicketFixture tk;
    // As the expected texts show, a quantity of 2000 prints as 2 and a tax percent of 12000 prints
    // as 12%, so the first Sum reads 2 x 250 and its amount 500.00.
    tk.t.itemsList = {
        Commodity("Нан", 2000, Money(250), Money(500), "796", 12000, Money(48, 21)),
        Modifier(TItemTypeEnum::ITEM_TYPE_DISCOUNT, Money(50)),
        Modifier(TItemTypeEnum::ITEM_TYPE_MARKUP, Money(30)),
        Commodity("Сүт", 1000, Money(1000), Money(1000), "796"),
    };
    tk.t.amounts.taken = Money(1500);
    TdmReportData dm;
    tk.Fill(dm);
    const auto layout = documents::LayOut(Template_rptTicket(), dm.Data());
    EXPECT_EQ(Bands(layout), (std::vector<Laid>{{"ReportTitle", 132},
                                                {"PositionsHeader", 62},
                                                {"Position", 30},
                                                {"Discount", 30},
                                                {"Markup", 30},
                                                {"Sum", 30},
                                                {"Vat", 30},
                                                {"Position", 30},
                                                {"Sum", 30},
                                                {"AmountsHeader", 48},
                                                {"AmountLine", 30},
                                                {"AmountLine", 30},
                                                {"Buyer", 24},
                                                {"PageFooter", 328}}));
    // Object 0 of these bands is the label and object 1 the value; Band picks the first Sum, which
    // belongs to the first item.
    EXPECT_EQ(Band(layout, "Discount").objects.at(1).text, "50.00 ₸");
    EXPECT_EQ(Band(layout, "Sum").objects.at(0).text, "2 Дана/шт x 250 ₸");
    EXPECT_EQ(Band(layout, "Sum").objects.at(1).text, "500.00 ₸");
    EXPECT_EQ(Band(layout, "Vat").objects.at(0).text, "ҚҚС/НДС 12%");
}

TEST(ReceiptLayout, BuyerFooterAndAdvertising) {
    // An empty BIN leaves the Buyer band at 24 with one object; a BIN grows it to 112 with three,
    // the second being the bilingual ID line; a non-empty advertising text puts Advertising right
    // after ReportTitle.
    struct Case {
        const char* bin;
        const char* ad;
        double buyerHeight;
        std::size_t buyerObjects;
        bool advertising;
    } const cases[] = {
        {"", "", 24, 1, false},
        {"850101300123", "", 112, 3, false},
        {"", "Жеңілдіктер апталығы!", 24, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bin) + "/" + c.ad);
        TicketFixture tk;
        tk.t.itemsList = {Commodity("Нан", 1000, Money(1500), Money(1500), "796")};
        TdmReportData dm;
        tk.Fill(dm, c.bin, c.ad);
        const auto layout = documents::LayOut(Template_rptTicket(), dm.Data());
        const auto& buyer = Band(layout, "Buyer");
        EXPECT_DOUBLE_EQ(buyer.height, c.buyerHeight);
        EXPECT_EQ(buyer.objects.size(), c.buyerObjects);
        EXPECT_EQ(layout.bands.at(1).band->name == "Advertising", c.advertising);
        // The ID line exists only when a BIN was given.
        if (c.bin[0] != '\0') {
            EXPECT_EQ(buyer.objects.at(1).text,
                      "Сатып алушының ЖСН (БСН)/\nИИН (БИН) покупателя " + std::string(c.bin));
        }
    }
}

// The shift document number 7 prints padded to five digits, and the offline number 3 prints with
// the bilingual autonomous label.
TEST(ReceiptLayout, FooterCarriesTheTicketsNumbers) {
    TicketFixture tk;
    tk.t.itemsList = {Commodity("Нан", 1000, Money(1500), Money(1500), "796")};
    tk.t.shift_document_number = 7;
    tk.t.offline_ticket_number = 3;
    TdmReportData dm;
    tk.Fill(dm);
    const auto layout = documents::LayOut(Template_rptTicket(), dm.Data());
    std::vector<std::string> texts;
    for (const auto& o : Band(layout, "PageFooter").objects) texts.push_back(o.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ФЧ №00007"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ФБ/ФП 3 (автономды/автономный)"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "https://check.example.kz/t?i=1"),
              texts.end());  // the QR code's text
}

// The factory and registration numbers may grow into the 12 units above the fiscal sign and
// the VAT certificate; those move only by what passes that gap, each in its own column.
TEST(ReceiptLayout, FooterTextsMoveOnlyByWhatGrowsIntoThem) {
    // The gap is 12: a growth of 10 fits and nothing moves; 14 passes it by 2, so its column's
    // text moves from 268 to 270 and the footer grows from 328 to 330; with 20 and 13 the serial
    // column moves 8 (to 276), the registration column 1 (to 269), and the footer grows by the
    // larger, 8, to 336.
    const struct {
        double serialGrowth, registrationGrowth;
        double fiscalY, vatY, footerHeight;
    } cases[] = {
        {0, 0, 268, 268, 328},  {10, 0, 268, 268, 328},  {14, 0, 270, 268, 330},
        {0, 14, 268, 270, 330}, {20, 13, 276, 269, 336},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.serialGrowth << "/" << c.registrationGrowth);
        TicketFixture tk;
        tk.t.itemsList = {Commodity("Нан", 1000, Money(1500), Money(1500), "796")};
        TdmReportData dm;
        tk.Fill(dm);
        // Every text keeps its declared height except the two numbers, grown as asked.
        const documents::TTextMeasure measure = [&](const documents::TFontSpec&,
                                                    const std::string& text, double, bool) {
            // The box height of these texts is 40 less the text gap above and below; the measure
            // returns it plus the wanted growth, and 0 for every other text.
            const double declared = 40 - 2 * documents::kTextGapY;
            // rfind with position 0 is a starts-with test.
            if (text.rfind("МЗН/ЗНМ", 0) == 0) return declared + c.serialGrowth;
            if (text.rfind("МТН/РНМ", 0) == 0) return declared + c.registrationGrowth;
            return 0.0;
        };
        const auto layout = documents::LayOut(Template_rptTicket(), dm.Data(), measure);
        const auto& footer = Band(layout, "PageFooter");
        // Gives the y of the first footer text starting with the prefix; a missing text throws,
        // failing the case.
        auto at = [&](const std::string& prefix) {
            for (const auto& o : footer.objects)
                if (o.text.rfind(prefix, 0) == 0) return o.y;
            throw std::out_of_range("no text " + prefix);
        };
        EXPECT_DOUBLE_EQ(at("ФБ/ФП"), c.fiscalY);
        EXPECT_DOUBLE_EQ(at("ҚҚС сериясы/"), c.vatY);
        EXPECT_DOUBLE_EQ(at("Ауысым/Смена"), 152) << "texts above never move";
        EXPECT_DOUBLE_EQ(footer.height, c.footerHeight);
    }
}

// Only the first section has sales; the second has no rows and still prints its own Section band.
TEST(ReportLayout, SectionBlocksAndRunningTotals) {
    proto::report::TZXReport r;
    r.sectionsList = {Section("1", {{TOperationTypeEnum::OPERATION_SELL, 3, Money(300)}}),
                      Section("2", {})};
    // With totals, one start-of-shift sum yields one StartShift band and two end sums yield two
    // EndShift bands, each list under its own header.
    struct Case {
        const char* what;
        bool totals;
        std::vector<std::string> names;
    } const cases[] = {
        {"no running totals", false, {"ReportTitle", "Section", "Section", "Shift"}},
        {"with running totals",
         true,
         {"ReportTitle", "Section", "Section", "StartHeader", "StartShift", "EndHeader", "EndShift",
          "EndShift", "Shift"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so the totals added in the second case do not reach the first.
        proto::report::TZXReport report = r;
        if (c.totals) {
            proto::report::TNonNullableSum sum;
            sum.operation = TOperationTypeEnum::OPERATION_SELL;
            report.start_shift_non_nullable_sumsList = {sum};
            report.non_nullable_sumsList = {sum, sum};
        }
        TdmReportData dm;
        dm.FillZXReport(report, TReportTypeEnum::REPORT_Z, {});
        const auto layout = documents::LayOut(Template_rptZX(), dm.Data());
        std::vector<std::string> names;
        for (const auto& b : layout.bands) names.push_back(b.band->name);
        EXPECT_EQ(names, c.names);
        // Every Section band is 678 high, including one with no operations.
        EXPECT_DOUBLE_EQ(Band(layout, "Section").height, 678);
    }
    // A section with sales only prints 0 for everything else.
    TdmReportData dm;
    // The same sections laid out with the sections template, which prints a value column per
    // operation.
    dm.FillCustomReport(r, {}, TReportTypeEnum::REPORT_SECTIONS);
    const auto layout = documents::LayOut(Template_rptSection(), dm.Data());
    std::vector<std::string> values;
    // The right-aligned objects are the values, a count then a sum for each operation; the sales
    // pair is 3 and 300₸, every other pair 0 and 0₸.
    for (const auto& o : Band(layout, "Section").objects)
        if (o.object->hAlign == documents::THAlign::Right) values.push_back(o.text);
    EXPECT_EQ(values, (std::vector<std::string>{"3", "300₸", "0", "0₸", "0", "0₸", "0", "0₸"}));
}

// All texts of all bands in layout order.
std::vector<std::string> Texts(const documents::TLayout& layout) {
    std::vector<std::string> texts;
    for (const auto& band : layout.bands)
        for (const auto& o : band.objects) texts.push_back(o.text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Every line of the documents prints in Kazakh and Russian, as laid out to be painted: the VAT
// lines of the new rates, an item without VAT, an offline receipt, the titles of returns, the
// shift headings and the running totals of the X/Z reports, the return sums of the sections.
TEST(BilingualLines, ReadBackFromTheLaidOutDocuments) {
    TicketFixture tk;
    proto::ticket::TTax sixteen;
    sixteen.percent = 16000;
    sixteen.sum = Money(41, 38);
    // One item at 16%, one at 5% and one with no tax; only the 16% tax is listed for the ticket,
    // which gives the "including VAT 16%" line.
    tk.t.itemsList = {Commodity("Шырын", 1000, Money(300), Money(300), "796", 16000, Money(41, 38)),
                      Commodity("Дәрі", 1000, Money(105), Money(105), "796", 5000, Money(5)),
                      Commodity("Пакет", 1000, Money(10), Money(10), "796")};
    tk.t.taxesList = {sixteen};
    tk.t.amounts.total = Money(415);
    tk.t.offline_ticket_number = 17;
    // The same ticket is laid out as a sale return and as a buy return; each must print its own
    // bilingual title.
    for (const auto& [operation, title] :
         {std::pair{TOperationTypeEnum::OPERATION_SELL_RETURN, "Сатуды қайтару/Возврат продажи"},
          std::pair{TOperationTypeEnum::OPERATION_BUY_RETURN,
                    "Сатып алуды қайтару/Возврат покупки"}}) {
        SCOPED_TRACE(title);
        tk.t.operation = operation;
        TdmReportData dm;
        tk.Fill(dm);
        const std::vector<std::string> texts =
            Texts(documents::LayOut(Template_rptTicket(), dm.Data()));
        EXPECT_TRUE(Has(texts, title));
        EXPECT_TRUE(Has(texts, "ҚҚС/НДС 16%"));
        EXPECT_TRUE(Has(texts, "ҚҚС/НДС 5%"));
        EXPECT_TRUE(Has(texts, "Оның ішінде ҚҚС 16%/\nВ том числе НДС 16%"));
        EXPECT_TRUE(Has(texts, "ФБ/ФП 17 (автономды/автономный)"));
        // The item without VAT keeps its bilingual label in the table; its line prints only
        // with an amount.
        EXPECT_EQ(dm.mtTicket.AsString(2, "taxation_type"), "ҚҚС-сыз/Без НДС");
    }

    proto::report::TZXReport r;
    r.sectionsList = {Section("1", {{TOperationTypeEnum::OPERATION_SELL_RETURN, 1, Money(50)}})};
    // One start and one end sum for each of the four operations, so every running-total line of
    // the Z report prints.
    for (const auto operation :
         {TOperationTypeEnum::OPERATION_BUY, TOperationTypeEnum::OPERATION_BUY_RETURN,
          TOperationTypeEnum::OPERATION_SELL, TOperationTypeEnum::OPERATION_SELL_RETURN}) {
        proto::report::TNonNullableSum sum;
        sum.operation = operation;
        r.start_shift_non_nullable_sumsList.push_back(sum);
        r.non_nullable_sumsList.push_back(sum);
    }
    TdmReportData z;
    z.FillZXReport(r, TReportTypeEnum::REPORT_Z, {});
    const std::vector<std::string> zTexts = Texts(documents::LayOut(Template_rptZX(), z.Data()));
    for (const char* line : {
             "Ауысым басы/Начало смены",
             "Ауысым соңы/Конец смены",
             "Сатуды қайтару чектерінің сомасы/Сумма чеков возврат(а) продажи",
             "Ауысым басындағы қалпына келтірілмейтін сатып алу сомасы/Необнуляемая сумма "
             "покупок на начало смены",
             "Ауысым соңындағы қалпына келтірілмейтін сатып алу сомасы/Необнуляемая сумма покупок "
             "на конец смены",
             "Ауысым басындағы қалпына келтірілмейтін сатылым сомасы/Необнуляемая сумма продаж(а) "
             "на начало смены",
             "Ауысым соңындағы қалпына келтірілмейтін сатылым сомасы/Необнуляемая сумма продаж(а) "
             "на конец смены",
         })
        EXPECT_TRUE(Has(zTexts, line)) << line;
    // No text may contain these two word forms; the lines listed above carry the forms expected.
    for (const std::string& text : zTexts) {
        EXPECT_EQ(text.find("келтірмейтін"), std::string::npos) << text;
        EXPECT_EQ(text.find("соңындагы"), std::string::npos) << text;
    }

    // The same report data, filled as a sections report, must print the sale-return sum line too.
    TdmReportData sections;
    sections.FillCustomReport(r, {}, TReportTypeEnum::REPORT_SECTIONS);
    EXPECT_TRUE(Has(Texts(documents::LayOut(Template_rptSection(), sections.Data())),
                    "Сатуды қайтару чектерінің сомасы/Сумма чеков возврат(а) продажи"));
}

TEST(MoneyPlacementLayout, NumberLineNamesTheOperationMade) {
    proto::report::TMoneyPlacementRequest mp;
    mp.sum = Money(100);
    mp.printed_document_number = 4;
    // The number line joins the operation's bilingual name and the printed document number 4.
    const std::pair<proto::report::TMoneyPlacementEnum, const char*> cases[] = {
        {proto::report::TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT,
         "Қолма-қол енгізу/Внесение №4"},
        {proto::report::TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL,
         "Қолма-қол алу/Изъятие №4"},
    };
    for (const auto& [op, line] : cases) {
        TdmReportData dm;
        dm.FillMoneyPlacementReport(mp, {}, op);
        const auto layout = documents::LayOut(Template_rptMoneyPlacement(), dm.Data());
        // The slip has exactly two bands; the number line is object 2 of the second and the sum
        // 100 prints as object 7 of the first.
        ASSERT_EQ(layout.bands.size(), 2u);
        EXPECT_EQ(layout.bands[1].objects.at(2).text, line);
        EXPECT_EQ(layout.bands[0].objects.at(7).text, "100.00 ₸");
        // The height is 278 + 172 = 450 for either operation.
        EXPECT_DOUBLE_EQ(layout.height, 278 + 172);
    }
}

// A copy carries its mark at the very top and again just before the band with the fiscal data
// (a holder hides the top); an original carries none. Everything else is laid out the same.
TEST(CopyLayout, MarkAtTheTopAndBeforeTheFiscalData) {
    TicketFixture tk;
    tk.t.itemsList = {Commodity("Нан", 1000, Money(1500), Money(1500), "796")};
    TdmReportData ticket;
    tk.Fill(ticket);
    TdmReportData report;
    // All four documents are filled from empty data; the copy marks do not depend on content.
    report.FillZXReport({}, TReportTypeEnum::REPORT_X, {});
    TdmReportData sections;
    sections.FillCustomReport({}, {}, TReportTypeEnum::REPORT_SECTIONS);
    TdmReportData slip;
    slip.FillMoneyPlacementReport({}, {},
                                  proto::report::TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT);
    const struct {
        const documents::TReportTemplate& report;
        const TdmReportData& data;
        const char* fiscalBand;
    } cases[] = {
        {Template_rptTicket(), ticket, "PageFooter"},
        {Template_rptZX(), report, "Shift"},
        {Template_rptSection(), sections, "Shift"},
        {Template_rptMoneyPlacement(), slip, "Closing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report.name);
        // The same data is laid out twice, once as it is and once with copy set.
        documents::TReportData data = c.data.Data();
        const auto original = documents::LayOut(c.report, data);
        data.copy = true;
        const auto copy = documents::LayOut(c.report, data);
        std::vector<std::string> names, expected;
        for (const auto& b : copy.bands) names.push_back(b.band->name);
        expected.push_back("CopyMark");
        // The expected copy is the original's band names with CopyMark first and again right
        // before the fiscal band, and the original itself must hold no CopyMark.
        for (const auto& b : original.bands) {
            EXPECT_NE(b.band->name, "CopyMark");
            if (b.band->name == c.fiscalBand) expected.push_back("CopyMark");
            expected.push_back(b.band->name);
        }
        EXPECT_EQ(names, expected);
        const double mark = documents::CopyMarkBand().height;
        // Both marks lie above the fiscal band, so the whole layout and that band's top each move
        // down by two mark heights.
        EXPECT_DOUBLE_EQ(copy.height, original.height + 2 * mark);
        EXPECT_DOUBLE_EQ(Band(copy, c.fiscalBand).top, Band(original, c.fiscalBand).top + 2 * mark);
        // Object 1 of the first band, the top mark, carries the bilingual copy text.
        EXPECT_EQ(copy.bands.front().objects.at(1).text, "КӨШІРМЕ / КОПИЯ");
    }
}

// Without a word from the template the second mark goes before its closing band; a template
// that names a band it does not have is refused when it is read, not at a reprint.
TEST(CopyLayout, TemplateNamesWhereTheSecondMarkGoes) {
    // Lays out the template with empty data marked as a copy and keeps only the band names.
    const auto names = [](const documents::TReportTemplate& t) {
        documents::TReportData data;
        data.copy = true;
        std::vector<std::string> out;
        for (const auto& b : documents::LayOut(t, data).bands) out.push_back(b.band->name);
        return out;
    };
    const char* bands = R"("bands": [{"kind": "title", "name": "T", "height": 10},
                                       {"kind": "summary", "name": "S", "height": 10},
                                       {"kind": "pageFooter", "name": "F", "height": 10}])";
    // With no copyMark key the second mark goes before the pageFooter band F.
    EXPECT_EQ(names(documents::ParseTemplate(std::string("{") + bands + "}")),
              (std::vector<std::string>{"CopyMark", "T", "S", "CopyMark", "F"}));
    // copyMark.before moves it before the named band S.
    EXPECT_EQ(names(documents::ParseTemplate(std::string("{") + bands +
                                             R"(, "copyMark": {"before": "S"}})")),
              (std::vector<std::string>{"CopyMark", "T", "CopyMark", "S", "F"}));
    // A template with no footer gets the second mark after its last band.
    EXPECT_EQ(names(documents::ParseTemplate(R"({"bands": [{"kind": "title", "name": "T"}]})")),
              (std::vector<std::string>{"CopyMark", "T", "CopyMark"}));
    // An unknown band name, an empty name and the unsupported "after" key all make ParseTemplate
    // throw TemplateError.
    for (const char* mark : {R"({"before": "Nowhere"})", R"({"before": ""})", R"({"after": "T"})"})
        EXPECT_THROW(
            documents::ParseTemplate(std::string("{") + bands + R"(, "copyMark": )" + mark + "}"),
            documents::TemplateError)
            << mark;
}

}  // namespace
}  // namespace tellary
