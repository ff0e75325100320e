// The configurator's own start-up, as app/main.cpp does it: the font configuration read on a
// worker, folders, settings, application, style book and fonts, window icon, main window with
// its pages registered.

#include <QFileInfo>
#include <QIcon>

#include "app/window_pages.h"
#include "core/folders.h"
#include "core/settings.h"
#include "first_shown.h"
#include "ui/book_icon.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

int main(int argc, char* argv[]) {
    tellary::StartFontConfiguration();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const tellary::AppPaths paths =
        tellary::ResolveAppPaths(self.canonicalFilePath().toStdString());
    tellary::PrepareTempFolder(paths.tempFolder);
    tellary::TSettings settings(paths.settingsFile);

    QApplication app(argc, argv);
    tellary::ApplyStyleBook(app);
    QApplication::setWindowIcon(tellary::BookIcon(QStringLiteral("logo")));
    tellary::TfmMain window(settings, tellary::WindowPages());
    new startup_probe::FirstShown(&window);
    window.show();
    return QApplication::exec();
}
