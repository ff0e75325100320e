#include "app/run_configurator.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>

#include "app/window_areas.h"
#include "core/folders.h"
#include "core/settings.h"
#include "ui/book_icon.h"
#include "ui/main_window.h"
#include "ui/style_book.h"
#include "viewer/document_folder.h"

namespace tellary {
namespace {

// The real path of the executable, read before QApplication exists (argv[0] may be relative
// or a link).
std::string ExecutablePath(const char* argv0) {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return self.canonicalFilePath().toStdString();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath().toStdString();
}

}  // namespace

int RunConfigurator(int& argc, char* argv[], const TConfiguratorStart& start) {
    StartFontConfiguration();
    AppPaths paths = ResolveAppPaths(ExecutablePath(argv[0]));
    if (!start.settingsFile.empty()) paths.settingsFile = start.settingsFile;
    if (!start.tempFolder.empty()) paths.tempFolder = start.tempFolder;
    PrepareTempFolder(paths.tempFolder);
    SetDocumentFolder(paths.tempFolder);
    TSettings settings(paths.settingsFile);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tellary Config"));
    QApplication::setApplicationVersion(QStringLiteral(TELLARY_VERSION));
    // Ties the window to its menu entry, so the desktop shows the entry's name and icon.
    QApplication::setDesktopFileName(QStringLiteral("kz.tellary.TellaryConfig"));
    ApplyStyleBook(app);
    QApplication::setWindowIcon(BookIcon(QStringLiteral("logo")));

    TfmMain window(settings);
    AttachAreas(window);
    if (start.beforeShow) start.beforeShow(window);
    window.show();
    return QApplication::exec();
}

}  // namespace tellary
