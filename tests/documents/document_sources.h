#pragma once
// Documents to draw, as the core's replies bring them (tests/fixtures), and the long ones a busy
// shop prints: a receipt of many positions with long bilingual names (one a single word longer
// than any strip), a Z report of many sections.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/json.h"
#include "documents/document_render.h"

namespace tellary::test {

// What the long receipt prints where a customer looks for it.
inline constexpr const char* kLongReceiptTotal = "48250.50";
inline constexpr const char* kFiscalSign = "923456781234";  // the fixture's

inline json::Json FixtureReply(const std::string& name) {
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return json::Parse(text.str());
}

inline documents::TDocumentSource FixtureSource(documents::TDocumentKind kind,
                                                const std::string& fixture) {
    return {kind, json::Write(FixtureReply(fixture), false), {}, {}};
}

inline documents::TDocumentSource LongReceipt(int positions) {
    json::Json reply = FixtureReply("trade_operation_reply.json");
    json::Json& body = reply["response_data"]["body"];
    const json::Json commodity = body["itemsList"][0];  // bread with VAT
    const json::Json discount = body["itemsList"][1];   // 50 tenge off it
    const char* names[] = {
        "Айран «Шапағат» 2,5% 1 л / Кисломолочный напиток «Айран» 2,5% 1 л",
        "Нан ақ / Хлеб белый",
        "Шоколадтыжаңғақтыпеченьелерқорабы/Коробкапеченьясшоколадом",
        "Қант / Сахар",
    };
    body["itemsList"] = json::Json::array();
    for (int i = 0; i < positions; ++i) {
        json::Json item = commodity;
        item["commodity"]["name"] = names[i % 4];
        body["itemsList"].push_back(item);
        if (i % 7 == 3) body["itemsList"].push_back(discount);
    }
    body["amounts"]["total"] = {{"bills", 48250}, {"coins", 50}};
    body["amounts"]["taken"] = {{"bills", 50000}, {"coins", 0}};
    body["amounts"]["change"] = {{"bills", 1749}, {"coins", 50}};
    return {documents::TDocumentKind::Receipt, json::Write(reply, false), "850101300123",
            "Жеңілдіктер апталығы!"};
}

// A Z report with as many sections as a busy shop has.
inline documents::TDocumentSource LongZReport(int sections) {
    json::Json reply = FixtureReply("zx_report_z_reply.json");
    json::Json& list = reply["response_data"]["body"]["sectionsList"];
    for (int i = 1; i <= sections; ++i) {
        list.push_back(
            {{"section_code", std::to_string(i)},
             {"operationsList",
              json::Json::array(
                  {{{"operation", 2}, {"count", i}, {"sum", {{"bills", 31200 * i}, {"coins", 25}}}},
                   {{"operation", 3}, {"count", 1}, {"sum", {{"bills", 1220}, {"coins", 0}}}}})}});
    }
    return {documents::TDocumentKind::ZReport, json::Write(reply, false), {}, {}};
}

}  // namespace tellary::test
