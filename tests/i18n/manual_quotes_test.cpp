// A cashier looks up the message the window shows them. Wherever the Russian manual quotes a
// window text word for word, the Kazakh page of the same name must quote the words the Kazakh
// window shows, or the message cannot be found there.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace tellary {
namespace {

// Returns an empty string when the variable is unset. The caller turns this into a failed
// assertion with a message.
QString SourceDir() {
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    return root == nullptr ? QString() : QString::fromLocal8Bit(root);
}

// An unreadable file gives empty text. A missing Kazakh page then holds no quotations, so every
// window text it should quote is reported.
QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The page as a reader sees it: tags gone, entities decoded, runs of white space (line breaks
// of the source included) one space, so that a quotation wrapped in the HTML still matches.
QString PlainText(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("laquo"), QStringLiteral("«")},
        {QStringLiteral("raquo"), QStringLiteral("»")},
        {QStringLiteral("hellip"), QStringLiteral("…")},
        {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("ndash"), QStringLiteral("–")},
        {QStringLiteral("middot"), QStringLiteral("·")},
    };
    // Tags are removed before entities are decoded. A "&lt;" in the text therefore becomes "<"
    // only after tag removal and is never taken for a tag.
    QString text = QString(html).replace(tag, QString());
    QString decoded;
    qsizetype last = 0;
    // The decoded text is rebuilt by copying the text between matches and appending each decoded
    // entity. For example, "&#8212;" has the name "#8212", which is read as decimal and gives "—".
    // "&#x00AB;" is read as hex and gives "«". An unknown named entity is kept as written.
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        decoded += text.mid(last, match.capturedStart() - last);
        const QString name = match.captured(1);
        if (name.startsWith(QLatin1String("#x"))) {
            decoded +=
                QString::fromUcs4(std::array{char32_t(name.mid(2).toUInt(nullptr, 16))}.data(), 1);
        } else if (name.startsWith(QLatin1Char('#'))) {
            decoded += QString::fromUcs4(std::array{char32_t(name.mid(1).toUInt())}.data(), 1);
        } else {
            decoded += named.value(name, match.captured(0));
        }
        last = match.capturedEnd();
    }
    decoded += text.mid(last);
    // White space is collapsed after decoding, so a decoded &nbsp; and the line breaks of the
    // source merge into single spaces.
    return decoded.replace(space, QStringLiteral(" "));
}

// Everything between « and its », the inner quotations of a nested one included («Файл «%1»
// записан…» gives both).
QStringList Quotations(const QString& text) {
    QStringList found;
    // A stack of start positions, one for each unclosed «. Each » closes the most recent «, so an
    // inner quotation is found before the one around it. A » with nothing open is ignored, and a «
    // that is never closed yields nothing.
    QList<qsizetype> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(u'«')) {
            open.append(i + 1);
        } else if (text[i] == QChar(u'»') && !open.isEmpty()) {
            const qsizetype start = open.takeLast();
            found << text.mid(start, i - start);
        }
    }
    return found;
}

// Source text -> every Kazakh translation it has (contexts may translate it differently).
QHash<QString, QSet<QString>> ReadTranslations(const QString& path, QString* error) {
    QFile file(path);
    QHash<QString, QSet<QString>> translations;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return translations;
    }
    QXmlStreamReader xml(&file);
    // The last source read is kept until the next translation element, which is filed under it.
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The same source in several contexts may have several translations; the set keeps
            // each different one once.
            translations[source].insert(xml.readElementText());
        }
    }
    // An XML error is reported through error, but the translations read before it are still
    // returned.
    if (xml.hasError()) *error = path + QStringLiteral(": ") + xml.errorString();
    return translations;
}

TEST(ManualQuotes, pageTextIsDecodedAndNestedQuotationsAreFound) {
    const QString html = QStringLiteral(
        "<li><b>&laquo;Файл «%1» не\n   записан&raquo;</b>&nbsp;&#8212; "
        "<b>«Принтер &#x00AB;A&amp;B&#187; занят»</b>, «Незакрытая</li>");
    const QString text = PlainText(html);
    EXPECT_EQ(text, QStringLiteral("«Файл «%1» не записан» — «Принтер «A&B» занят», «Незакрытая"));
    // Inner quotations come before the ones enclosing them because they close first, and
    // "«Незакрытая" adds nothing.
    EXPECT_EQ(Quotations(text),
              (QStringList{QStringLiteral("%1"), QStringLiteral("Файл «%1» не записан"),
                           QStringLiteral("A&B"), QStringLiteral("Принтер «A&B» занят")}));
}

TEST(ManualQuotes, everyWindowTextTheRussianManualQuotesIsQuotedInKazakh) {
    const QString root = SourceDir();
    ASSERT_FALSE(root.isEmpty()) << "TELLARY_SOURCE_DIR is not set";
    QString error;
    const auto translations =
        ReadTranslations(root + QStringLiteral("/translations/tellary_kk.ts"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(translations.isEmpty());

    const QDir russian(root + QStringLiteral("/docs/manual/ru"));
    const QStringList pages =
        russian.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pages.isEmpty()) << russian.path().toStdString();
    QStringList missing;
    bool anyWindowText = false;
    for (const QString& page : pages) {
        const QString kazakh =
            PlainText(ReadFile(root + QStringLiteral("/docs/manual/kk/") + page));
        // A quotation counts as window text only if it equals a source text of the .ts file
        // exactly, after decoding and joining of white space.
        for (const QString& quoted : Quotations(PlainText(ReadFile(russian.filePath(page))))) {
            const auto found = translations.constFind(quoted);
            if (found == translations.constEnd()) continue;  // the manual's own words
            anyWindowText = true;
            // Any one of the source's translations, wrapped in « and », is enough on the Kazakh
            // page of the same name.
            const bool quotedInKazakh =
                std::any_of(found->cbegin(), found->cend(), [&kazakh](const QString& translation) {
                    return kazakh.contains(QChar(u'«') + translation + QChar(u'»'));
                });
            if (!quotedInKazakh) {
                missing << QStringLiteral("kk/%1: «%2» is not quoted as «%3»")
                               .arg(page, quoted,
                                    QStringList(found->cbegin(), found->cend())
                                        .join(QStringLiteral("» or «")));
            }
        }
    }
    // This guards against passing with nothing checked, for example if the manual stopped using «
    // » around window texts.
    EXPECT_TRUE(anyWindowText)
        << "the Russian manual quotes no window text: is the quoting changed?";
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tellary
