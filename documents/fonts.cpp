#include "documents/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace tellary {
namespace {

QStringList FontFolders() {
    QStringList folders;
    const QString exeDir = QCoreApplication::applicationDirPath();
    folders << exeDir + QStringLiteral("/fonts");
    // A build tree: build/bin -> the repository's .fonts/ (installed by scripts/bootstrap).
    for (const QString& up : {QStringLiteral("/../.."), QStringLiteral("/../../..")}) {
        const QString root = exeDir + up + QStringLiteral("/.fonts/node_modules/@ibm");
        folders << root + QStringLiteral("/plex-sans/fonts/complete/woff")
                << root + QStringLiteral("/plex-mono/fonts/complete/woff");
    }
    folders << QStringLiteral("/usr/share/tellary/fonts");
    return folders;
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
            if (QFontDatabase::addApplicationFont(path) >= 0) {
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
