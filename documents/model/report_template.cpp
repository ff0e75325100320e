/*
 * Parses a JSON document template into a TReportTemplate and rejects anything it does not
 * recognise. ParseTemplate walks the bands, ParseBand handles their objects and nested header,
 * child and footer bands, and ParseObject handles fonts and conditions. Each level passes down a
 * path starting at "$", so every TemplateError names the member at fault. Every JSON object is
 * first checked against its allowed member names; absent members take defaults, and present ones
 * must have the right JSON type and range.
 */
#include "documents/model/report_template.h"

#include "core/json.h"
#include "documents/model/copy_mark.h"

namespace tellary::documents {
namespace {

using json::Json;

// Never returns, which lets callers such as Choice end without a return after it.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw TemplateError("template " + path + ": " + problem);
}

// Fails unless object is a JSON object whose member names all appear in allowed, so a misspelt
// member is reported instead of silently ignored.
void CheckKeys(const Json& object, const std::string& path,
               std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) Fail(path, "must be an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (auto name : allowed) known = known || it.key() == name;
        if (!known) Fail(path, "unknown member \"" + it.key() + "\"");
    }
}

// Text, Number and Flag share one rule: a missing member gives the fallback, and a member of the
// wrong JSON type fails with its path.
std::string Text(const Json& o, const char* name, const std::string& path, std::string fallback) {
    const auto it = o.find(name);
    if (it == o.end()) return fallback;
    if (!it->is_string()) Fail(json::JoinPath(path, name), "must be a string");
    return it->get<std::string>();
}

double Number(const Json& o, const char* name, const std::string& path, double fallback) {
    const auto it = o.find(name);
    if (it == o.end()) return fallback;
    if (!it->is_number()) Fail(json::JoinPath(path, name), "must be a number");
    const double v = it->get<double>();
    // Every number, coordinates and sizes included, must lie in 0..100000; callers narrow the
    // range further, as ParseFont does for sizes.
    if (v < 0 || v > 100000) Fail(json::JoinPath(path, name), "out of range");
    return v;
}

bool Flag(const Json& o, const char* name, const std::string& path, bool fallback) {
    const auto it = o.find(name);
    if (it == o.end()) return fallback;
    if (!it->is_boolean()) Fail(json::JoinPath(path, name), "must be true or false");
    return it->get<bool>();
}

// Splits at the first dot and needs text on both sides. "frxDBTicket.discount_sum" gives data set
// frxDBTicket and field discount_sum, "a.b.c" gives a and b.c, while "x", ".x" and "x." fail.
void SplitField(const std::string& ref, const std::string& path, TCondition& c) {
    const auto dot = ref.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size())
        Fail(path, "needs \"dataSet.field\"");
    c.dataSet = ref.substr(0, dot);
    c.field = ref.substr(dot + 1);
}

TCondition ParseCondition(const Json& o, const std::string& path) {
    // CheckKeys rules out other members and the size check rules out none or two, so exactly one
    // of the three tests remains.
    CheckKeys(o, path, {"notEmpty", "notZero", "isTrue"});
    if (o.size() != 1) Fail(path, "needs exactly one test");
    TCondition c;
    if (o.contains("notEmpty")) {
        c.kind = TCondition::Kind::NotEmpty;
        // notEmpty names a variable and the other two name a dataSet.field. An empty name fails
        // either here or in SplitField.
        c.variable = Text(o, "notEmpty", path, "");
        if (c.variable.empty()) Fail(path, "names no variable");
    } else if (o.contains("notZero")) {
        c.kind = TCondition::Kind::NotZero;
        SplitField(Text(o, "notZero", path, ""), path, c);
    } else {
        c.kind = TCondition::Kind::IsTrue;
        SplitField(Text(o, "isTrue", path, ""), path, c);
    }
    return c;
}

TFontSpec ParseFont(const Json& o, const std::string& path) {
    CheckKeys(o, path, {"family", "size"});
    TFontSpec f;
    // Missing members keep TFontSpec's defaults, which then go through the same family and size
    // checks.
    f.family = Text(o, "family", path, f.family);
    f.size = Number(o, "size", path, f.size);
    if (f.family != "IBM Plex Sans" && f.family != "IBM Plex Sans SemiBold" &&
        f.family != "IBM Plex Mono SemiBold")
        Fail(path, "unknown font family \"" + f.family + "\"");
    if (f.size < 4 || f.size > 72) Fail(path, "font size out of range");
    return f;
}

template <typename E>
E Choice(const Json& o, const char* name, const std::string& path, E fallback,
         std::initializer_list<std::pair<std::string_view, E>> choices) {
    const auto it = o.find(name);
    if (it == o.end()) return fallback;
    // A value that is not a string is read as empty text, which matches none of the choices given
    // here, so it fails as an unknown value.
    const std::string value = it->is_string() ? it->get<std::string>() : std::string();
    for (const auto& [text, e] : choices)
        if (value == text) return e;
    Fail(json::JoinPath(path, name), "unknown value");
}

TReportObject ParseObject(const Json& o, const std::string& path) {
    CheckKeys(o, path,
              {"type", "x", "y", "width", "height", "text", "font", "fontIf", "hAlign", "vAlign",
               "wordWrap", "grow", "format", "printIf", "moduleSize"});
    TReportObject r;
    r.kind = Choice(
        o, "type", path, TObjectKind::Text,
        {{"text", TObjectKind::Text}, {"line", TObjectKind::Line}, {"qr", TObjectKind::QrCode}});
    r.x = Number(o, "x", path, 0);
    r.y = Number(o, "y", path, 0);
    // Width defaults to the printable width left to the right of x, so an object with no width
    // reaches the right edge.
    r.width = Number(o, "width", path, kPrintableWidth - r.x);
    r.height = Number(o, "height", path, 0);
    // The 0.001 allowance stops an object that ends exactly at the edge from failing on
    // floating-point rounding.
    if (r.x + r.width > kPrintableWidth + 0.001) Fail(path, "runs past the printable width");
    r.text = Text(o, "text", path, "");
    if (const auto it = o.find("font"); it != o.end()) r.font = ParseFont(*it, path + ".font");
    // fontIf needs both a condition and a font, which are stored as altFontIf and altFont.
    if (const auto it = o.find("fontIf"); it != o.end()) {
        const std::string p = path + ".fontIf";
        CheckKeys(*it, p, {"if", "font"});
        if (!it->contains("if") || !it->contains("font")) Fail(p, "needs \"if\" and \"font\"");
        r.altFontIf = ParseCondition(it->at("if"), p + ".if");
        r.altFont = ParseFont(it->at("font"), p + ".font");
    }
    r.hAlign =
        Choice(o, "hAlign", path, THAlign::Left,
               {{"left", THAlign::Left}, {"center", THAlign::Center}, {"right", THAlign::Right}});
    r.vAlign =
        Choice(o, "vAlign", path, TVAlign::Top,
               {{"top", TVAlign::Top}, {"center", TVAlign::Center}, {"bottom", TVAlign::Bottom}});
    // Defaults: word wrap on, grow off, general number format and a module size of 2.
    r.wordWrap = Flag(o, "wordWrap", path, true);
    r.grow = Flag(o, "grow", path, false);
    r.format.kind =
        Choice(o, "format", path, TNumberFormat::Kind::General,
               {{"general", TNumberFormat::Kind::General}, {"fixed2", TNumberFormat::Kind::Fixed}});
    if (const auto it = o.find("printIf"); it != o.end())
        r.printIf = ParseCondition(*it, path + ".printIf");
    r.moduleSize = Number(o, "moduleSize", path, 2);
    // Number already rejects negatives, so this catches only a zero or missing width or height, or
    // a zero module size, on a QR code.
    if (r.kind == TObjectKind::QrCode && (r.width <= 0 || r.height <= 0 || r.moduleSize <= 0))
        Fail(path, "a QR code needs a size and a module size");
    return r;
}

TBand ParseBand(const Json& o, const std::string& path, bool nested) {
    CheckKeys(o, path,
              {"kind", "name", "height", "heightIf", "printIf", "objects", "dataSet", "header",
               "children", "footer"});
    TBand b;
    // Top-level bands must state their kind. Choice's Title fallback is never kept, because a
    // missing kind fails just after.
    if (!nested) {
        b.kind = Choice(o, "kind", path, TBandKind::Title,
                        {{"title", TBandKind::Title},
                         {"pageHeader", TBandKind::PageHeader},
                         {"masterData", TBandKind::MasterData},
                         {"summary", TBandKind::Summary},
                         {"pageFooter", TBandKind::PageFooter}});
        if (!o.contains("kind")) Fail(path, "needs a kind");
    } else if (o.contains("kind")) {
        Fail(path, "a header, child or footer band takes its kind from its place");
    }
    b.name = Text(o, "name", path, "");
    b.height = Number(o, "height", path, 0);
    // heightIf is a list of condition and height pairs, kept in template order; a pair without a
    // height gets 0.
    if (const auto it = o.find("heightIf"); it != o.end()) {
        if (!it->is_array()) Fail(path + ".heightIf", "must be an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string p = json::JoinIndex(path + ".heightIf", i);
            CheckKeys((*it)[i], p, {"if", "height"});
            if (!(*it)[i].contains("if")) Fail(p, "needs \"if\"");
            b.heightIf.push_back(
                {ParseCondition((*it)[i].at("if"), p + ".if"), Number((*it)[i], "height", p, 0)});
        }
    }
    if (const auto it = o.find("printIf"); it != o.end())
        b.printIf = ParseCondition(*it, path + ".printIf");
    if (const auto it = o.find("objects"); it != o.end()) {
        if (!it->is_array()) Fail(path + ".objects", "must be an array");
        for (std::size_t i = 0; i < it->size(); ++i)
            b.objects.push_back(ParseObject((*it)[i], json::JoinIndex(path + ".objects", i)));
    }
    // Only a top-level master data band may have a data set, header, children or footer; any other
    // band naming one of them fails.
    const bool master = b.kind == TBandKind::MasterData && !nested;
    for (const char* member : {"dataSet", "header", "children", "footer"})
        if (!master && o.contains(member))
            Fail(path, std::string("only master data has ") + member);
    if (master) {
        b.dataSet = Text(o, "dataSet", path, "");
        if (b.dataSet.empty()) Fail(path, "master data needs a dataSet");
        // Header and footer are single JSON objects stored as one-element vectors; children is an
        // array, and each entry is parsed as a nested band.
        if (const auto it = o.find("header"); it != o.end()) {
            b.header.push_back(ParseBand(*it, path + ".header", true));
            b.header.back().kind = TBandKind::Header;
        }
        if (const auto it = o.find("children"); it != o.end()) {
            if (!it->is_array()) Fail(path + ".children", "must be an array");
            for (std::size_t i = 0; i < it->size(); ++i) {
                b.children.push_back(
                    ParseBand((*it)[i], json::JoinIndex(path + ".children", i), true));
                b.children.back().kind = TBandKind::Child;
            }
        }
        if (const auto it = o.find("footer"); it != o.end()) {
            b.footer.push_back(ParseBand(*it, path + ".footer", true));
            b.footer.back().kind = TBandKind::Footer;
        }
    }
    return b;
}

}  // namespace

TReportTemplate ParseTemplate(std::string_view jsonText) {
    Json root;
    try {
        // A JSON syntax error is rethrown as a TemplateError carrying the parser's message.
        root = json::Parse(jsonText);
    } catch (const json::ParseError& e) {
        throw TemplateError(std::string("template is not JSON: ") + e.what());
    }
    // "comment" is accepted and otherwise ignored, "name" is optional, and "bands" must be present
    // as an array.
    CheckKeys(root, "$", {"name", "bands", "comment", "copyMark"});
    TReportTemplate t;
    t.name = Text(root, "name", "$", "");
    const auto it = root.find("bands");
    if (it == root.end() || !it->is_array()) Fail("$.bands", "must be an array");
    for (std::size_t i = 0; i < it->size(); ++i)
        t.bands.push_back(ParseBand((*it)[i], json::JoinIndex("$.bands", i), false));
    if (const auto mark = root.find("copyMark"); mark != root.end()) {
        CheckKeys(*mark, "$.copyMark", {"before"});
        t.copyMarkBefore = Text(*mark, "before", "$.copyMark", "");
        if (t.copyMarkBefore.empty()) Fail("$.copyMark.before", "must name a band");
        SecondCopyMarkPlace(t);  // a band the template does not have fails here, not at a reprint
    }
    return t;
}

}  // namespace tellary::documents
