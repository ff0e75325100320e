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
#include "store/backup.h"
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
    "usage: tellary-config [--version] [--help] [--restore FILE]\n"
    "\n"
    "The desktop configurator of a Tellary core: cash boxes, operators, receipts and reports.\n"
    "It keeps settings.config beside the program when that folder is writable, otherwise in\n"
    "$XDG_CONFIG_HOME/tellary/ (~/.config/tellary/). The toolkit's own options (-platform,\n"
    "-style, ...) are passed on to it. QT_LOGGING_RULES=tellary.fonts.info=true lists the font\n"
    "files it loads.\n"
    "\n"
    "The journal of documents and the goods catalog live in $XDG_DATA_HOME/tellary/tellary.db\n"
    "(~/.local/share/tellary/); a copy is kept once a day in backups/ beside it, the last seven.\n"
    "--restore FILE puts such a copy back, after checking it, and keeps the database it\n"
    "replaces beside it as tellary.db.before-restore-<date-time>. Close every configurator\n"
    "window first: the restore refuses while one has the database open.\n";

// --restore FILE: a backup of the local database back in place, checked first.
int Restore(const char* file) {
    namespace store = tellary::store;
    const std::string target = tellary::LocalDatabaseFile();
    const store::RestoreResult r = store::RestoreBackup(file, target);
    switch (r.status) {
        case store::RestoreStatus::Restored:
            std::printf("restored %s from %s\n", target.c_str(), file);
            if (!r.previousKeptAs.empty())
                std::printf("the database it replaced is kept as %s\n", r.previousKeptAs.c_str());
            return 0;
        case store::RestoreStatus::InUse:
            std::fprintf(stderr,
                         "tellary-config: not restored: a configurator has %s open. Close every "
                         "configurator window and run --restore again.\n",
                         target.c_str());
            return 1;
        case store::RestoreStatus::CannotRead:
            std::fprintf(stderr, "tellary-config: not restored: cannot read %s: %s\n", file,
                         r.detail.c_str());
            return 1;
        case store::RestoreStatus::Damaged:
            std::fprintf(stderr,
                         "tellary-config: not restored: %s is damaged or not a backup: %s\n", file,
                         r.detail.c_str());
            return 1;
        case store::RestoreStatus::NewerSchema:
            std::fprintf(stderr,
                         "tellary-config: not restored: %s was written by a newer program (%s)\n",
                         file, r.detail.c_str());
            return 1;
        case store::RestoreStatus::Failed:
            break;
    }
    std::fprintf(stderr, "tellary-config: not restored: %s\n", r.detail.c_str());
    return 1;
}

// --version, --help and --restore answer on the terminal before the toolkit starts, so they
// need no display.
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
        if (arg == "--restore") {
            if (i + 1 >= argc) {
                std::fputs("tellary-config: --restore needs the backup file\n", stderr);
                return 2;
            }
            return Restore(argv[i + 1]);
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
