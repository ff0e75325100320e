#include "documents/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>
#include <mutex>

namespace tellary {
namespace {

// Support staff turn it on with QT_LOGGING_RULES=tellary.fonts.info=true to see which files
// an installed program really uses.
Q_LOGGING_CATEGORY(lcFonts, "tellary.fonts", QtWarningMsg)

QStringList FontFolders() {
    QStringList folders;
    const QString exeDir = QCoreApplication::applicationDirPath();
    folders << exeDir + QStringLiteral("/fonts");
    // An installed program: bin/../share/tellary/fonts under whatever prefix it went to.
    folders << QDir::cleanPath(exeDir + QStringLiteral("/../share/tellary/fonts"));
    // A build tree: build/bin -> the repository's .fonts/ (installed by scripts/bootstrap).
    for (const QString& up : {QStringLiteral("/../.."), QStringLiteral("/../../..")}) {
        const QString root = exeDir + up + QStringLiteral("/.fonts/node_modules/@ibm");
        folders << root + QStringLiteral("/plex-sans/fonts/complete/woff")
                << root + QStringLiteral("/plex-mono/fonts/complete/woff");
    }
    return folders;
}

quint32 U32(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<quint32>(data.constData() + at);
}

void PutU16(QByteArray& out, quint16 value) {
    const quint16 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 2);
}

void PutU32(QByteArray& out, quint32 value) {
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 4);
}

// Where the unpacked copy of a WOFF file is kept: named after the file's size and time, so a
// changed font package never meets an old copy.
QString UnpackedCopyPath(const QFileInfo& woff) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    return QStringLiteral("%1/tellary/fonts/%2-%3-%4.otf")
        .arg(cache, woff.completeBaseName())
        .arg(woff.size())
        .arg(woff.lastModified().toSecsSinceEpoch());
}

// Registers one face. A WOFF file goes in unpacked: given the file, FreeType would inflate it
// once to list the face and again every time a size of it is opened for drawing. The unpacked
// copy is kept in the cache folder, so later starts inflate nothing at all.
bool AddFace(const QString& path) {
    const QFileInfo woff(path);
    const QString copy = UnpackedCopyPath(woff);
    if (!copy.isEmpty() && QFileInfo::exists(copy) && QFontDatabase::addApplicationFont(copy) >= 0)
        return true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray sfnt = SfntFromWoff(file.readAll());
        if (!sfnt.isEmpty() && QFontDatabase::addApplicationFontFromData(sfnt) >= 0) {
            // A copy that cannot be written only costs the next start the inflating again.
            if (!copy.isEmpty() && QDir().mkpath(QFileInfo(copy).path())) {
                QSaveFile out(copy);
                if (out.open(QIODevice::WriteOnly) && out.write(sfnt) == sfnt.size()) out.commit();
            }
            return true;
        }
    }
    return QFontDatabase::addApplicationFont(path) >= 0;
}

// Registers the files not registered yet, from the first folder that holds each; returns how
// many were added.
int LoadFiles(const QStringList& files) {
    static std::mutex mutex;
    static QStringList loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    int added = 0;
    for (const QString& folder : FontFolders()) {
        for (const QString& file : files) {
            if (loaded.contains(file)) continue;
            const QString path = QDir(folder).filePath(file);
            if (!QFileInfo::exists(path)) continue;
            if (AddFace(path)) {
                qCInfo(lcFonts).noquote() << "loaded" << QFileInfo(path).canonicalFilePath();
                loaded << file;
                ++added;
            }
        }
    }
    return added;
}

const QStringList& SansFiles() {
    static const QStringList kFiles = {QStringLiteral("IBMPlexSans-Regular.woff"),
                                       QStringLiteral("IBMPlexSans-SemiBold.woff")};
    return kFiles;
}

const QStringList& MonoFiles() {
    static const QStringList kFiles = {QStringLiteral("IBMPlexMono-Regular.woff"),
                                       QStringLiteral("IBMPlexMono-SemiBold.woff")};
    return kFiles;
}

}  // namespace

QByteArray SfntFromWoff(const QByteArray& woff) {
    constexpr qsizetype kHeader = 44, kEntry = 20, kRecord = 16;
    if (woff.size() < kHeader || U32(woff, 0) != 0x774F4646u) return {};  // "wOFF"
    const quint32 flavor = U32(woff, 4);
    const quint16 count = qFromBigEndian<quint16>(woff.constData() + 12);
    if (count == 0 || kHeader + qsizetype(count) * kEntry > woff.size()) return {};

    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray directory;
    PutU32(directory, flavor);
    PutU16(directory, count);
    PutU16(directory, quint16(power * kRecord));
    PutU16(directory, log2);
    PutU16(directory, quint16(count * kRecord - power * kRecord));

    QByteArray tables;
    const qsizetype dataStart = 12 + qsizetype(count) * kRecord;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype entry = kHeader + qsizetype(i) * kEntry;
        const quint32 tag = U32(woff, entry), offset = U32(woff, entry + 4);
        const quint32 packed = U32(woff, entry + 8), length = U32(woff, entry + 12);
        if (qsizetype(offset) + qsizetype(packed) > woff.size() || packed > length) return {};
        QByteArray table;
        if (packed == length) {
            table = woff.mid(offset, packed);
        } else {
            // qUncompress wants the unpacked size in front of the zlib stream.
            QByteArray stream;
            stream.reserve(4 + packed);
            PutU32(stream, length);
            stream.append(woff.constData() + offset, packed);
            table = qUncompress(stream);
            if (table.size() != qsizetype(length)) return {};
        }
        PutU32(directory, tag);
        PutU32(directory, U32(woff, entry + 16));  // the checksum of the unpacked table
        PutU32(directory, quint32(dataStart + tables.size()));
        PutU32(directory, length);
        tables.append(table);
        tables.append((4 - table.size() % 4) % 4, '\0');
    }
    return directory + tables;
}

int LoadInterfaceFonts() {
    static std::once_flag once;
    static int loaded = 0;
    std::call_once(once, [] { loaded = LoadFiles(SansFiles()); });
    return loaded;
}

int LoadBundledFonts() {
    static std::once_flag once;
    static int loaded = 0;
    std::call_once(once, [] { loaded = LoadInterfaceFonts() + LoadFiles(MonoFiles()); });
    return loaded;
}

QFont DocumentFont(const QString& family, double pointSize) {
    LoadBundledFonts();
    QString base = family;
    QFont::Weight weight = QFont::Normal;
    if (base.endsWith(QStringLiteral(" SemiBold"))) {
        base.chop(9);
        weight = QFont::DemiBold;
    }
    QFont font(base);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    // Glyphs the face lacks come from the system fallback, never from an empty box.
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setFamilies({base, QStringLiteral("DejaVu Sans")});
    return font;
}

}  // namespace tellary
