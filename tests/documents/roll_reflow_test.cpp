// The reflow of a designed row onto a roll's strip, with metrics simple enough to reason about:
// every character is 6 units wide, every line 10 high. A row keeps its designed columns while
// everything fits, widens what no longer fits into the room the others leave, and stacks when
// that room is too small; QR codes keep their side and are centred when stacked.

#include <gtest/gtest.h>

#include <cmath>

#include "documents/model/roll_layout.h"

namespace tellary::documents {
namespace {

constexpr double kCharWidth = 6;
constexpr double kLineHeight = 10;
constexpr double kQrSide = 80;

std::size_t Letters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

TRollMetrics Metrics() {
    TRollMetrics m;
    m.width = [](const TFontSpec&, const std::string& text) {
        return static_cast<double>(Letters(text)) * kCharWidth;
    };
    m.height = [](const TFontSpec&, const std::string& text, double width) {
        const double perLine = std::max(1.0, std::floor(width / kCharWidth));
        return std::ceil(static_cast<double>(Letters(text)) / perLine) * kLineHeight;
    };
    m.qrSide = [](const std::string& text) { return text.empty() ? 0.0 : kQrSide; };
    return m;
}

// One band: a label at x 0 (width 190) beside a right-aligned value at x 190 (width 122),
// both at y 20; a QR code row under them; a line above everything.
constexpr const char* kRow = R"({"bands": [{"kind": "title", "height": 200, "objects": [
    {"type": "line", "y": 0},
    {"type": "text", "x": 0, "y": 20, "width": 190, "height": 40, "text": "[label]"},
    {"type": "text", "x": 190, "y": 20, "width": 122, "height": 40, "hAlign": "right",
     "text": "[value]"},
    {"type": "text", "x": 0, "y": 80, "width": 232, "height": 40, "text": "[note]"},
    {"type": "qr", "x": 232, "y": 80, "width": 80, "height": 80, "hAlign": "right",
     "text": "[code]"}]}]})";

struct Placed {
    double x, y, width, height;
};

TEST(RollReflow, columnsKeepTheirShareWidenOrStack) {
    const TReportTemplate report = ParseTemplate(kRow);
    struct Case {
        const char* what;
        double stripWidth;
        const char* labelText;
        const char* valueText;
        Placed label, value;
    };
    // The space of 20 above the row shrinks to 7; a text is 4 wider and 2 higher than its
    // letters (the frame's inner gaps).
    const Case cases[] = {
        // On 156 units (half the designed width) the label's column is 95, the value's 61.
        {"both fit their scaled columns", 156, "Итого", "10 ₸", {0, 7, 95, 12}, {95, 7, 61, 12}},
        {"the value needs more than its share and the label still fits beside it",
         156,
         "Наличными",
         "150000.00 ₸",
         {0, 7, 86, 12},
         {86, 7, 70, 12}},
        // On 240 units the label's column is 146.2, the value's 93.8.
        {"the value needs a little more: the label wraps in what is left, which is enough",
         240,
         "Сатылым чектерінің сомасы/Сумма",
         "1234567890.00 ₸",
         {0, 7, 146, 22},
         {146, 7, 94, 22}},
        {"the label would keep too little: one under the other, across the strip",
         156,
         "Сумма чеков возврата продажи",
         "1234567890.00 ₸",
         {0, 7, 156, 22},
         {0, 29, 156, 12}},
        {"the designed width keeps the designed columns",
         312,
         "Сумма чеков возврата продажи",
         "1234567890.00 ₸",
         {0, 7, 190, 12},
         {190, 7, 122, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TReportData data;
        data.variables = {
            {"label", c.labelText}, {"value", c.valueText}, {"note", ""}, {"code", ""}};
        const TLayout layout = LayOutRoll(report, data, c.stripWidth, Metrics());
        ASSERT_EQ(layout.bands.size(), 1u);
        const auto& objects = layout.bands[0].objects;
        ASSERT_GE(objects.size(), 3u);
        EXPECT_EQ(objects[0].object->kind, TObjectKind::Line);
        EXPECT_DOUBLE_EQ(objects[0].width, c.stripWidth);
        for (const auto& [index, expected] : {std::pair{1, c.label}, std::pair{2, c.value}}) {
            const TLaidObject& o = objects[index];
            EXPECT_NEAR(o.x, expected.x, 0.01) << o.text;
            EXPECT_NEAR(o.y, expected.y, 0.01) << o.text;
            EXPECT_NEAR(o.width, expected.width, 0.01) << o.text;
            EXPECT_NEAR(o.height, expected.height, 0.01) << o.text;
        }
    }
}

TEST(RollReflow, aQrCodeKeepsItsSideBesideTextOrCentredUnderIt) {
    const TReportTemplate report = ParseTemplate(kRow);
    struct Case {
        const char* what;
        double stripWidth;
        double qrX;
        bool besideTheNote;
    };
    const Case cases[] = {
        {"wide enough: the note wraps beside the code at the right edge", 272, 192, true},
        {"narrow: the note across the strip, the code centred under it", 181, 50.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TReportData data;
        data.variables = {{"label", "a"},
                          {"value", "b"},
                          {"note", "Чекті тексеру/Проверка чека check.example.kz"},
                          {"code", "https://check.example.kz/t?i=1"}};
        const TLayout layout = LayOutRoll(report, data, c.stripWidth, Metrics());
        const TLaidObject* note = nullptr;
        const TLaidObject* qr = nullptr;
        for (const TLaidObject& o : layout.bands.at(0).objects) {
            if (o.object->kind == TObjectKind::QrCode) qr = &o;
            if (o.text.rfind("Чекті", 0) == 0) note = &o;
        }
        ASSERT_TRUE(note && qr);
        EXPECT_DOUBLE_EQ(qr->width, kQrSide);
        EXPECT_DOUBLE_EQ(qr->height, kQrSide);
        EXPECT_NEAR(qr->x, c.qrX, 0.01);
        if (c.besideTheNote) {
            EXPECT_DOUBLE_EQ(qr->y, note->y);
            EXPECT_LE(note->x + note->width, qr->x + 0.01);
        } else {
            EXPECT_GE(qr->y, note->y + note->height - 0.01);
            EXPECT_DOUBLE_EQ(note->width, c.stripWidth);
        }
        EXPECT_GE(layout.height, qr->y + qr->height - 0.01) << "the band holds the code";
    }
}

}  // namespace
}  // namespace tellary::documents
