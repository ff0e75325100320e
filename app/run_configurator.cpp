#include "app/run_configurator.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/restore_command.h"
#include "app/window_pages.h"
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

// `--restore FILE` puts a backup back instead of opening the window. It runs before anything of
// the window starts, so it needs no display and holds no database open itself.
std::optional<int> RestoreIfAsked(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--restore") continue;
        if (i + 1 >= argc) {
            std::fputs("tellary-config: --restore needs the backup file\n", stderr);
            return 2;
        }
        return RestoreFromTerminal(argv[i + 1]);
    }
    return std::nullopt;
}

}  // namespace

int RunConfigurator(int& argc, char* argv[], const TConfiguratorStart& start) {
    if (const std::optional<int> status = RestoreIfAsked(argc, argv)) return *status;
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

    TfmMain window(settings, WindowPages());
    if (start.beforeShow) start.beforeShow(window);
    window.show();
    return QApplication::exec();
}

}  // namespace tellary
