// The configurator: folders and settings first, then the application and its one window. The
// run ends when the window closes; nothing is saved on exit because every change is written
// at once.

#include <QApplication>
#include <QFileInfo>
#include <QString>

#include "app/folders.h"
#include "app/settings.h"
#include "app/window_areas.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    const tellary::AppPaths paths = tellary::ResolveAppPaths(ExecutablePath(argv[0]));
    tellary::PrepareTempFolder(paths.tempFolder);
    tellary::TSettings settings(paths.settingsFile);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tellary Config"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.1"));
    tellary::ApplyStyleBook(app);

    tellary::TfmMain window(settings);
    tellary::AttachAreas(window);
    window.show();
    return QApplication::exec();
}
