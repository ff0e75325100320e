// Every Russian text in the window's sources stands inside a translation call. The translation
// check of the build compares the .ts with what lupdate finds, and lupdate finds only texts in
// such calls: a bare literal would stay Russian in the Kazakh window without anything failing.
// Comments, and the one file of texts that go to the core rather than onto the screen, are left
// out.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kWindowFolders[] = {"app",     "ui",    "viewer",  "cashboxes", "operators",
                                      "tickets", "shift", "journal", "goods",     "printers"};

// Names of the calls whose string arguments lupdate reads.
const std::set<std::string> kTranslationCalls = {"tr", "translate", "QT_TRANSLATE_NOOP",
                                                 "QT_TR_NOOP"};

// Texts the core receives and prints on the receipt (modifier names, section codes), and the
// receipt printer's test strip, printed in both languages: data that stays the same in every
// language of the window.
const std::set<std::string> kDataFiles = {"fiscal/ticket_amounts.h",
                                          "viewer/receipt_test_strip.cpp"};

bool HasCyrillic(const std::string& utf8) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3.
    for (const unsigned char c : utf8)
        if (c >= 0xD0 && c <= 0xD3) return true;
    return false;
}

struct TBareText {
    int line;
    std::string text;
};

// The string literals with Cyrillic letters whose innermost enclosing call is not a translation
// call. Comments, character literals and raw strings are skipped; the preprocessor is not run.
std::vector<TBareText> BareTexts(const std::string& source) {
    std::vector<TBareText> bare;
    std::vector<std::string> calls;  // per open bracket: the name before "(", else empty
    std::string lastName;
    int line = 1;
    const std::size_t n = source.size();
    for (std::size_t i = 0; i < n;) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) i = n;
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            for (std::size_t k = i; k < stop; ++k) line += source[k] == '\n';
            i = stop;
        } else if (c == '"' || c == '\'') {
            std::size_t k = i + 1;
            while (k < n && source[k] != c) k += source[k] == '\\' ? 2 : 1;
            const std::string literal = source.substr(i, k + 1 - i);
            if (c == '"' && HasCyrillic(literal) &&
                (calls.empty() || kTranslationCalls.count(calls.back()) == 0))
                bare.push_back({line, literal});
            i = k + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t k = i;
            while (k < n &&
                   (std::isalnum(static_cast<unsigned char>(source[k])) || source[k] == '_'))
                ++k;
            lastName = source.substr(i, k - i);
            i = k;
        } else {
            if (c == '(') calls.push_back(lastName);
            if (c == '[' || c == '{') calls.emplace_back();
            if ((c == ')' || c == ']' || c == '}') && !calls.empty()) calls.pop_back();
            if (!std::isspace(static_cast<unsigned char>(c))) lastName.clear();
            ++i;
        }
    }
    return bare;
}

TEST(WindowTexts, theCheckFindsABareTextAndPassesWrappedOnes) {
    const std::string source =
        "// \"Комментарий\" is no text\n"
        "label->setText(tr(\"Касса\"));\n"
        "SetText(a, TText::translate(\"Ctx\",\n"
        "                            \"Длинный текст, \"\n"
        "                            \"на двух строках\"));\n"
        "const char* k[] = {QT_TRANSLATE_NOOP(\"Ctx\", \"Роль\")};\n"
        "label->setText(QStringLiteral(\"Забыт\"));\n"
        "box->addItem(\"Тоже\");\n";
    const std::vector<TBareText> bare = BareTexts(source);
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_EQ(bare[0].line, 7);
    EXPECT_EQ(bare[1].line, 8);
}

TEST(WindowTexts, everyRussianTextOfTheWindowIsTranslatable) {
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    int files = 0;
    for (const char* folder : kWindowFolders) {
        const fs::path dir = fs::path(root) / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const fs::path path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            const std::string relative = fs::relative(path, root).generic_string();
            if (kDataFiles.count(relative) != 0) continue;
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++files;
            for (const TBareText& bare : BareTexts(text.str()))
                ADD_FAILURE() << relative << ":" << bare.line << ": " << bare.text
                              << " is shown untranslated; put it inside tr() or "
                                 "TText::translate()";
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
