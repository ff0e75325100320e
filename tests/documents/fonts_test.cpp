// The bundled faces are registered unpacked from their WOFF files: the unpacked face must be
// the same face, and a damaged file must be refused rather than half read.

#include "documents/fonts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QStandardPaths>
#include <QtEndian>

namespace tellary {
namespace {

QString WoffPath(const QString& package, const QString& file) {
    return QDir(qEnvironmentVariable("TELLARY_SOURCE_DIR"))
        .filePath(QStringLiteral(".fonts/node_modules/@ibm/%1/fonts/complete/woff/%2")
                      .arg(package, file));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SfntFromWoff, unpackedFaceDrawsLikeThePackedOne) {
    struct Case {
        const char* package;
        const char* file;
        const char* family;
    };
    const Case cases[] = {
        {"plex-sans", "IBMPlexSans-Regular.woff", "IBM Plex Sans"},
        {"plex-sans", "IBMPlexSans-SemiBold.woff", "IBM Plex Sans"},
        {"plex-mono", "IBMPlexMono-SemiBold.woff", "IBM Plex Mono"},
    };
    const QString text = QStringLiteral("Қазақстан ӘҒҚҢӨҰҮҺІ 1500.50 ₸ Wg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray woff = ReadAll(WoffPath(QString::fromUtf8(c.package), c.file));
        if (woff.isEmpty()) GTEST_SKIP() << "the font packages are not installed";
        const QByteArray sfnt = SfntFromWoff(woff);
        ASSERT_FALSE(sfnt.isEmpty());

        const int id = QFontDatabase::addApplicationFontFromData(sfnt);
        ASSERT_GE(id, 0);
        const QString families = QFontDatabase::applicationFontFamilies(id).join(u',');
        EXPECT_TRUE(families.contains(QString::fromUtf8(c.family))) << families.toStdString();

        // FreeType reads WOFF itself: both must give the same glyphs and advances.
        const QRawFont packed(woff, 20), unpacked(sfnt, 20);
        ASSERT_TRUE(packed.isValid());
        ASSERT_TRUE(unpacked.isValid());
        const QList<quint32> glyphs = unpacked.glyphIndexesForString(text);
        EXPECT_EQ(glyphs, packed.glyphIndexesForString(text));
        EXPECT_FALSE(glyphs.contains(0u)) << "a letter the face lacks";
        EXPECT_EQ(unpacked.advancesForGlyphIndexes(glyphs), packed.advancesForGlyphIndexes(glyphs));
    }
}

// Later starts register the kept copies instead of the WOFF files: a copy must be the whole
// unpacked face, never a part of it.
TEST(BundledFonts, keepAnUnpackedCopyOfEachFace) {
    if (ReadAll(WoffPath(QStringLiteral("plex-sans"), QStringLiteral("IBMPlexSans-Regular.woff")))
            .isEmpty())
        GTEST_SKIP() << "the font packages are not installed";
    ASSERT_EQ(LoadBundledFonts(), 4);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/tellary/fonts");
    int copies = 0;
    for (QDirIterator it(folder, {QStringLiteral("*.otf")}, QDir::Files); it.hasNext();) {
        const QString copy = it.next();
        const QString name = QFileInfo(copy).completeBaseName().section(u'-', 0, 1);
        const QString package = name.startsWith(QStringLiteral("IBMPlexMono"))
                                    ? QStringLiteral("plex-mono")
                                    : QStringLiteral("plex-sans");
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ReadAll(copy), SfntFromWoff(ReadAll(WoffPath(package, name + ".woff"))));
        ++copies;
    }
    EXPECT_EQ(copies, 4);
}

TEST(SfntFromWoff, damagedFilesAreRefused) {
    const QByteArray woff =
        ReadAll(WoffPath(QStringLiteral("plex-sans"), QStringLiteral("IBMPlexSans-Regular.woff")));
    if (woff.isEmpty()) GTEST_SKIP() << "the font packages are not installed";
    const auto tableEntry = [](int index) { return 44 + index * 20; };

    QByteArray badSignature = woff;
    badSignature[0] = 'x';
    QByteArray noTables = woff;
    noTables[12] = noTables[13] = 0;
    QByteArray tableBeyondTheEnd = woff;
    qToBigEndian<quint32>(quint32(woff.size()), tableBeyondTheEnd.data() + tableEntry(0) + 4);
    // The first packed table with its stream cut short of what it claims to unpack to.
    QByteArray brokenStream = woff;
    for (int i = 0; i < 4; ++i) {
        const char* entry = brokenStream.constData() + tableEntry(i);
        const quint32 offset = qFromBigEndian<quint32>(entry + 4);
        const quint32 packed = qFromBigEndian<quint32>(entry + 8);
        const quint32 length = qFromBigEndian<quint32>(entry + 12);
        if (packed < length) {
            brokenStream[qsizetype(offset + packed / 2)] ^= char(0x5a);
            brokenStream[qsizetype(offset + packed / 2 + 1)] ^= char(0x5a);
            break;
        }
    }

    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},          {"header cut", woff.left(30)},
        {"directory cut", woff.left(60)}, {"not WOFF", badSignature},
        {"no tables", noTables},          {"table beyond the end", tableBeyondTheEnd},
        {"damaged stream", brokenStream},
    };
    for (const auto& c : cases) EXPECT_TRUE(SfntFromWoff(c.data).isEmpty()) << c.what;
}

}  // namespace
}  // namespace tellary

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
