// The bundled faces are registered unpacked from their WOFF files: the unpacked face must be
// the same face, and a damaged file must be refused rather than half read. The unpacking is
// checked on a WOFF file made here; the real faces fail the test when they should be installed.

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

#include "support/gtest_run.h"
#include "support/required_fonts.h"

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

// A WOFF 1.0 file made here from two made-up tables, one packed and one stored, so the
// unpacking and the refusal of damaged files need no real font.
struct MadeWoff {
    QByteArray file;
    QList<QPair<QByteArray, QByteArray>> tables;  // tag, unpacked data
};

void PutU32(QByteArray& out, quint32 value) {
    char big[4];
    qToBigEndian(value, big);
    out.append(big, 4);
}

MadeWoff MakeWoff() {
    MadeWoff made;
    made.tables = {{"cmap", QByteArray(300, 'c') + "tail"}, {"head", QByteArray("0123456789a")}};
    const qsizetype count = made.tables.size();
    QByteArray header = "wOFF";
    PutU32(header, 0x00010000u);  // flavor: TrueType
    PutU32(header, 0);            // total length, not read
    header.append(char(0)).append(char(count)).append(2, '\0');
    header.append(44 - header.size(), '\0');
    QByteArray directory, data;
    qsizetype offset = 44 + 20 * count;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray& table = made.tables[i].second;
        // The first table goes in packed (a bare zlib stream), the second as it is.
        const QByteArray stored = i == 0 ? qCompress(table).mid(4) : table;
        directory.append(made.tables[i].first);
        PutU32(directory, quint32(offset + data.size()));
        PutU32(directory, quint32(stored.size()));
        PutU32(directory, quint32(table.size()));
        PutU32(directory, 0x11111111u * quint32(i + 1));  // checksum, carried over
        data.append(stored);
        data.append((4 - stored.size() % 4) % 4, '\0');
    }
    made.file = header + directory + data;
    return made;
}

quint32 U32At(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<quint32>(data.constData() + at);
}

TEST(SfntFromWoff, everyTableComesBackWholeWhereItsEntrySays) {
    const MadeWoff made = MakeWoff();
    const QByteArray sfnt = SfntFromWoff(made.file);
    ASSERT_FALSE(sfnt.isEmpty());
    EXPECT_EQ(U32At(sfnt, 0), 0x00010000u);
    ASSERT_EQ(qFromBigEndian<quint16>(sfnt.constData() + 4), made.tables.size());
    for (qsizetype i = 0; i < made.tables.size(); ++i) {
        const qsizetype entry = 12 + 16 * i;
        EXPECT_EQ(sfnt.mid(entry, 4), made.tables[i].first);
        EXPECT_EQ(U32At(sfnt, entry + 4), 0x11111111u * quint32(i + 1));
        const quint32 offset = U32At(sfnt, entry + 8), length = U32At(sfnt, entry + 12);
        EXPECT_EQ(offset % 4, 0u) << "tables start on a four-byte boundary";
        EXPECT_EQ(sfnt.mid(offset, length), made.tables[i].second);
    }
}

TEST(SfntFromWoff, damagedFilesAreRefused) {
    const QByteArray woff = MakeWoff().file;
    const auto tableEntry = [](int index) { return 44 + index * 20; };

    QByteArray badSignature = woff;
    badSignature[0] = 'x';
    QByteArray noTables = woff;
    noTables[12] = noTables[13] = 0;
    QByteArray tableBeyondTheEnd = woff;
    qToBigEndian<quint32>(quint32(woff.size()), tableBeyondTheEnd.data() + tableEntry(0) + 4);
    // The packed table with its stream damaged in the middle.
    QByteArray brokenStream = woff;
    {
        const quint32 offset = U32At(woff, tableEntry(0) + 4);
        const quint32 packed = U32At(woff, tableEntry(0) + 8);
        brokenStream[qsizetype(offset + packed / 2)] ^= char(0x5a);
        brokenStream[qsizetype(offset + packed / 2 + 1)] ^= char(0x5a);
    }
    // A packed table that unpacks to a size other than the one its entry claims.
    QByteArray wrongLength = woff;
    qToBigEndian<quint32>(U32At(woff, tableEntry(0) + 12) + 1,
                          wrongLength.data() + tableEntry(0) + 12);
    // A stored table claiming to hold more than its unpacked length.
    QByteArray packedAboveLength = woff;
    qToBigEndian<quint32>(U32At(woff, tableEntry(1) + 12) - 1,
                          packedAboveLength.data() + tableEntry(1) + 12);

    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut", woff.left(30)},
        {"directory cut", woff.left(60)},
        {"not WOFF", badSignature},
        {"no tables", noTables},
        {"table beyond the end", tableBeyondTheEnd},
        {"damaged stream", brokenStream},
        {"unpacks to another length", wrongLength},
        {"packed larger than unpacked", packedAboveLength},
    };
    ASSERT_FALSE(SfntFromWoff(woff).isEmpty()) << "the undamaged file reads";
    for (const auto& c : cases) EXPECT_TRUE(SfntFromWoff(c.data).isEmpty()) << c.what;
}

// The real faces: they must be there whenever scripts/bootstrap has installed them.
TEST(SfntFromWoff, unpackedFaceDrawsLikeThePackedOne) {
    struct Case {
        const char* package;
        const char* file;
        const char* family;
    };
    const Case cases[] = {
        {"plex-sans", "IBMPlexSans-Regular.woff", "IBM Plex Sans"},
        {"plex-sans", "IBMPlexSans-SemiBold.woff", "IBM Plex Sans"},
        {"plex-mono", "IBMPlexMono-Regular.woff", "IBM Plex Mono"},
        {"plex-mono", "IBMPlexMono-SemiBold.woff", "IBM Plex Mono"},
    };
    const QString text = QStringLiteral("Қазақстан ӘҒҚҢӨҰҮҺІ 1500.50 ₸ Wg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray woff = ReadAll(WoffPath(QString::fromUtf8(c.package), c.file));
        TELLARY_REQUIRE_BUNDLED_FONTS(!woff.isEmpty());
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
    TELLARY_REQUIRE_BUNDLED_FONTS(
        !ReadAll(WoffPath(QStringLiteral("plex-sans"), QStringLiteral("IBMPlexSans-Regular.woff")))
             .isEmpty());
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

}  // namespace
}  // namespace tellary

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tellary::test::RunAllTests();
}
