// The configurator: folders and settings first, then the application and its one window. The
// run ends when the window closes; nothing is saved on exit because every change is written
// at once.

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QString>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/window_pages.h"
#include "core/folders.h"
#include "core/settings.h"
#include "ui/book_icon.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace {

// The real path of the executable, read before QApplication exists (argv[0] may be relative
// or a link).
std::string ExecutablePath(const char* argv0) {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return self.canonicalFilePath().toStdString();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath().toStdString();
}

constexpr const char* kUsage =
    "usage: tellary-config [--version] [--help]\n"
    "\n"
    "The desktop configurator of a Tellary core: cash boxes, operators, receipts and reports.\n"
    "It keeps settings.config beside the program when that folder is writable, otherwise in\n"
    "$XDG_CONFIG_HOME/tellary/ (~/.config/tellary/). The toolkit's own options (-platform,\n"
    "-style, ...) are passed on to it. QT_LOGGING_RULES=tellary.fonts.info=true lists the font\n"
    "files it loads.\n";

// --version and --help answer on the terminal before the toolkit starts, so they need no
// display.
std::optional<int> AnswerOnTerminal(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("tellary-config %s\n", TELLARY_VERSION);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerOnTerminal(argc, argv)) return *status;
    tellary::StartFontConfiguration();
    const tellary::AppPaths paths = tellary::ResolveAppPaths(ExecutablePath(argv[0]));
    tellary::PrepareTempFolder(paths.tempFolder);
    tellary::TSettings settings(paths.settingsFile);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tellary Config"));
    QApplication::setApplicationVersion(QStringLiteral(TELLARY_VERSION));
    // Ties the window to its menu entry, so the desktop shows the entry's name and icon.
    QApplication::setDesktopFileName(QStringLiteral("kz.tellary.TellaryConfig"));
    tellary::ApplyStyleBook(app);
    QApplication::setWindowIcon(tellary::BookIcon(QStringLiteral("logo")));

    tellary::TfmMain window(settings, tellary::WindowPages());
    window.show();
    return QApplication::exec();
}
